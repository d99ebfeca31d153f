/*
 * Builds the fixed neighbour tables of the 16×16 board and converts between symbol numbers, symbol
 * characters and 256-character lines.
 */
#include "Grid.h"

namespace tavelo {

Grand::Grand() {
  for (int r = 0; r < 16; ++r) {
    for (int c = 0; c < 16; ++c) {
      const int i = CellIndex(r, c);
      Cell& cell = WorkGrid[i];
      for (int l = 0; l < 16; ++l) {
        // For r=5, c=6 the region's top-left is 64*1 + 4*1 = 68 (row 4, column 4); l=5 adds 16*1 +
        // 1, giving 85, which is row 5, column 5.
        cell.peers[l] = 64 * (r / 4) + 4 * (c / 4) + 16 * (l / 4) + l % 4;
        cell.peers[16 + l] = 16 * r + l;
        cell.peers[32 + l] = 16 * l + c;
      }
      cell.candidateCount = 16;
      cell.column = c;
      cell.row = r;
      ThirdGrid[i].column = c;
      ThirdGrid[i].row = r;
      ThirdGrid[i].value = 0;
    }
  }
}

std::string SymbolOf(int k) {
  if (k < 10) return std::to_string(k);
  if (k <= 16) return std::string(1, SymbolAlphabet[k - 1]);
  return {};
}

int IndexOfSymbol(std::string_view text) { return text.size() == 1 ? IndexOfSymbol(text[0]) : 0; }

std::string GridLine(const Grid& g) {
  std::string line(kCells, '0');
  for (int i = 0; i < kCells; ++i)
    if (IndexOfSymbol(g[i].value)) line[i] = g[i].value;
  return line;
}

std::string CellsLine(std::span<const char, kCells> cells) {
  std::string line(kCells, '0');
  for (int i = 0; i < kCells; ++i)
    if (IndexOfSymbol(cells[i])) line[i] = cells[i];
  return line;
}

}  // namespace tavelo
