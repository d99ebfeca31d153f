// Triples and quadruplets: N unsolved cells of a unit whose candidates lie within N symbols take
// those symbols, so no other cell of the unit can hold them.
//
// The combinations of symbols are tried in lexicographic order, as a person going through them
// would, but most are never looked at: a combination can only close on N cells if N qualifying
// cells hold no symbol outside it, and the cells that hold a symbol passed over are out for every
// later combination. Positions of the unit are kept as 16-bit sets, so each test is a few
// bit operations.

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

struct NakedSet {
  int n;  // 3 or 4
  Technique cascade;
  Tech technique;
};

constexpr NakedSet kTripleSets{3, kNakedTriples, Tech::NakedTriple};
constexpr NakedSet kQuadrupletSets{4, kNakedQuadruplets, Tech::NakedQuad};

Step NakedSetStep(const NakedSet& set, UnitKind kind, int unit, const int* symbols,
                  const int* cells, char removed, int target) {
  Step step;
  step.technique = set.technique;
  step.cascade = set.cascade;
  step.unit = UnitOfKind(kind, unit);
  // Triples name their symbols in increasing order, quadruplets from the second smallest on,
  // the smallest last.
  for (int i = 0; i < set.n; ++i) step.symbols.push_back(symbols[set.n == 4 ? (i + 1) % 4 : i]);
  step.causes.assign(cells, cells + set.n);
  step.targets = {target};
  step.removals = {{target, IndexOfSymbol(removed)}};
  return step;
}

using Flags = PassFlags;

class NakedSetsInUnit {
 public:
  NakedSetsInUnit(const Solving& solving, const NakedSet& set, UnitKind kind, int unit, Flags& flags)
      : solving_(solving), g_(solving.grid), set_(set), kind_(kind), unit_(unit), flags_(flags),
        cells_(UnitCells(kind, unit)) {}

  // The combinations that close somewhere in the unit.
  const std::vector<FoundSet>& search() {
    // The working data, taken once before any combination: the qualifying cells (two to N
    // candidates) and, for each symbol, the positions of the qualifying cells holding it.
    for (int pos = 0; pos < 16; ++pos) {
      const SymbolText& text = g_[cells_[pos]].candidateString;
      if (text.size() < 2 || text.size() > static_cast<std::size_t>(set_.n)) continue;
      qualifying_ |= 1u << pos;
      for (std::uint32_t m = TextMask(text); m; m = DropLowest(m)) where_[LowestBit(m)] |= 1u << pos;
    }
    if (BitCount(qualifying_) < set_.n) return found_;
    for (int k = 16; k >= 1; --k) from_[k] = from_[k + 1] | where_[k];
    choose(0, 1, 0);
    return found_;
  }

  // The combination closes on the N cells of the set found: every other cell of the unit loses
  // its symbols, one removal after another (see ClearSet).
  struct Cursor {
    int t = -1;  // the cell's position in the unit
    int k = 0;   // the candidate in it
    bool nextCell = true;
  };

  void begin(const FoundSet& found) {
    std::copy(found.symbols, found.symbols + 4, symbols_);
    inside_ = found.cells;
    combination_ = 0;
    for (int i = 0; i < set_.n; ++i) combination_ |= 1u << symbols_[i];
    // The cells in the order they are named: those holding the smallest symbol first, in
    // position order, then those holding the next one, and so on.
    int count = 0;
    std::uint32_t taken = 0;
    for (int i = 0; i < set_.n; ++i) {
      for (std::uint32_t m = where_[symbols_[i]] & inside_ & ~taken; m; m = DropLowest(m)) {
        named_[count++] = cells_[LowestBit(m)];
      }
      taken |= where_[symbols_[i]] & inside_;
    }
  }

