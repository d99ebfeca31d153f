#pragma once
#include <array>
#include <cstdint>

#include "Program.h"

namespace tavelo {

// True when every cell of WorkGrid has a value; the values are not checked.
bool IsGridComplete(const Program& p);

// Removes the candidate at position k of the cell and returns StopSearch. A removal that
// leaves one candidate solves the cell; its view is not touched.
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

// Makes the cell solved with the symbol: its value, its only candidate and its candidate string.
inline void PlaceSymbol(Cell& c, char symbol) {
  c.candidateCount = 1;
  c.candidates[0] = symbol;
  c.value = symbol;
  c.candidateString.assign(symbol);
}

}  // namespace tavelo
