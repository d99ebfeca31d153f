#include "solver/ExactSolver.h"

#include <array>
#include <bit>

namespace tavelo {

namespace {

constexpr char kSymbols[] = "123456789ABCDEFG";

// Bit counts of 16-bit masks by table: the portable build has no population-count instruction
// and the library call it falls back to was a fifth of the search's time.
struct BitCounts {
  std::array<std::uint8_t, 256> of{};
  constexpr BitCounts() {
    for (int i = 1; i < 256; ++i) of[i] = static_cast<std::uint8_t>(of[i / 2] + (i & 1));
  }
};
constexpr BitCounts kBitCounts;
inline int Count(std::uint16_t mask) { return kBitCounts.of[mask & 0xFF] + kBitCounts.of[mask >> 8]; }
inline bool Single(std::uint16_t mask) { return mask && !(mask & (mask - 1)); }

int SymbolIndexOf(char c) {
  if (c >= '1' && c <= '9') return c - '1';
  if (c >= 'A' && c <= 'G') return c - 'A' + 9;
  if (c >= 'a' && c <= 'g') return c - 'a' + 9;
  return -1;
}

// The 48 units (rows, columns, regions) as lists of cells; each cell's three units, its place
// in each, and its 39 peers.
struct Units {
  std::array<std::array<std::uint8_t, 16>, 48> cells{};
  std::array<std::array<std::uint8_t, 3>, 256> of{};
  std::array<std::array<std::uint8_t, 3>, 256> placeIn{};
  std::array<std::array<std::uint8_t, 39>, 256> peers{};
  Units() {
    for (int u = 0; u < 16; ++u)
      for (int p = 0; p < 16; ++p) {
        cells[u][p] = static_cast<std::uint8_t>(16 * u + p);
        cells[16 + u][p] = static_cast<std::uint8_t>(16 * p + u);
        cells[32 + u][p] =
            static_cast<std::uint8_t>(16 * (4 * (u / 4) + p / 4) + 4 * (u % 4) + p % 4);
      }
    for (int u = 0; u < 48; ++u)
      for (int p = 0; p < 16; ++p) {
        const int i = cells[u][p];
        of[i][u / 16] = static_cast<std::uint8_t>(u);
        placeIn[i][u / 16] = static_cast<std::uint8_t>(p);
      }
    // A cell's peers in cell order, from its three units (a table of 256 × 256 tests would cost
    // a million instructions, more than a whole count on most grids).
    for (int i = 0; i < 256; ++i) {
      std::array<std::uint64_t, 4> peer{};
      for (int k = 0; k < 3; ++k)
        for (std::uint8_t j : cells[of[i][k]]) peer[j / 64] |= std::uint64_t{1} << (j % 64);
      peer[i / 64] &= ~(std::uint64_t{1} << (i % 64));
      int n = 0;
      for (int w = 0; w < 4; ++w)
        for (std::uint64_t m = peer[w]; m; m &= m - 1)
          peers[i][n++] = static_cast<std::uint8_t>(64 * w + std::countr_zero(m));
    }
  }
};
const Units& TheUnits() {
  static const Units units;
  return units;
}

// Both views of the exact cover at once: the candidates of every cell, and the places left to
// every symbol in every unit. Each is a constraint of the cover (a cell to fill, a symbol to put
// in a unit), and the search branches on whichever constraint has the fewest ways to be met —
// a dancing-links search's rule, on masks that copy in a few hundred bytes.
struct Position {
  std::array<std::uint16_t, 256> candidates;      // 0 for a filled cell
  std::array<std::array<std::uint16_t, 16>, 48> places;  // [unit][symbol]: positions left; 0 once placed
  std::array<std::uint16_t, 48> placed;           // symbols already in each unit
  std::array<std::int8_t, 256> symbol;            // -1 while empty
  std::array<std::uint64_t, 16> changed;          // [symbol]: units whose places shrank since
                                                  // locked candidates last looked at them
  int empty = 0;
};

// Propagation, the part of the search that is not a guess: placements and eliminations, the
// singles they force and locked candidates.
class Engine {
 public:
  // Queues the placement of symbol k in cell i, found forced; placements are made by drain().
  void force(int i, int k) {
    if (queued_ < static_cast<int>(queue_.size())) queue_[queued_++] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(k)};
  }
  // Forgets what a failed placement left queued.
  void clear() { queued_ = 0; }

