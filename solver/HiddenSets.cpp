// Hidden triples and quadruplets: N symbols of a unit that stand in the same N unsolved cells
// only must fill them, so those cells lose every other candidate.
//
// The sets of symbols are tried in lexicographic order, but the cells holding the symbols chosen
// so far are kept as one 16-bit set of positions: once more than N cells hold them, no set that
// starts with them can close, and the whole branch is passed over.

#include <algorithm>
#include <string>
#include <vector>

#include "Solving.h"
#include "TechniqueTools.h"
#include "Techniques.h"
#include "model/GridOperations.h"

namespace tavelo {

namespace {

using End = UnitEnd;

struct HiddenSet {
  int n;  // 3 or 4
  Technique cascade;
  Tech technique;
};

constexpr HiddenSet kHiddenTripleSets{3, kHiddenTriples, Tech::HiddenTriple};
constexpr HiddenSet kHiddenQuadrupletSets{4, kHiddenQuadruplets,
                                          Tech::HiddenQuad};

using Flags = PassFlags;

class HiddenSetsInUnit {
 public:
  HiddenSetsInUnit(const Solving& solving, const HiddenSet& set, UnitKind kind, int unit, Flags& flags)
      : solving_(solving), g_(solving.grid), set_(set), kind_(kind), unit_(unit), flags_(flags),
        cells_(UnitCells(kind, unit)) {}

  // The combinations that close somewhere in the unit.
  const std::vector<FoundSet>& search() {
    // Taken once, before any set is tried: which symbols each unsolved cell holds, and the
    // positions of the unsolved cells holding each symbol.
    int unsolved = 0;
    for (int pos = 0; pos < 16; ++pos) {
      const SymbolText& text = g_[cells_[pos]].candidateString;
      if (text.size() < 2) continue;
      ++unsolved;
      held_[pos] = TextMask(text);
      for (std::uint32_t m = held_[pos]; m; m = DropLowest(m)) where_[LowestBit(m)] |= 1u << pos;
    }
    if (unsolved < set_.n) return found_;
    // Only a symbol standing in two to N cells can be part of a set that closes on N cells.
    for (int k = 1; k <= 16; ++k) {
      const int count = BitCount(where_[k]);
      if (count >= 2 && count <= set_.n) eligible_[eligibleCount_++] = k;
    }
    if (eligibleCount_ < set_.n) return found_;
    choose(0, 0, 0);
    return found_;
  }

  // The set is confined to the N cells: each loses its other candidates, one removal after
  // another (see ClearSet).
  struct Cursor {
    int i = -1;  // the cell among the N as named
    int k = 0;   // the candidate in it
    bool nextCell = true;
  };

  void begin(const FoundSet& found) {
    std::copy(found.symbols, found.symbols + 4, symbols_);
    const std::uint32_t inside = found.cells;
    setMask_ = setMask();
    int count = 0;
    std::uint32_t taken = 0;
    for (int i = 0; i < set_.n; ++i) {
      const std::uint32_t mine = where_[collected(i)] & inside & ~taken;
      for (std::uint32_t m = mine; m; m = DropLowest(m)) named_[count++] = cells_[LowestBit(m)];
      taken |= mine;
    }
  }

  // The next candidate to remove: the N cells as named, in each the symbols outside the set in
  // candidate order, as long as the cell is unsolved. False when none is left.
  bool next(Cursor& at) const {
    for (;;) {
      if (at.nextCell) {
        at.nextCell = false;
        at.k = 0;
        if (++at.i >= set_.n) return false;
        const Cell& c = g_[named_[at.i]];
        if (c.candidateCount == 1 || !(CandidateMask(c) & ~setMask_)) {
          at.nextCell = true;
          continue;
        }
      }
      const Cell& c = g_[named_[at.i]];
      if (at.k >= c.candidateCount || c.candidateCount == 1) {
        at.nextCell = true;
        continue;
      }
      if (!(SymbolBit(c.candidates[at.k]) & setMask_)) return true;
      ++at.k;
    }
  }

