#pragma once
// "Techniques avancées": where the cascade's ten are stuck, the solve goes on with the second
// ladder of techniques instead of a guess, and the reports give the puzzle's rating.

#include <string>
#include <string_view>
#include <vector>

#include "model/Program.h"
#include "solver/Driver.h"
#include "solver/Step.h"

namespace tavelo {

// What going on with the ladder did.
struct LadderRun {
  bool complete = false;    // the grid is complete
  std::vector<Tech> used;   // the ladder's techniques, in the order of their first use
};

// From the board the cascade left, stuck: the ladder's easiest step that applies, shown as the
// step display shows the ten's when steps are shown (its line, its cells, its chains' links on
// their candidates, a wait for "Suite"), made, then the cascade again; until the grid is
// complete or no rung applies. TechniquesUsed and DifficultyLevel gather every cascade's.
StepRun<LadderRun> GoOnWithLadder(Program& p, CascadeLimit limit);

// The puzzle's rating line ("Cote 7.4 — Chaîne XY (Expert)") from its whole explanation, or
// the words that say the ladder cannot finish it; `uniqueness`: it has one solution.
std::string RatingReport(std::string_view givens, bool uniqueness);
// The rating in a list ("cote 7.4"), or empty when the ladder cannot finish the puzzle.
std::string RatingWords(std::string_view givens, bool uniqueness);

// The report's part on the ladder: the advanced techniques used, then the rating.
std::string AdvancedReport(const LadderRun& run, std::string_view givens, bool uniqueness);

}  // namespace tavelo