  // Takes candidate k out of cell i (an empty cell); false on a contradiction.
  bool eliminate(Position& p, int i, int k) {
    const std::uint16_t bit = static_cast<std::uint16_t>(1u << k);
    if (!(p.candidates[i] & bit)) return true;
    const std::uint16_t left = p.candidates[i] &= static_cast<std::uint16_t>(~bit);
    if (!left) return false;
    if (Single(left)) force(i, std::countr_zero(left));
    const Units& u = TheUnits();
    for (int t = 0; t < 3; ++t) {
      const int unit = u.of[i][t];
      if (p.placed[unit] & bit) continue;
      std::uint16_t& where = p.places[unit][k];
      where &= static_cast<std::uint16_t>(~(1u << u.placeIn[i][t]));
      if (!where) return false;
      if (Single(where)) force(u.cells[unit][std::countr_zero(where)], k);
      // Places spread over more than four cells cannot lie where the unit crosses another.
      else if (Count(where) <= 4) p.changed[k] |= std::uint64_t{1} << unit;
    }
    return true;
  }

  // Places symbol k in cell i; false on a contradiction.
  bool place(Position& p, int i, int k) {
    if (p.symbol[i] >= 0) return p.symbol[i] == k;
    const std::uint16_t bit = static_cast<std::uint16_t>(1u << k);
    if (!(p.candidates[i] & bit)) return false;
    const Units& u = TheUnits();
    // The cell's other candidates go first, so the unit places they leave are counted.
    std::uint16_t others = p.candidates[i] & static_cast<std::uint16_t>(~bit);
    while (others) {
      const int k2 = std::countr_zero(others);
      others &= static_cast<std::uint16_t>(others - 1);
      if (!eliminate(p, i, k2)) return false;
    }
    p.candidates[i] = 0;
    p.symbol[i] = static_cast<std::int8_t>(k);
    --p.empty;
    for (int t = 0; t < 3; ++t) {
      const int unit = u.of[i][t];
      p.placed[unit] |= bit;
      p.places[unit][k] = 0;
    }
    for (int peer : u.peers[i])
      if (p.symbol[peer] < 0) {
        if (p.candidates[peer] & bit && !eliminate(p, peer, k)) return false;
      } else if (p.symbol[peer] == k) {
        return false;
      }
    return true;
  }

  // Makes every queued placement, and those they force in turn; false on a contradiction.
  bool drain(Position& p) {
    bool ok = true;
    while (queued_ > 0) {
      const Move m = queue_[--queued_];
      if (ok && !place(p, m.cell, m.symbol)) ok = false;
    }
    return ok;
  }

  // Singles and locked candidates until neither finds anything; false on a contradiction.
  bool settle(Position& p) {
    if (!drain(p)) return false;
    for (bool again = true; again;) {
      again = false;
      for (int k = 0; k < 16; ++k)
        while (p.changed[k]) {
          const int unit = std::countr_zero(p.changed[k]);
          p.changed[k] &= p.changed[k] - 1;
          if (!lockedFrom(p, unit, k)) return false;
          if (queued_ > 0 && !drain(p)) return false;
          again = true;
        }
    }
    return true;
  }

  // Symbol k placed in cell i on a position, and everything it forces; false on a contradiction.
  bool trial(Position& p, int i, int k) {
    clear();
    const bool ok = place(p, i, k);
    return drain(p) && ok && settle(p);
  }

