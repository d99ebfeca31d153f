/*
 * Copies the game board out of a Program into a BoardState and back. Take and Put move each cell's
 * changing grid facts, Capture also records each view's text and look, the cursor cell and the
 * three controls, and Restore writes them back through ShowText, Paint and the mode setters. Texts
 * that fit the 16-byte inline buffer stay in the view; longer ones go to longTexts, appended in
 * ascending cell order so that ViewText can binary-search them.
 */
#include "BoardState.h"

#include <algorithm>
#include <cstring>

#include "Modes.h"

namespace tavelo {

namespace {

// Only the four facts that change during play are copied; peers, row and column depend on the
// cell's position alone and stay out of the state.
void Take(const Grid& grid, std::array<CellFacts, kCells>& into) {
  for (int i = 0; i < kCells; ++i) {
    const Cell& c = grid[i];
    CellFacts& f = into[i];
    f.value = c.value;
    f.candidates = c.candidates;
    f.candidateCount = c.candidateCount;
    f.candidateString = c.candidateString;
  }
}

// Writes back only those four facts, so the destination grid keeps its own peers, row and column.
void Put(const std::array<CellFacts, kCells>& from, Grid& grid) {
  for (int i = 0; i < kCells; ++i) {
    Cell& c = grid[i];
    const CellFacts& f = from[i];
    c.value = f.value;
    c.candidates = f.candidates;
    c.candidateCount = f.candidateCount;
    c.candidateString = f.candidateString;
  }
}

}  // namespace

std::string_view ViewText(const BoardState& s, int cell) {
  const ViewFacts& v = s.views[cell];
  // The returned view points into the state's own storage and is valid only while that BoardState
  // is alive and unchanged.
  if (!v.longText) return {v.text.data(), v.textSize};
  // lower_bound needs longTexts sorted by cell, which holds because Capture appends them while i
  // rises; a cell marked long but absent from the list yields an empty view.
  const auto it = std::lower_bound(s.longTexts.begin(), s.longTexts.end(), cell,
                                   [](const auto& entry, int c) { return entry.first < c; });
  return it != s.longTexts.end() && it->first == cell ? std::string_view(it->second)
                                                       : std::string_view();
}

void Capture(const Program& p, BoardState& into) {
  const Grand& g = p.grand;
  Take(g.WorkGrid, into.work);
  Take(g.SnapshotGrid, into.snapshot);
  Take(g.ThirdGrid, into.givens);
  // The value may be reused for a later capture; clearing keeps the vector's capacity, so a reused
  // BoardState usually needs no new allocation.
  into.longTexts.clear();
  for (int i = 0; i < kCells; ++i) {
    ViewFacts& v = into.views[i];
    const std::string& text = p.text[i];
    // The buffer is zeroed first so that bytes past textSize hold nothing left from an earlier
    // capture; the defaulted operator== compares the whole array.
    v.text = {};
    // A text of exactly 16 characters still fits inline; one of 17 goes to longTexts with textSize
    // 0.
    if (text.size() <= v.text.size()) {
      std::memcpy(v.text.data(), text.data(), text.size());
      v.textSize = static_cast<std::uint8_t>(text.size());
      v.longText = false;
    } else {
      v.textSize = 0;
      v.longText = true;
      into.longTexts.emplace_back(i, text);
    }
    v.look = p.look[i];
  }
  into.currentCell = p.state.CurrentCell;
  const Screen& ui = p.screen;
  into.choix = ModeGroupItem(p);
  into.candidat = PencilMarkMode(p);
  into.candidatEnabled = p.commands.candidat;
  into.cc = ui.itemIndex(Ctl::CC);
}

bool SameGivens(const BoardState& s, const Program& p) {
  for (int i = 0; i < kCells; ++i)
    if (s.givens[i].value != p.grand.ThirdGrid[i].value) return false;
  return true;
}

BoardState Capture(const Program& p) {
  BoardState s;
  Capture(p, s);
  return s;
}

void Restore(Program& p, const BoardState& s) {
  Grand& g = p.grand;
  Put(s.work, g.WorkGrid);
  Put(s.snapshot, g.SnapshotGrid);
  Put(s.givens, g.ThirdGrid);
  for (int i = 0; i < kCells; ++i) {
    // ShowText and Paint write a view only where it differs, so restoring an unchanged board
    // touches no view.
    ShowText(p, i, ViewText(s, i));
    Paint(p, i, s.views[i].look);
  }
  p.state.CurrentCell = s.currentCell;
  Screen& ui = p.screen;
  // Each control is set only when it differs from the saved value, so an unchanged control is not
  // written at all.
  if (ModeGroupItem(p) != s.choix) SetModeGroupItem(p, s.choix);
  if (PencilMarkMode(p) != s.candidat) SetPencilMarkMode(p, s.candidat);
  if (p.commands.candidat != s.candidatEnabled) EnableCommand(p, Ctl::Candidat, s.candidatEnabled);
  if (ui.itemIndex(Ctl::CC) != s.cc) ui.setItemIndex(Ctl::CC, s.cc);
}

}  // namespace tavelo