  // The next candidate to remove: the cells outside the N in position order, in each the
  // combination's symbols in candidate order, as long as the cell is unsolved. False when none
  // is left.
  bool next(Cursor& at) const {
    for (;;) {
      if (at.nextCell) {
        at.nextCell = false;
        at.k = 0;
        if (++at.t >= 16) return false;
        const Cell& c = g_[cells_[at.t]];
        if ((inside_ & (1u << at.t)) || c.candidateCount == 1 || !(CandidateMask(c) & combination_)) {
          at.nextCell = true;
          continue;
        }
      }
      const Cell& c = g_[cells_[at.t]];
      if (at.k >= c.candidateCount || c.candidateCount == 1) {
        at.nextCell = true;
        continue;
      }
      if (SymbolBit(c.candidates[at.k]) & combination_) return true;
      ++at.k;
    }
  }

  Cell& cellAt(const Cursor& at) { return g_[cells_[at.t]]; }
  Step stepAt(const Cursor& at, char symbol) const {
    return NakedSetStep(set_, kind_, unit_, symbols_, named_, symbol, cells_[at.t]);
  }
  const Solving& solving() const { return solving_; }
  Technique cascade() const { return set_.cascade; }

  bool remove(const Cursor& at) {
    flags_.progress = flags_.pass = true;
    return RemoveCandidate(solving_, cells_[at.t], at.k);
  }

  // The candidate after the one removed now stands at the same place.
  bool after(Cursor& at, bool solved) {
    // Triples look for a complete grid after every removal, quadruplets only once a cell is
    // solved.
    if (solved || set_.n == 3) {
      SolveFlags& s = solving_.state;
      s.GridComplete = IsGridComplete(solving_.grid);
      if (s.GridComplete) return true;
    }
    // Lines lose every symbol of the combination at once; a region cell loses one, the others
    // go in the next region pass.
    if (kind_ == UnitKind::Region) at.nextCell = true;
    return false;
  }

 private:
  // Chooses the symbol of the given level, from `first` on. `outside` holds the positions of the
  // cells that hold a symbol below `first` which is not in the combination: those cells can
  // never be among the N.
  void choose(int level, int first, std::uint32_t outside) {
    // Sets have at most four symbols; said here so that the compiler sees the bound too.
    if (level >= 4) return;
    for (int s = first; s <= 16; ++s) {
      if (BitCount(where_[s]) < 2) {
        outside |= where_[s];
        continue;
      }
      if (BitCount(qualifying_ & ~outside) < set_.n) return;  // only fewer later
      symbols_[level] = s;
      if (level + 1 < set_.n) {
        choose(level + 1, s + 1, outside);
      } else {
        const std::uint32_t inside = qualifying_ & ~(outside | from_[s + 1]);
        if (BitCount(inside) == set_.n) {
          FoundSet f{};
          std::copy(symbols_, symbols_ + 4, f.symbols);
          f.cells = inside;
          found_.push_back(f);
        }
      }
      outside |= where_[s];
    }
  }

  const Solving& solving_;
  Grid& g_;
  const NakedSet& set_;
  UnitKind kind_;
  int unit_;
  Flags& flags_;
  std::array<int, 16> cells_;
  std::uint32_t qualifying_ = 0;
  std::array<std::uint32_t, 17> where_{};  // positions of the qualifying cells holding symbol k
  std::array<std::uint32_t, 18> from_{};   // positions holding a symbol from k to 16
  int symbols_[4] = {};
  std::vector<FoundSet> found_;
  // The combination being cleared: its cells' positions, its symbols, its cells as named.
  std::uint32_t inside_ = 0;
  std::uint32_t combination_ = 0;
  int named_[4] = {};
};

}  // namespace

Steps EliminateNakedTriples(const Solving& solving) {
  return RunSetPhases<NakedSetsInUnit>(solving, kTripleSets);
}

Steps EliminateNakedQuadruplets(const Solving& solving) {
  return RunSetPhases<NakedSetsInUnit>(solving, kQuadrupletSets);
}

}  // namespace tavelo