 private:
  // Takes symbol k out of the empty cells of `unit` that `keep` (a unit crossing it) does not
  // hold. False on a contradiction.
  bool eliminateOutside(Position& p, int unit, int keep, int k) {
    const Units& u = TheUnits();
    const std::uint16_t bit = static_cast<std::uint16_t>(1u << k);
    for (int cell : u.cells[unit])
      if ((p.candidates[cell] & bit) && u.of[cell][keep / 16] != keep && !eliminate(p, cell, k))
        return false;
    return true;
  }

  // Locked candidates from one unit: when symbol k's places in it all lie where it crosses
  // another unit, k leaves the rest of that other unit. Only a unit whose own places shrank can
  // start a new one, so only those are looked at. False on a contradiction.
  bool lockedFrom(Position& p, int unit, int k) {
    const std::uint16_t where = p.places[unit][k];
    if (!where) return true;
    const int kind = unit / 16, r = unit % 16, band = r / 4, line = r % 4;
    for (int b = 0; b < 4; ++b) {
      const std::uint16_t nibble = static_cast<std::uint16_t>(0xF << (4 * b));
      if (kind == 0 || kind == 1) {
        // Row (or column) r within region b of its band (stack).
        if (where & ~nibble) continue;
        const int region = kind == 0 ? 32 + 4 * band + b : 32 + 4 * b + band;
        const std::uint16_t mine = static_cast<std::uint16_t>(kind == 0 ? 0xF << (4 * line)
                                                                         : 0x1111 << line);
        if ((p.places[region][k] & ~mine) && !eliminateOutside(p, region, unit, k)) return false;
      } else {
        // Region r's row b and its column b.
        if (!(where & ~nibble)) {
          const int row = 4 * band + b;
          if ((p.places[row][k] & ~static_cast<std::uint16_t>(0xF << (4 * line))) &&
              !eliminateOutside(p, row, unit, k))
            return false;
        }
        if (!(where & ~static_cast<std::uint16_t>(0x1111 << b))) {
          const int column = 16 + 4 * line + b;
          if ((p.places[column][k] & ~static_cast<std::uint16_t>(0xF << (4 * band))) &&
              !eliminateOutside(p, column, unit, k))
            return false;
        }
      }
    }
    return true;
  }

  struct Move {
    std::uint8_t cell, symbol;
  };
  // Forced placements waiting to be made; a placement forces at most a few hundred at a time,
  // and a full queue only loses propagation, never soundness (the search branches instead).
  std::array<Move, 4096> queue_{};
  int queued_ = 0;
};

// The givens placed, with all they force; false when they clash.
bool Start(Engine& engine, std::string_view grid, Position& p) {
  p.candidates.fill(0xFFFF);
  for (auto& unit : p.places) unit.fill(0xFFFF);
  p.placed.fill(0);
  p.symbol.fill(-1);
  p.changed.fill(0);
  p.empty = 256;
  for (int i = 0; i < 256; ++i) {
    const int k = SymbolIndexOf(grid[i]);
    if (k >= 0 && !(engine.place(p, i, k) && engine.drain(p))) return false;
  }
  return engine.settle(p);
}

// What both searches share: the answer so far, and when to give up.
class SearchBase {
 public:
  SearchBase(int limit, const std::function<bool()>& stop, std::uint64_t maxNodes)
      : limit_(limit), stop_(stop), maxNodes_(maxNodes) {}

  ExactResult result;

 protected:
  bool done() const { return result.count >= limit_ || result.stopped; }

  // Counts one more placement tried (a guess, or a look-ahead's trial); true when the search
  // must now end.
  bool spend(std::uint64_t& counter) {
    ++counter;
    const std::uint64_t spent = result.nodes + result.trials;
    if ((spent & 1023) == 0 && stop_ && stop_()) result.stopped = true;
    if (maxNodes_ && spent >= maxNodes_) result.stopped = true;
    return result.stopped;
  }

  void record(const Position& p) {
    if (result.count++ == 0) {
      result.first.resize(256);
      for (int i = 0; i < 256; ++i) result.first[i] = kSymbols[p.symbol[i]];
    }
  }