  Cell& cellAt(const Cursor& at) { return g_[named_[at.i]]; }
  Step stepAt(const Cursor& at, char symbol) const { return step(named_, symbol, named_[at.i]); }
  const Solving& solving() const { return solving_; }
  Technique cascade() const { return set_.cascade; }

  bool remove(const Cursor& at) {
    flags_.progress = flags_.pass = true;
    return RemoveCandidate(solving_, named_[at.i], at.k);
  }

  // The candidate after the one removed now stands at the same place.
  bool after(Cursor& at, bool solved) {
    if (set_.n == 3 || solved) {
      SolveFlags& s = solving_.state;
      s.GridComplete = IsGridComplete(solving_.grid);
      if (s.GridComplete) return true;
    }
    // A quadruplet cell loses one candidate each time the set is handled; the next pass of the
    // phase takes the others.
    if (set_.n == 4) at.nextCell = true;
    return false;
  }

 private:
  // Chooses the symbol of the given level among the eligible ones from index `first` on;
  // `cells` holds the cells of the symbols chosen so far.
  void choose(int level, int first, std::uint32_t cells) {
    for (int i = first; i <= eligibleCount_ - (set_.n - level); ++i) {
      const int s = eligible_[i];
      const std::uint32_t all = cells | where_[s];
      if (BitCount(all) > set_.n) continue;
      symbols_[level] = s;
      if (level + 1 < set_.n) {
        choose(level + 1, i + 1, all);
      } else if (BitCount(all) == set_.n && EveryCellHoldsTwo(all)) {
        FoundSet f{};
        std::copy(symbols_, symbols_ + 4, f.symbols);
        f.cells = all;
        found_.push_back(f);
      }
    }
  }

  std::uint32_t setMask() const {
    std::uint32_t m = 0;
    for (int i = 0; i < set_.n; ++i) m |= 1u << symbols_[i];
    return m;
  }

  // A cell holding a single symbol of the set is no part of it, and spoils it.
  bool EveryCellHoldsTwo(std::uint32_t cells) const {
    const std::uint32_t m = setMask();
    for (; cells; cells = DropLowest(cells))
      if (BitCount(held_[LowestBit(cells)] & m) < 2) return false;
    return true;
  }

  // The order in which the symbols collect their cells, and in which a line writes them:
  // quadruplets in columns and regions start from the second symbol.
  int collected(int i) const {
    const bool fromSecond = set_.n == 4 && kind_ != UnitKind::Row;
    return symbols_[fromSecond ? (i + 1) % 4 : i];
  }

  Step step(const int* cells, char removed, int target) const {
    Step step;
    step.technique = set_.technique;
    step.cascade = set_.cascade;
    step.unit = UnitOfKind(kind_, unit_);
    for (int i = 0; i < set_.n; ++i) step.symbols.push_back(collected(i));
    step.causes.assign(cells, cells + set_.n);
    step.removals = {{target, IndexOfSymbol(removed)}};
    return step;
  }

  const Solving& solving_;
  Grid& g_;
  const HiddenSet& set_;
  UnitKind kind_;
  int unit_;
  Flags& flags_;
  std::array<int, 16> cells_;
  std::array<std::uint32_t, 16> held_{};   // symbols of each unsolved cell
  std::array<std::uint32_t, 17> where_{};  // positions of the unsolved cells holding symbol k
  int eligible_[16] = {};
  int eligibleCount_ = 0;
  int symbols_[4] = {};
  std::vector<FoundSet> found_;
  // The set being cleared: its symbols, its cells as named.
  std::uint32_t setMask_ = 0;
  int named_[4] = {};
};

}  // namespace

Steps EliminateHiddenTriples(const Solving& solving) {
  return RunSetPhases<HiddenSetsInUnit>(solving, kHiddenTripleSets);
}

Steps EliminateHiddenQuadruplets(const Solving& solving) {
  return RunSetPhases<HiddenSetsInUnit>(solving, kHiddenQuadrupletSets);
}

}  // namespace tavelo
