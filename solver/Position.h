#pragma once
// A solving position as the techniques beyond the cascade read it: per cell a value and a
// 16-bit mask of candidates, with the places each symbol has left in each unit and the cells
// where it is still a candidate kept alongside, so that a technique asks for either in one
// read. No screen and no program: a position is a plain value, cheap to copy (under 3 KB), and
// every search may try a hypothesis on a copy of its own.
//
// Symbols are numbered 1 to 16 ("1"-"9", "A"-"G"); a mask of symbols holds symbol k as bit k-1.
// Units are numbered 0 to 47: rows 0-15, columns 16-31, regions 32-47; a mask of places in a
// unit holds its position p (0-15, in UnitCell's order) as bit p.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/Grid.h"

namespace tavelo {

using SymbolMask = std::uint16_t;
inline constexpr SymbolMask kAllSymbols = 0xFFFF;
inline constexpr SymbolMask SymbolMaskOf(int symbol) {
  return static_cast<SymbolMask>(1u << (symbol - 1));
}

// Population count without the library call the portable build would make.
inline constexpr int CountBits64(std::uint64_t m) {
  m = m - ((m >> 1) & 0x5555555555555555ull);
  m = (m & 0x3333333333333333ull) + ((m >> 2) & 0x3333333333333333ull);
  m = (m + (m >> 4)) & 0x0F0F0F0F0F0F0F0Full;
  return static_cast<int>((m * 0x0101010101010101ull) >> 56);
}
inline constexpr int CountBits(std::uint32_t m) { return CountBits64(m); }
// The lowest symbol of a non-empty mask.
inline int FirstSymbol(SymbolMask m) { return __builtin_ctz(m) + 1; }

inline constexpr int kUnitCount = 48;
inline constexpr int RowUnit(int row) { return row; }
inline constexpr int ColumnUnit(int column) { return 16 + column; }
inline constexpr int RegionUnit(int region) { return 32 + region; }
inline constexpr UnitKind KindOfUnit(int unit) {
  return unit < 16 ? UnitKind::Row : unit < 32 ? UnitKind::Column : UnitKind::Region;
}
inline constexpr int IndexOfUnit(int unit) { return unit % 16; }
inline constexpr int UnitOfKind(UnitKind kind, int index) {
  return kind == UnitKind::Row ? index : kind == UnitKind::Column ? 16 + index : 32 + index;
}
inline constexpr int RegionOf(int cell) { return 4 * (cell / 64) + (cell % 16) / 4; }

// A set of cells, one bit each.
class CellSet {
 public:
  constexpr CellSet() = default;
  static constexpr CellSet Of(int cell) {
    CellSet s;
    s.add(cell);
    return s;
  }
  static constexpr CellSet All() {
    CellSet s;
    for (auto& w : s.w_) w = ~0ull;
    return s;
  }
  constexpr bool has(int cell) const { return (w_[cell >> 6] >> (cell & 63)) & 1; }
  constexpr void add(int cell) { w_[cell >> 6] |= 1ull << (cell & 63); }
  constexpr void drop(int cell) { w_[cell >> 6] &= ~(1ull << (cell & 63)); }
  constexpr bool empty() const { return !(w_[0] | w_[1] | w_[2] | w_[3]); }
  constexpr bool any() const { return !empty(); }
  constexpr int count() const {
    return CountBits64(w_[0]) + CountBits64(w_[1]) + CountBits64(w_[2]) + CountBits64(w_[3]);
  }
  // The lowest cell, or -1.
  int first() const {
    for (int i = 0; i < 4; ++i)
      if (w_[i]) return 64 * i + __builtin_ctzll(w_[i]);
    return -1;
  }
  constexpr bool contains(const CellSet& o) const {
    return !((o.w_[0] & ~w_[0]) | (o.w_[1] & ~w_[1]) | (o.w_[2] & ~w_[2]) | (o.w_[3] & ~w_[3]));
  }
  constexpr bool intersects(const CellSet& o) const {
    return (o.w_[0] & w_[0]) | (o.w_[1] & w_[1]) | (o.w_[2] & w_[2]) | (o.w_[3] & w_[3]);
  }
  constexpr CellSet& operator&=(const CellSet& o) {
    for (int i = 0; i < 4; ++i) w_[i] &= o.w_[i];
    return *this;
  }
  constexpr CellSet& operator|=(const CellSet& o) {
    for (int i = 0; i < 4; ++i) w_[i] |= o.w_[i];
    return *this;
  }
  constexpr CellSet& operator-=(const CellSet& o) {
    for (int i = 0; i < 4; ++i) w_[i] &= ~o.w_[i];
    return *this;
  }
  friend constexpr CellSet operator&(CellSet a, const CellSet& b) { return a &= b; }
  friend constexpr CellSet operator|(CellSet a, const CellSet& b) { return a |= b; }
  friend constexpr CellSet operator-(CellSet a, const CellSet& b) { return a -= b; }
  friend constexpr bool operator==(const CellSet&, const CellSet&) = default;
  // Calls f(cell) for every cell, in increasing order.
  template <typename F>
  void forEach(F&& f) const {
    for (int i = 0; i < 4; ++i)
      for (std::uint64_t m = w_[i]; m; m &= m - 1) f(64 * i + __builtin_ctzll(m));
  }
  std::uint64_t word(int i) const { return w_[i]; }