  // The constraint with the fewest ways left: a cell's candidates or a symbol's places in a
  // unit. Among cells as constrained, the one whose candidates have the most places left in
  // its units: its choice settles the most elsewhere (it divided the guesses on the hardest
  // public grids by four). The ways, as (cell, symbol) pairs, go to `ways`; their number is
  // returned.
  static int Fewest(const Position& p, std::array<std::pair<int, int>, 16>& ways) {
    const Units& u = TheUnits();
    int bestCell = -1, bestUnit = -1, bestSymbol = -1, bestCount = 17, bestLinks = -1;
    for (int i = 0; i < 256; ++i)
      if (p.symbol[i] < 0) {
        const int n = Count(p.candidates[i]);
        if (n > bestCount) continue;
        int links = 0;
        for (std::uint16_t c = p.candidates[i]; c; c &= static_cast<std::uint16_t>(c - 1)) {
          const int k = std::countr_zero(c);
          for (int t = 0; t < 3; ++t) links += Count(p.places[u.of[i][t]][k]);
        }
        if (n < bestCount || links > bestLinks) bestCell = i, bestCount = n, bestLinks = links;
      }
    for (int unit = 0; unit < 48 && bestCount > 2; ++unit)
      for (int k = 0; k < 16; ++k)
        if (p.places[unit][k]) {
          const int n = Count(p.places[unit][k]);
          if (n < bestCount) bestCell = -1, bestUnit = unit, bestSymbol = k, bestCount = n;
        }
    int n = 0;
    std::uint16_t options = bestCell >= 0 ? p.candidates[bestCell] : p.places[bestUnit][bestSymbol];
    for (; options; options &= static_cast<std::uint16_t>(options - 1)) {
      const int o = std::countr_zero(options);
      ways[n++] = bestCell >= 0 ? std::pair{bestCell, o} : std::pair{int{u.cells[bestUnit][o]}, bestSymbol};
    }
    return n;
  }

  Engine engine_;

 private:
  int limit_;
  const std::function<bool()>& stop_;
  std::uint64_t maxNodes_;
};

// The search the counter made before it looked ahead, guessing on the constraint with the
// fewest ways: kept for the completions that must come out as they always did (the generator's
// random solutions, the first of several solutions), and as the benchmark's measure of a plain
// search.
class OrderedSearch : public SearchBase {
 public:
  using SearchBase::SearchBase;

  void run(Position& p) {
    if (done()) return;
    if (p.empty == 0) return record(p);
    std::array<std::pair<int, int>, 16> ways;
    const int n = Fewest(p, ways);
    for (int w = 0; w < n && !done(); ++w) {
      if (spend(result.nodes)) return;
      Position next = p;
      if (engine_.trial(next, ways[w].first, ways[w].second)) run(next);
    }
  }
};

// The counter's search: before every guess it looks one placement ahead. Every choice between
// two (a cell with two candidates, a symbol with two places in a unit) is tried both ways on a
// copy, with all the placements and locked candidates that follow: a way that fails settles the
// choice the other way, and a candidate that both ways rule out goes. The guess is then made on
// the choice whose two ways settle the most cells (the product of the two counts), so that each
// side of it is small. On the hardest grids this looking ahead divides the guesses by thirty and
// more, and the time by several.
class LookaheadSearch : public SearchBase {
 public:
  using SearchBase::SearchBase;

  void run(Position& p) {
    if (done()) return;
    std::array<std::pair<int, int>, 16> ways;
    int n = 0;
    if (p.empty > 0 && !lookAhead(p, ways, n)) return;
    if (done()) return;
    if (p.empty == 0) return record(p);
    if (n == 0) n = Fewest(p, ways);
    for (int w = 0; w < n && !done(); ++w) {
      if (spend(result.nodes)) return;
      Position next = p;
      if (engine_.trial(next, ways[w].first, ways[w].second)) run(next);
    }
  }

 private:
  // What a cell can still hold on a position: its symbol, or its candidates.
  static std::uint16_t Held(const Position& p, int i) {
    return p.symbol[i] >= 0 ? static_cast<std::uint16_t>(1u << p.symbol[i]) : p.candidates[i];
  }

