// Fish on one symbol. N rows (the base) whose places for the symbol lie within N columns (the
// cover) hold the symbol in those columns, so the rest of each cover column loses it; and the
// same with rows and columns exchanged. With sixteen lines the fish go up to eight: a larger
// one is the complement of a smaller fish the other way.
//
// A finned fish has extra places (the fins) outside its cover, all in one region: either a fin
// holds the symbol, or the fish without its fins does; a cover cell that also sees every fin
// loses it either way. It is sashimi when, without its fins, a base line would keep a single
// place (the plain fish would not stand on its own).

#include <array>
#include <optional>

#include "solver/Ladder.h"
#include "solver/LadderTools.h"

namespace tavelo {

namespace {

using ladder::AddRemovals;

constexpr std::uint16_t StackMask(int k) { return static_cast<std::uint16_t>(0xFu << (4 * k)); }

// One search finds the first fish of the size in each form: the finned search's tree holds
// the plain fish too.
// A fish depends only on its symbol's places: `barren[s]` holds the places of each symbol
// where a search of this size found nothing, and a symbol whose places are still those is passed
// over (along an explanation most steps leave most symbols as they were).
class FishSearch {
 public:
  FishSearch(const Position& p, int size, std::array<std::optional<Step>, 3>& found,
             std::array<CellSet, 16>& barren)
      : p_(p), size_(size), found_(found), barren_(barren) {}

  void run() {
    for (int s = 1; s <= 16; ++s) {
      if (barren_[s - 1] == p_.cellsOf(s)) continue;
      const int before = forms();
      for (int across = 0; across < 2; ++across) {
        symbol_ = s;
        rows_ = across == 0;
        count_ = 0;
        for (int i = 0; i < 16; ++i) {
          const std::uint16_t m = p_.places(baseUnit(i), s);
          const int n = CountBits(m);
          if (!n || n > size_ + 4) continue;
          lines_[count_] = i;
          masks_[count_++] = m;
        }
        if (count_ < size_) continue;
        if (choose(0, 0, 0)) return;
      }
      if (forms() == before) barren_[s - 1] = p_.cellsOf(s);
    }
  }

 private:
  int baseUnit(int line) const { return rows_ ? RowUnit(line) : ColumnUnit(line); }
  int coverUnit(int line) const { return rows_ ? ColumnUnit(line) : RowUnit(line); }
  // The cell where base line `line` crosses cover line `cross`.
  int cellAt(int line, int cross) const {
    return rows_ ? CellIndex(line, cross) : CellIndex(cross, line);
  }

  bool choose(int level, int first, std::uint16_t all) {
    for (int i = first; i <= count_ - (size_ - level); ++i) {
      const std::uint16_t u = all | masks_[i];
      if (!promising(u)) continue;
      chosen_[level] = i;
      if (level + 1 < size_) {
        if (choose(level + 1, i + 1, u)) return true;
      } else {
        if (!found_[0]) plain(u);
        if (!found_[1] || !found_[2]) finned(u);
        if (found_[0] && found_[1] && found_[2]) return true;
      }
    }
    return false;
  }

  bool promising(std::uint16_t u) const {
    for (int k = 0; k < 4; ++k)
      if (CountBits(u & ~StackMask(k)) <= size_) return true;
    return false;
  }

  std::uint16_t baseLines() const {
    std::uint16_t m = 0;
    for (int j = 0; j < size_; ++j) m |= static_cast<std::uint16_t>(1u << lines_[chosen_[j]]);
    return m;
  }

  // The cells of the cover lines outside the base that still hold the symbol; restricted to the
  // crossing lines `within` (a mask of base-direction line numbers).
  CellSet coverTargets(std::uint16_t cover, std::uint16_t within) const {
    CellSet targets;
    const std::uint16_t base = baseLines();
    for (unsigned c = cover; c; c &= c - 1) {
      const int cross = __builtin_ctz(c);
      for (unsigned m = p_.places(coverUnit(cross), symbol_) & within & ~base; m; m &= m - 1)
        targets.add(cellAt(__builtin_ctz(m), cross));
    }
    return targets;
  }

  bool plain(std::uint16_t cover) {
    if (CountBits(cover) != size_) return false;
    for (int j = 0; j < size_; ++j)
      if (CountBits(masks_[chosen_[j]]) < 2) return false;  // a single, the cascade's
    const CellSet targets = coverTargets(cover, 0xFFFF);
    if (targets.empty()) return false;
    record(0, cover, CellSet(), targets);
    return true;
  }

