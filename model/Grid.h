#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "SymbolText.h"

namespace tavelo {

class CellView;

inline constexpr std::string_view SymbolAlphabet = "123456789ABCDEFG";
inline constexpr int ValueFontSize = 18;
inline constexpr int CandidateFontSize = 6;
inline constexpr int kCells = 256;

// One cell of a grid. `value` holds the one-character symbol, or '\0' while the cell is
// unsolved. `candidates` positions from candidateCount upward keep whatever they last held.
struct Cell {
  char value = 0;
  std::array<char, 16> candidates{};
  std::int32_t candidateCount = 16;
  // regionPeers, rowPeers and columnPeers one after another: read as one list of 48 peers
  // (region, row, column), which visits the cell itself three times.
  std::array<std::int32_t, 48> peers{};
  std::int32_t column = 0;
  std::int32_t row = 0;
  SymbolText candidateString;

  std::span<const std::int32_t, 16> regionPeers() const { return std::span(peers).first<16>(); }
  std::span<const std::int32_t, 16> rowPeers() const {
    return std::span(peers).subspan<16, 16>();
  }
  std::span<const std::int32_t, 16> columnPeers() const {
    return std::span(peers).subspan<32, 16>();
  }
};

using Grid = std::array<Cell, kCells>;

// The one record of grids: the live grid, the snapshot of the guess stage, and the givens.
struct Grand {
  Grand();  // fills the neighbour tables
  Grid WorkGrid;
  Grid SnapshotGrid;
  Grid ThirdGrid;  // the givens: a cell whose value is not empty is a given
};

// 1-9 give "1"-"9", 10-16 give "A"-"G"; numbers below 10 are written in decimal, numbers above
// 16 give the empty text.
std::string SymbolOf(int k);
// The symbol character for 1-16, '\0' otherwise.
// (Inline: the techniques turn symbols into numbers and back in their innermost loops.)
inline char SymbolChar(int k) { return k >= 1 && k <= 16 ? SymbolAlphabet[k - 1] : '\0'; }
// "1"-"9" give 1-9, "A"-"G" give 10-16, anything else 0.
inline constexpr int IndexOfSymbol(char symbol) {
  if (symbol >= '1' && symbol <= '9') return symbol - '0';
  if (symbol >= 'A' && symbol <= 'G') return symbol - 'A' + 10;
  return 0;
}
int IndexOfSymbol(std::string_view text);
// A symbol typed in small letters ('a'-'g') as its capital; any other character unchanged.
inline constexpr char UpperSymbol(char c) {
  return c >= 'a' && c <= 'g' ? static_cast<char>(c - 'a' + 'A') : c;
}
// The symbol at position i of a line of cells, small letters read as capitals; '\0' for an empty
// cell ('0', '.', anything that is no symbol) and past the line's end.
inline char SymbolAt(std::string_view line, int i) {
  if (i < 0 || i >= static_cast<int>(line.size())) return '\0';
  const char c = UpperSymbol(line[static_cast<std::size_t>(i)]);
  return IndexOfSymbol(c) ? c : '\0';
}
// Cells as a line of 256 characters, '0' for a cell without a symbol: the values of a grid, or
// cells held as characters ('\0' for an empty one).
std::string GridLine(const Grid& g);
std::string CellsLine(std::span<const char, kCells> cells);
// A one-character text for a cell value ('\0' gives the empty text).
inline std::string ValueText(char value) { return value ? std::string(1, value) : std::string(); }

// Cell index and display numbers.
inline constexpr int CellIndex(int row, int column) { return 16 * row + column; }
inline constexpr int RegionNumber(int row, int column) { return 4 * (row / 4) + column / 4 + 1; }

// The three kinds of unit, and the cell at position pos (0-15) of unit u (0-15), in the order
// every technique scans them: rows left to right, columns top to bottom, regions row by row
// (region u has its top-left corner at row 4 * (u / 4), column 4 * (u % 4)).
enum class UnitKind { Row, Column, Region };
inline constexpr int UnitCell(UnitKind kind, int unit, int pos) {
  switch (kind) {
    case UnitKind::Row: return 16 * unit + pos;
    case UnitKind::Column: return 16 * pos + unit;
    case UnitKind::Region: return 16 * (4 * (unit / 4) + pos / 4) + 4 * (unit % 4) + pos % 4;
  }
  return 0;
}

}  // namespace tavelo