 private:
  std::array<std::uint64_t, 4> w_{};
};

// The board's fixed geometry.
struct BoardTables {
  std::array<CellSet, kUnitCount> unitCells{};
  std::array<CellSet, kCells> peers{};                      // the 39 other cells a cell sees
  std::array<std::array<std::uint8_t, 16>, kUnitCount> cellAt{};  // unit, position -> cell
  std::array<std::array<std::uint8_t, 3>, kCells> unitsOf{};      // row, column, region
  std::array<std::array<std::uint8_t, 3>, kCells> placeIn{};      // the cell's position in each
};

constexpr BoardTables MakeBoardTables() {
  BoardTables t;
  for (int u = 0; u < kUnitCount; ++u)
    for (int pos = 0; pos < 16; ++pos) {
      const int cell = UnitCell(KindOfUnit(u), IndexOfUnit(u), pos);
      t.cellAt[u][pos] = static_cast<std::uint8_t>(cell);
      t.unitCells[u].add(cell);
      const int k = u / 16;
      t.unitsOf[cell][k] = static_cast<std::uint8_t>(u);
      t.placeIn[cell][k] = static_cast<std::uint8_t>(pos);
    }
  for (int cell = 0; cell < kCells; ++cell) {
    for (int k = 0; k < 3; ++k) t.peers[cell] |= t.unitCells[t.unitsOf[cell][k]];
    t.peers[cell].drop(cell);
  }
  return t;
}
inline constexpr BoardTables kBoard = MakeBoardTables();

inline bool Sees(int a, int b) { return a != b && kBoard.peers[a].has(b); }

// One candidate: a cell and a symbol (1-16).
struct Candidate {
  int cell = 0;
  int symbol = 0;
  friend bool operator==(const Candidate&, const Candidate&) = default;
};

class Position {
 public:
  // An empty board: every cell open with its 16 candidates.
  Position();
  // The values of a text of 256 cells (a symbol, "0" or "." for an empty cell; lower-case
  // letters are read as upper-case ones) and the candidates they leave. Characters beyond the
  // text count as empty cells.
  static Position FromText(std::string_view cells);

  int value(int cell) const { return value_[cell]; }
  SymbolMask candidates(int cell) const { return candidates_[cell]; }
  bool has(int cell, int symbol) const { return candidates_[cell] & SymbolMaskOf(symbol); }
  // The open cells where the symbol is a candidate.
  const CellSet& cellsOf(int symbol) const { return where_[symbol - 1]; }
  // The positions of the unit's open cells where the symbol is a candidate.
  std::uint16_t places(int unit, int symbol) const { return places_[unit][symbol - 1]; }
  // The symbols placed in the unit.
  SymbolMask placedIn(int unit) const { return placed_[unit]; }
  int openCells() const { return open_; }
  bool solved() const { return open_ == 0; }
  CellSet openSet() const;

  // Puts the symbol in the cell (which must be open) and takes it from the cell's peers.
  void place(int cell, int symbol);
  // Takes a candidate away; false when it was not there.
  bool remove(int cell, int symbol);
  // Keeps only these candidates in an open cell.
  void keep(int cell, SymbolMask symbols);

  // True when the position contradicts itself: an open cell without a candidate, a symbol
  // missing from a unit without a place left there, or a symbol twice in a unit.
  bool broken() const;
  // The 256 values, "0" for an open cell.
  std::string text() const;

  friend bool operator==(const Position&, const Position&) = default;

 private:
  std::array<std::uint8_t, kCells> value_{};
  std::array<SymbolMask, kCells> candidates_{};
  std::array<CellSet, 16> where_{};
  std::array<std::array<std::uint16_t, 16>, kUnitCount> places_{};
  std::array<SymbolMask, kUnitCount> placed_{};
  int open_ = kCells;
  bool clash_ = false;  // a symbol was placed where a peer held it
};

// "C5 L12": the column first, as every text of the program names a cell.
std::string CellLabel(int cell);
// "L3", "C12", "R5".
std::string UnitLabel(int unit);
// The symbol's character, "1"-"9", "A"-"G".
inline char SymbolLetter(int symbol) { return SymbolChar(symbol); }

}  // namespace tavelo
