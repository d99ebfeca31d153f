#pragma once
// The explanation of a whole puzzle without guessing: the cascade's ten in their order, and the
// second ladder only where the ten are stuck, from its easiest rung, then the ten again from the
// top; every step kept, and the rating: the weight of the hardest step.

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "solver/Ladder.h"
#include "solver/Position.h"
#include "solver/Step.h"

namespace tavelo {

// The cascade's next step from a position, or nothing when the ten are stuck (or the grid is
// complete). `uniqueness`: the grid is known to have one solution.
using CascadeSource = std::function<std::optional<Step>(const Position&, bool uniqueness)>;

// The ten through the cascade itself (FindHint), with its own sentences: what the explanation
// uses until the ten produce their steps as records.
std::optional<Step> CascadeStep(const Position& position, bool uniqueness);

struct ExplainOptions {
  bool uniqueness = false;  // the grid has exactly one solution
  std::size_t maxSteps = 20000;
  // The ladder's last rung to climb to, when not the whole ladder, or none of it (a generator
  // asking what a grid needs).
  std::optional<Tech> lastRung;
  bool ladder = true;
  // When set, the explanation stops, unfinished, at the first step this refuses: a generator
  // that wants nothing harder than a bound need not explain the rest of a grid.
  std::function<bool(const Step&)> admits;
  // Set from elsewhere (a time limit): the explanation stops, unfinished and marked cancelled.
  const std::atomic<bool>* cancel = nullptr;
  // The ladder's deeper nested chains may be used (LadderOptions::deeper).
  bool deeper = false;
};

struct Explanation {
  std::vector<Step> steps;
  Position end;                // the position the explanation ends on
  bool finished = false;       // the grid is complete
  bool contradiction = false;  // the position contradicts itself: the puzzle has no solution
  bool cancelled = false;      // stopped by ExplainOptions::cancel before it could end
  int rating = 0;              // tenths: the weight of the hardest step
  std::optional<Tech> hardest;
};

Explanation Explain(const Position& start, const ExplainOptions& options,
                    const CascadeSource& cascade = CascadeStep);

// The ends of the scale, in tenths: the lightest step, and the heaviest rung with what the
// longest chain adds to it.
int LowestRating();
int HighestRating();

// The rating as the scale writes it: "7.4".
std::string RatingText(int tenths);
// The word for players: Facile, Moyen, Difficile, Très difficile, Expert, Diabolique.
std::string_view RatingBand(int tenths);
// "Cote 7.4 — Chaîne XY (Expert)".
std::string RatingLine(const Explanation& e);

}  // namespace tavelo
