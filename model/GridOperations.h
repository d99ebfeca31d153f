#pragma once
#include <array>
#include <cstdint>

#include "Program.h"

namespace tavelo {

// True when every cell of the grid (WorkGrid) has a value; the values are not checked.
bool IsGridComplete(const Grid& g);
bool IsGridComplete(const Program& p);

// Removes the candidate at position k of the cell and returns StopSearch. A removal that
// leaves one candidate solves the cell; its view is not touched.
// (Inline: simple elimination's sweeps make millions of removals.)
inline bool RemoveCandidate(Grid& g, const SolveFlags& s, int cell, int k) {
  Cell& c = g[cell];
  // Only a position in use of a cell with two candidates or more can go; anything else would
  // break the cell (the player may have changed it during a shown step).
  if (k < 0 || k >= c.candidateCount || c.candidateCount < 2) return s.StopSearch;
  const int n = --c.candidateCount;
  for (int j = k; j < n; ++j) c.candidates[j] = c.candidates[j + 1];
  c.candidateString.erase(k);
  if (n == 1 && !c.candidateString.empty()) c.value = c.candidateString[0];
  return s.StopSearch;
}
bool RemoveCandidate(Program& p, int cell, int k);

// Makes every unsolved cell fully open again and re-derives the solved ones.
void ResetCandidates(Program& p);

// False when some symbol is shown twice in a row, column or region: a cell shows the text of
// its view, its value and its given, but only while its view is at the value font size and
// the box Candidat is unticked (pencil marks never clash).
bool IsGridConsistent(const Program& p);

// False when a symbol stands twice in a row, column or region among the values of WorkGrid
// and the givens, whatever the board shows. The solve driver judges the grids its cascade
// produces with this as well: the views of the cells a try has solved are never redrawn at
// the value size, so the board alone cannot see their clashes.
bool AreValuesConsistent(const Program& p);

void SaveSnapshot(Program& p);
void RestoreSnapshot(Program& p);

}  // namespace tavelo

namespace tavelo {

// Bit k (1-16) for the symbol of number k; 0 for anything that is not a symbol. A table, since
// the techniques fold candidate lists into masks in their innermost loops.
inline constexpr std::array<std::uint32_t, 256> kBitOfSymbolChar = [] {
  std::array<std::uint32_t, 256> bits{};
  for (int c = 0; c < 256; ++c) {
    const int k = IndexOfSymbol(static_cast<char>(c));
    bits[c] = k ? 1u << k : 0u;
  }
  return bits;
}();
inline std::uint32_t SymbolBit(char symbol) {
  return kBitOfSymbolChar[static_cast<unsigned char>(symbol)];
}

// The symbols among the candidates in use of a cell, as bits 1-16.
inline std::uint32_t CandidateMask(const Cell& c) {
  std::uint32_t m = 0;
  for (int j = 0; j < c.candidateCount && j < 16; ++j) m |= SymbolBit(c.candidates[j]);
  return m;
}

// True when the symbol is one of the candidates in use of the cell.
inline bool HasCandidate(const Cell& c, char symbol) {
  for (int j = 0; j < c.candidateCount && j < 16; ++j)
    if (c.candidates[j] == symbol) return true;
  return false;
}

// The few ways a cell is written; every handler and technique goes through these.

// Makes the cell solved with the symbol: its value, its only candidate and its candidate string.
inline void PlaceSymbol(Cell& c, char symbol) {
  c.candidateCount = 1;
  c.candidates[0] = symbol;
  c.value = symbol;
  c.candidateString.assign(symbol);
}

// The symbol entered as the cell's value (typed, read from a file or a download, drawn by the
// generator): its value and a count of one. The candidate list and string are left as they
// were: ResetCandidates, with which every solve begins, derives them from the value.
inline void EnterSymbol(Cell& c, char symbol) {
  c.value = symbol;
  c.candidateCount = 1;
}

// Opens the cell again: no value, the 16 positions of its candidate list in use. The list and
// the string keep what they held until ResetCandidates rebuilds them.
inline void OpenCell(Cell& c) {
  c.value = 0;
  c.candidateCount = 16;
}

// Opens the cell to all 16 symbols, list and string included.
inline void OpenCellToAllCandidates(Cell& c) {
  OpenCell(c);
  c.candidateString = SymbolAlphabet;
  for (int j = 0; j < 16; ++j) c.candidates[j] = SymbolAlphabet[j];
}

// Leaves the cell exactly these candidates, in this order; a single one solves it.
inline void KeepCandidates(Cell& c, std::string_view kept) {
  c.candidateString = kept;
  c.candidateCount = static_cast<std::int32_t>(kept.size());
  for (std::size_t k = 0; k < kept.size() && k < 16; ++k) c.candidates[k] = kept[k];
  if (c.candidateCount == 1) c.value = kept[0];
}

// The symbol becomes a given of the cell, and its value.
inline void MakeGiven(Program& p, int cell, char symbol) {
  p.grand.ThirdGrid[cell].value = symbol;
  EnterSymbol(p.grand.WorkGrid[cell], symbol);
}

// The cell is neither a given nor solved any more, and open again.
inline void ClearCell(Program& p, int cell) {
  p.grand.ThirdGrid[cell].value = 0;
  OpenCell(p.grand.WorkGrid[cell]);
}

}  // namespace tavelo
