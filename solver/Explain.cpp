#include "solver/Explain.h"

#include <algorithm>
#include <limits>

#include "solver/Hint.h"

namespace tavelo {

namespace {

// The easiest single that makes the placement, judged on the position before it: the cascade
// reaches many cells by simple elimination that a player sees as the last place of a symbol.
Tech SingleKind(const Position& p, Candidate c, Tech asFound) {
  Tech best = asFound;
  auto consider = [&](Tech t) {
    if (TechWeight(t) < TechWeight(best)) best = t;
  };
  for (int k = 0; k < 3; ++k) {
    const int unit = kBoard.unitsOf[c.cell][k];
    int open = 0;
    for (int pos = 0; pos < 16; ++pos) open += p.value(kBoard.cellAt[unit][pos]) == 0;
    if (open == 1) consider(Tech::FullHouse);
    if (CountBits(p.places(unit, c.symbol)) == 1)
      consider(k == 2 ? Tech::HiddenSingleRegion : Tech::HiddenSingleLine);
  }
  if (CountBits(p.candidates(c.cell)) == 1) consider(Tech::NakedSingle);
  return best;
}

}  // namespace

std::optional<Step> CascadeStep(const Position& position, bool uniqueness) {
  PlayerPosition player;
  player.givens = position.text();
  player.entries.assign(kCells, '0');
  for (int i = 0; i < kCells; ++i)
    if (!position.value(i))
      player.removed[i] = 0x1FFFEu & ~(static_cast<std::uint32_t>(position.candidates(i)) << 1);
  const Hint h = FindHint(player, {}, uniqueness);
  if (h.kind != Hint::Kind::Step) return std::nullopt;
  Step step;
  step.sentence = h.line;
  step.unit = UnitOfKind(h.unitKind, h.unit);
  step.causes = h.causes;
  step.targets = h.targets;
  for (const auto& [cell, symbol] : h.placed) step.placements.push_back({cell, IndexOfSymbol(symbol)});
  for (const auto& [cell, symbol] : h.removals) step.removals.push_back({cell, IndexOfSymbol(symbol)});
  step.technique = h.step.technique;
  if (step.placements.size() == 1 && step.removals.empty())
    step.technique = SingleKind(position, step.placements[0], step.technique);
  step.weight = TechWeight(step.technique);
  return step;
}

Explanation Explain(const Position& start, const ExplainOptions& options,
                    const CascadeSource& cascade) {
  Explanation e;
  Position p = start;
  LadderScratch scratch;
  const LadderOptions ladder{options.uniqueness, &scratch, options.cancel, options.deeper};
  auto cancelled = [&] { return options.cancel && options.cancel->load(std::memory_order_relaxed); };
  while (!p.solved() && e.steps.size() < options.maxSteps) {
    if (p.broken()) break;
    if (cancelled()) {
      e.cancelled = true;
      break;
    }
    std::optional<Step> step = cascade ? cascade(p, options.uniqueness) : std::nullopt;
    if (!step) {
      if (!options.ladder) break;
      Step found;
      if (!FindLadderStep(p, ladder, found, options.lastRung)) {
        // A search cut short proves nothing: the grid is not known to be beyond the ladder.
        e.cancelled = cancelled();
        break;
      }
      step = std::move(found);
    }
    if (options.admits && !options.admits(*step)) break;
    const Position before = p;
    Apply(*step, p);
    if (p == before) break;  // a step that changes nothing would come back for ever
    if (!e.hardest || step->weight > e.rating) {
      e.rating = step->weight;
      e.hardest = step->technique;
    }
    e.steps.push_back(std::move(*step));
  }
  e.contradiction = p.broken();
  e.finished = p.solved() && !e.contradiction;
  e.end = p;
  return e;
}

int LowestRating() {
  int lowest = CascadeSteps().front().weight;
  for (const CascadeRow& row : CascadeSteps()) lowest = std::min(lowest, row.weight);
  return lowest;
}

int HighestRating() {
  int heaviest = 0;
  for (const LadderRow& row : LadderRows()) heaviest = std::max(heaviest, row.weight);
  return heaviest + LengthBonus(std::numeric_limits<int>::max());
}

std::string RatingText(int tenths) {
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

// The bands follow the families: singles; locked candidates, pairs and X-wings; triples,
// swordfish, one-symbol patterns and the small wings; rectangles, quadruplets, jellyfish,
// colours and the larger sets; chains and ALS; forcing chains.
std::string_view RatingBand(int tenths) {
  if (tenths < 25) return "Facile";
  if (tenths < 35) return "Moyen";
  if (tenths < 45) return "Difficile";
  if (tenths < 65) return "Très difficile";
  if (tenths < 80) return "Expert";
  return "Diabolique";
}

std::string RatingLine(const Explanation& e) {
  if (!e.finished) return "Pas de cote : la grille n'est pas résolue sans essai.";
  if (!e.hardest) return "Pas de cote : la grille est déjà complète.";
  std::string line = "Cote " + RatingText(e.rating);
  if (e.hardest) line += " — " + std::string(TechName(*e.hardest));
  return line + " (" + std::string(RatingBand(e.rating)) + ")";
}

}  // namespace tavelo