  // One choice between two, tried both ways. Returns false on a contradiction; otherwise the
  // choice's score, or -1 when what the trials found changed the position.
  bool tryBoth(Position& p, std::pair<int, int> a, std::pair<int, int> b, long& score) {
    score = -1;
    if (spend(result.trials) || spend(result.trials)) return true;
    Position qa = p, qb = p;
    const bool okA = engine_.trial(qa, a.first, a.second);
    const bool okB = engine_.trial(qb, b.first, b.second);
    if (!okA && !okB) return false;
    if (!okA || !okB) {
      p = okA ? qa : qb;
      return true;
    }
    // What both ways rule out is ruled out.
    engine_.clear();
    bool dropped = false;
    for (int j = 0; j < 256; ++j) {
      if (p.symbol[j] >= 0) continue;
      for (std::uint16_t gone = p.candidates[j] & static_cast<std::uint16_t>(~(Held(qa, j) | Held(qb, j)));
           gone; gone &= static_cast<std::uint16_t>(gone - 1)) {
        if (!engine_.eliminate(p, j, std::countr_zero(gone))) return false;
        dropped = true;
      }
    }
    if (dropped) return engine_.settle(p);
    score = static_cast<long>(p.empty - qa.empty) * (p.empty - qb.empty);
    return true;
  }

  // Looks ahead over every choice between two, once; the best of them goes to `ways` (n = 2),
  // or none (n = 0) when there is no such choice. False on a contradiction. A single pass: a
  // choice scored before a later change of the position may have lost a way, which the guess
  // then finds failing at once; passing again until nothing changed settled a few more choices
  // but cost more than the guesses it saved.
  bool lookAhead(Position& p, std::array<std::pair<int, int>, 16>& ways, int& n) {
    const Units& u = TheUnits();
    long best = -1;
    n = 0;
    auto consider = [&](std::pair<int, int> a, std::pair<int, int> b) {
      long score = -1;
      if (!tryBoth(p, a, b, score)) return false;
      if (score > best) best = score, ways[0] = a, ways[1] = b, n = 2;
      return true;
    };
    for (int i = 0; i < 256 && p.empty > 0 && !done(); ++i) {
      const std::uint16_t c = p.candidates[i];
      if (p.symbol[i] >= 0 || Count(c) != 2) continue;
      if (!consider({i, std::countr_zero(c)}, {i, 15 - std::countl_zero(c)})) return false;
    }
    for (int unit = 0; unit < 48 && p.empty > 0 && !done(); ++unit)
      for (int k = 0; k < 16; ++k) {
        const std::uint16_t w = p.places[unit][k];
        if (Count(w) != 2) continue;
        const int a = u.cells[unit][std::countr_zero(w)], b = u.cells[unit][15 - std::countl_zero(w)];
        // In a cell with two candidates, k there or not is that cell's choice, already tried.
        if (Count(p.candidates[a]) == 2 || Count(p.candidates[b]) == 2) continue;
        if (!consider({a, k}, {b, k})) return false;
      }
    return true;
  }
};

}  // namespace

ExactResult CountSolutions(std::string_view grid, int limit, const std::function<bool()>& stop,
                           std::uint64_t maxNodes) {
  if (grid.size() != 256) return {};
  Engine engine;
  Position p;
  if (!Start(engine, grid, p)) return {};
  LookaheadSearch search(limit < 1 ? 1 : limit, stop, maxNodes);
  search.run(p);
  return search.result;
}

ExactResult CountInFixedOrder(std::string_view grid, int limit, const std::function<bool()>& stop,
                              std::uint64_t maxNodes) {
  if (grid.size() != 256) return {};
  Engine engine;
  Position p;
  if (!Start(engine, grid, p)) return {};
  OrderedSearch search(limit < 1 ? 1 : limit, stop, maxNodes);
  search.run(p);
  return search.result;
}

}  // namespace tavelo