  bool finned(std::uint16_t all) {
    if (CountBits(all) <= size_) return false;
    for (int k = 0; k < 4; ++k) {
      const std::uint16_t outside = all & ~StackMask(k);
      const int missing = size_ - CountBits(outside);
      if (missing < 0) continue;
      const std::uint16_t inside = all & StackMask(k);
      // Every way of completing the cover with `missing` columns of the stack; the rest of the
      // stack's places are the fins.
      for (unsigned pick = inside;; pick = (pick - 1) & inside) {
        if (CountBits(pick) == missing && (inside & ~pick)) {
          if (tryCover(static_cast<std::uint16_t>(outside | pick),
                       static_cast<std::uint16_t>(inside & ~pick), k))
            return true;
        }
        if (!pick) break;
      }
    }
    return false;
  }

  bool tryCover(std::uint16_t cover, std::uint16_t finLines, int stack) {
    // The fins, and the band (of base lines) holding them all.
    CellSet fins;
    int band = -1;
    bool sashimi = false;
    for (int j = 0; j < size_; ++j) {
      const int line = lines_[chosen_[j]];
      const std::uint16_t m = masks_[chosen_[j]];
      const int inCover = CountBits(m & cover);
      if (inCover == 0) return false;
      if (inCover == 1) sashimi = true;
      if (!(m & finLines)) continue;
      if (band >= 0 && band != line / 4) return false;
      band = line / 4;
      for (unsigned f = m & finLines; f; f &= f - 1) fins.add(cellAt(line, __builtin_ctz(f)));
    }
    const int form = sashimi ? 2 : 1;
    if (band < 0 || found_[form]) return false;
    const std::uint16_t bandLines = static_cast<std::uint16_t>(0xFu << (4 * band));
    const CellSet targets =
        coverTargets(static_cast<std::uint16_t>(cover & StackMask(stack)), bandLines);
    if (targets.empty()) return false;
    record(form, cover, fins, targets);
    return true;
  }

  void record(int form, std::uint16_t cover, const CellSet& fins, const CellSet& targets) {
    Step step = ladder::NewStep(FishTech(size_, form));
    step.symbols = {symbol_};
    for (int j = 0; j < size_; ++j) {
      const int line = lines_[chosen_[j]];
      step.baseUnits.push_back(baseUnit(line));
      for (unsigned m = masks_[chosen_[j]]; m; m &= m - 1)
        step.causes.push_back(cellAt(line, __builtin_ctz(m)));
    }
    for (unsigned c = cover; c; c &= c - 1) step.coverUnits.push_back(coverUnit(__builtin_ctz(c)));
    step.fins = ladder::CellList(fins);
    AddRemovals(step, targets, symbol_);
    found_[form] = std::move(step);
  }

  int forms() const { return !!found_[0] + !!found_[1] + !!found_[2]; }

  const Position& p_;
  const int size_;
  std::array<std::optional<Step>, 3>& found_;
  std::array<CellSet, 16>& barren_;
  int symbol_ = 1;
  bool rows_ = true;
  int count_ = 0;
  std::array<int, 16> lines_{};
  std::array<std::uint16_t, 16> masks_{};
  std::array<int, 8> chosen_{};
};

}  // namespace

// The fish of each size found on the scratch's position, in their three forms.
struct FishMemory {
  Position position;
  std::array<bool, 9> searched{};
  std::array<std::array<std::optional<Step>, 3>, 9> found;
  // Per size, the places of each symbol where nothing was found (kept from position to
  // position; an empty set never matches a symbol still to place).
  std::array<std::array<CellSet, 16>, 9> barren{};
};

bool FindFish(const Position& p, int size, int form, const LadderOptions& options, Step& out) {
  FishMemory own;
  FishMemory* m = &own;
  if (options.scratch) {
    if (!options.scratch->fish) options.scratch->fish = std::make_shared<FishMemory>();
    m = options.scratch->fish.get();
    if (!(m->position == p)) {
      m->position = p;
      m->searched.fill(false);
    }
  }
  if (!m->searched[size]) {
    m->found[size] = {};
    FishSearch(p, size, m->found[size], m->barren[size]).run();
    m->searched[size] = true;
  }
  if (!m->found[size][form]) return false;
  out = *m->found[size][form];
  return true;
}

}  // namespace tavelo
