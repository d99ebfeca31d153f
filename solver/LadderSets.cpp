// Naked and hidden sets of 5 to 8. N open cells of a unit holding only N symbols between them
// take those symbols, which the unit's other cells lose; N symbols that have only N places in a
// unit fill them, which lose their other candidates. In a unit of sixteen cells a naked set of
// N is a hidden set of the remaining cells, so eight is the largest worth a name.

#include <array>

#include "solver/Ladder.h"
#include "solver/LadderTools.h"

namespace tavelo {

namespace {

class SetSearch {
 public:
  SetSearch(const Position& p, int size, bool hidden, Step& out)
      : p_(p), size_(size), hidden_(hidden), out_(out) {}

  bool run() {
    for (int unit = 0; unit < kUnitCount; ++unit) {
      unit_ = unit;
      count_ = 0;
      int open = 0;
      for (int pos = 0; pos < 16; ++pos) open += p_.value(kBoard.cellAt[unit][pos]) == 0;
      if (open <= size_ + 1) continue;  // the rest would be a single or nothing
      // Items: the unit's open cells (naked, by their symbols) or its missing symbols (hidden,
      // by their places).
      if (!hidden_) {
        for (int pos = 0; pos < 16; ++pos) {
          const int cell = kBoard.cellAt[unit][pos];
          const SymbolMask m = p_.candidates(cell);
          const int n = CountBits(m);
          if (p_.value(cell) || n < 2 || n > size_) continue;
          items_[count_] = pos;
          masks_[count_++] = m;
        }
      } else {
        for (int s = 1; s <= 16; ++s) {
          const std::uint16_t m = p_.places(unit, s);
          const int n = CountBits(m);
          if (n < 2 || n > size_) continue;
          items_[count_] = s;
          masks_[count_++] = m;
        }
      }
      if (count_ >= size_ && choose(0, 0, 0)) return true;
    }
    return false;
  }

 private:
  bool choose(int level, int first, std::uint16_t all) {
    for (int i = first; i <= count_ - (size_ - level); ++i) {
      const std::uint16_t u = all | masks_[i];
      if (CountBits(u) > size_) continue;
      chosen_[level] = i;
      if (level + 1 < size_) {
        if (choose(level + 1, i + 1, u)) return true;
      } else if (CountBits(u) == size_ && found(u)) {
        return true;
      }
    }
    return false;
  }

  bool found(std::uint16_t union_) {
    Step step = ladder::NewStep(hidden_ ? HiddenTech() : NakedTech());
    step.unit = unit_;
    step.baseUnits = {unit_};
    if (!hidden_) {
      // union_ holds symbols (bit k-1); the other open cells of the unit lose them.
      std::uint16_t inSet = 0;
      for (int j = 0; j < size_; ++j) {
        inSet |= static_cast<std::uint16_t>(1u << items_[chosen_[j]]);
        step.causes.push_back(kBoard.cellAt[unit_][items_[chosen_[j]]]);
      }
      for (SymbolMask m = union_; m; m &= m - 1) step.symbols.push_back(FirstSymbol(m));
      for (int s : step.symbols)
        ladder::AddRemovals(step, ladder::CellsAt(unit_, p_.places(unit_, s) & ~inSet), s);
    } else {
      // union_ holds places; those cells keep only the set's symbols.
      SymbolMask set = 0;
      for (int j = 0; j < size_; ++j) {
        set |= SymbolMaskOf(items_[chosen_[j]]);
        step.symbols.push_back(items_[chosen_[j]]);
      }
      for (unsigned m = union_; m; m &= m - 1) {
        const int cell = kBoard.cellAt[unit_][__builtin_ctz(m)];
        step.causes.push_back(cell);
        for (SymbolMask extra = p_.candidates(cell) & ~set; extra; extra &= extra - 1) {
          step.removals.push_back({cell, FirstSymbol(extra)});
          ladder::AddTarget(step, cell);
        }
      }
    }
    if (step.removals.empty()) return false;
    out_ = std::move(step);
    return true;
  }

  Tech NakedTech() const {
    return static_cast<Tech>(static_cast<int>(Tech::NakedSet5) + 2 * (size_ - 5));
  }
  Tech HiddenTech() const {
    return static_cast<Tech>(static_cast<int>(Tech::HiddenSet5) + 2 * (size_ - 5));
  }

  const Position& p_;
  const int size_;
  const bool hidden_;
  Step& out_;
  int unit_ = 0;
  int count_ = 0;
  std::array<int, 16> items_{};
  std::array<std::uint16_t, 16> masks_{};
  std::array<int, 8> chosen_{};
};

}  // namespace

bool FindNakedSet(const Position& p, int size, Step& out) {
  return SetSearch(p, size, false, out).run();
}

bool FindHiddenSet(const Position& p, int size, Step& out) {
  return SetSearch(p, size, true, out).run();
}

}  // namespace tavelo
