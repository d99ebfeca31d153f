#include "solver/ExactSolver.h"

#include <array>
#include <bit>
#include <vector>

namespace tavelo {

namespace {

constexpr char kSymbols[] = "123456789ABCDEFG";
constexpr std::uint16_t kAll = 0xFFFF;

int SymbolIndexOf(char c) {
  if (c >= '1' && c <= '9') return c - '1';
  if (c >= 'A' && c <= 'G') return c - 'A' + 9;
  if (c >= 'a' && c <= 'g') return c - 'a' + 9;
  return -1;
}

// The 48 units (rows, columns, regions) as lists of cells, and each cell's three units.
struct Units {
  std::array<std::array<std::uint8_t, 16>, 48> cells{};
  std::array<std::array<std::uint8_t, 3>, 256> of{};
  Units() {
    for (int u = 0; u < 16; ++u)
      for (int p = 0; p < 16; ++p) {
        cells[u][p] = static_cast<std::uint8_t>(16 * u + p);
        cells[16 + u][p] = static_cast<std::uint8_t>(16 * p + u);
        cells[32 + u][p] =
            static_cast<std::uint8_t>(16 * (4 * (u / 4) + p / 4) + 4 * (u % 4) + p % 4);
      }
    for (int i = 0; i < 256; ++i) {
      const int r = i / 16, c = i % 16;
      of[i] = {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(16 + c),
               static_cast<std::uint8_t>(32 + 4 * (r / 4) + c / 4)};
    }
  }
};
const Units& TheUnits() {
  static const Units units;
  return units;
}

struct Position {
  std::array<std::uint16_t, 256> candidates;  // 0 for a placed cell
  std::array<std::int8_t, 256> symbol;        // -1 while empty
  std::array<std::uint16_t, 48> placed;       // symbols already in each unit
  int empty = 0;
};

class Search {
 public:
  Search(int limit, const std::function<bool()>& stop, std::uint64_t maxNodes)
      : limit_(limit), stop_(stop), maxNodes_(maxNodes) {}

  // Places symbol k in cell i; false on a contradiction.
  bool place(Position& p, int i, int k) {
    const std::uint16_t bit = static_cast<std::uint16_t>(1u << k);
    if (!(p.candidates[i] & bit)) return false;
    p.candidates[i] = 0;
    p.symbol[i] = static_cast<std::int8_t>(k);
    --p.empty;
    const Units& u = TheUnits();
    for (int unit : u.of[i]) {
      if (p.placed[unit] & bit) return false;
      p.placed[unit] |= bit;
      for (int cell : u.cells[unit])
        if (p.symbol[cell] < 0) {
          p.candidates[cell] &= static_cast<std::uint16_t>(~bit);
          if (!p.candidates[cell]) return false;
        }
    }
    return true;
  }

  // Forced placements until none is left; false on a contradiction.
  bool propagate(Position& p) {
    const Units& u = TheUnits();
    for (bool progress = true; progress;) {
      progress = false;
      for (int i = 0; i < 256; ++i)
        if (p.symbol[i] < 0 && std::has_single_bit(p.candidates[i])) {
          if (!place(p, i, std::countr_zero(p.candidates[i]))) return false;
          progress = true;
        }
      for (int unit = 0; unit < 48; ++unit) {
        // once: symbols seen once among the unit's open cells; twice: more than once.
        std::uint16_t once = 0, twice = 0;
        for (int cell : u.cells[unit]) {
          twice |= once & p.candidates[cell];
          once |= p.candidates[cell];
        }
        if (static_cast<std::uint16_t>(once | p.placed[unit]) != kAll) return false;
        std::uint16_t single = once & static_cast<std::uint16_t>(~twice);
        while (single) {
          const int k = std::countr_zero(single);
          single &= static_cast<std::uint16_t>(single - 1);
          for (int cell : u.cells[unit])
            if (p.candidates[cell] & (1u << k)) {
              if (!place(p, cell, k)) return false;
              progress = true;
              break;
            }
        }
      }
    }
    return true;
  }

  void run(Position& p) {
    if (done()) return;
    if (!propagate(p)) return;
    if (p.empty == 0) {
      if (result.count++ == 0) {
        result.first.resize(256);
        for (int i = 0; i < 256; ++i) result.first[i] = kSymbols[p.symbol[i]];
      }
      return;
    }
    int best = -1, bestCount = 17;
    for (int i = 0; i < 256; ++i)
      if (p.symbol[i] < 0) {
        const int n = std::popcount(p.candidates[i]);
        if (n < bestCount) {
          best = i;
          bestCount = n;
          if (n == 2) break;
        }
      }
    std::uint16_t options = p.candidates[best];
    while (options && !done()) {
      const int k = std::countr_zero(options);
      options &= static_cast<std::uint16_t>(options - 1);
      ++result.nodes;
      if ((result.nodes & 1023) == 0 && stop_ && stop_()) result.stopped = true;
      if (maxNodes_ && result.nodes >= maxNodes_) result.stopped = true;
      Position next = p;
      if (place(next, best, k)) run(next);
    }
  }

  bool done() const { return result.count >= limit_ || result.stopped; }

  ExactResult result;

 private:
  int limit_;
  const std::function<bool()>& stop_;
  std::uint64_t maxNodes_;
};

}  // namespace

ExactResult CountSolutions(std::string_view grid, int limit, const std::function<bool()>& stop,
                           std::uint64_t maxNodes) {
  Search search(limit < 1 ? 1 : limit, stop, maxNodes);
  if (grid.size() != 256) return search.result;
  Position p;
  p.candidates.fill(kAll);
  p.symbol.fill(-1);
  p.placed.fill(0);
  p.empty = 256;
  for (int i = 0; i < 256; ++i) {
    const int k = SymbolIndexOf(grid[i]);
    if (k >= 0 && !search.place(p, i, k)) return search.result;
  }
  search.run(p);
  return search.result;
}

}  // namespace tavelo
