/*
 * Whole-grid checks and copies on the live grid: completeness, consistency tests that build one
 * symbol mask per cell and fail when a bit appears in two cells of one row, column or region, a
 * candidate reset, and the copy between the work grid and the snapshot in both directions.
 */
#include "GridOperations.h"

#include <cstdint>

#include "Modes.h"

namespace tavelo {

namespace {

// True when no two cells of one unit share a bit of their masks.
bool UnitsDisjoint(const std::array<std::uint32_t, kCells>& shown) {
  for (UnitKind kind : {UnitKind::Row, UnitKind::Column, UnitKind::Region}) {
    for (int u = 0; u < 16; ++u) {
      std::uint32_t seen = 0;
      for (int pos = 0; pos < 16; ++pos) {
        const std::uint32_t m = shown[UnitCell(kind, u, pos)];
        if (seen & m) return false;
        seen |= m;
      }
    }
  }
  return true;
}

}  // namespace

bool IsGridComplete(const Grid& g) {
  for (const Cell& c : g)
    if (!c.value) return false;
  return true;
}

bool IsGridComplete(const Program& p) { return IsGridComplete(p.grand.WorkGrid); }

bool RemoveCandidate(Program& p, int cell, int k) {
  return RemoveCandidate(p.grand.WorkGrid, p.state, cell, k);
}

void ResetCandidates(Program& p) {
  for (Cell& c : p.grand.WorkGrid) {
    // A cell down to one candidate keeps it, with its string set to the value or emptied when the
    // cell has none; every other cell is reopened to all candidates.
    if (c.candidateCount == 1) {
      if (c.value) {
        c.candidateString.assign(c.value);
      } else {
        c.candidateString.assign(std::string_view());
      }
      c.candidates[0] = c.value;
    } else {
      OpenCellToAllCandidates(c);
    }
  }
}

bool IsGridConsistent(const Program& p) {
  // In pencil-mark mode the typed texts are marks, not values, so the check always passes.
  if (PencilMarkMode(p)) return true;
  std::array<std::uint32_t, kCells> shown{};
  for (int i = 0; i < kCells; ++i) {
    const Cell& c = p.grand.WorkGrid[i];
    // Cells in small print contribute no bits, so candidates and marks never count as conflicts.
    if (!ShowsValuePrint(p, i)) continue;
    const std::string& text = p.text[i];
    // Only a one-character text can be a typed symbol; a text of any other length contributes
    // nothing from the view.
    const std::uint32_t viewBit = text.size() == 1 ? SymbolBit(text[0]) : 0u;
    // Merging the view's symbol, the work value and the given lets a typed symbol clash with a
    // value or a given elsewhere in the unit.
    shown[i] = viewBit | SymbolBit(c.value) | SymbolBit(p.grand.ThirdGrid[i].value);
  }
  return UnitsDisjoint(shown);
}

bool AreValuesConsistent(const Program& p) {
  std::array<std::uint32_t, kCells> shown{};
  for (int i = 0; i < kCells; ++i)
    shown[i] = SymbolBit(p.grand.WorkGrid[i].value) | SymbolBit(p.grand.ThirdGrid[i].value);
  return UnitsDisjoint(shown);
}

namespace {
void CopyInUse(const Cell& from, Cell& to) {
  to.value = from.value;
  to.candidateString = from.candidateString;
  // Only the first candidateCount slots, at most 16, are copied; slots past the count in the
  // destination keep whatever they held before.
  for (int j = 0; j < from.candidateCount && j < 16; ++j) to.candidates[j] = from.candidates[j];
  to.candidateCount = from.candidateCount;
}
}  // namespace

void SaveSnapshot(Program& p) {
  for (int i = 0; i < kCells; ++i) CopyInUse(p.grand.WorkGrid[i], p.grand.SnapshotGrid[i]);
}

void RestoreSnapshot(Program& p) {
  for (int i = 0; i < kCells; ++i) CopyInUse(p.grand.SnapshotGrid[i], p.grand.WorkGrid[i]);
}

}  // namespace tavelo
