#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "solver/Solving.h"
#include "solver/Techniques.h"

namespace tavelo {

// Which techniques a cascade may use: every one, or in construction mode those whose threshold
// is below the chosen level; and never one outside `techniques` (bits of TechniquesUsed
// indices), the set a generator asks a grid to be finished with.
struct CascadeLimit {
  int level = 0;  // the level of NivFab, 1 to 4; 0 when none is selected
  bool allTechniques = true;
  // The uniqueness rule presumes a single solution, which a grid under construction does not
  // have yet: there it would remove true candidates and refuse true clues.
  bool uniqueness = true;
  std::uint32_t techniques = (1u << kTechniqueCount) - 1;
  bool allows(const TechniqueRow& t) const {
    if (t.id == kUniquenessRule && !uniqueness) return false;
    if (!(techniques & (1u << t.id))) return false;
    return allTechniques || level > t.threshold;
  }
};
// The level a solve reaches once the technique made progress, as the report counts it (a
// solve starts at level 1; the quadruplets leave the level alone).
int LevelRaised(Technique t);

// The cascade: the techniques of the table that the limit allows, group by group, from the
// first group again after any progress, until the grid is complete (true) or nothing more is
// found or the search was stopped (false). Records TechniquesUsed and DifficultyLevel. A test
// may run it with a table of its own functions.
Steps RunTechniques(Solving solving, CascadeLimit limit,
                    const TechniqueTable& table = kTechniques);
// The same run for those who show no step: every stop goes on at once.
inline bool RunTechniquesToEnd(Solving solving, const CascadeLimit& limit,
                               const TechniqueTable& table = kTechniques) {
  return RunToEnd(RunTechniques(solving, limit, table));
}

// How a handler's run ended. The handler shows it too (messages, report, board); its caller
// reads it here, never from what was shown.
enum class Ending {
  Finished,    // the grid is complete (for the generator: a new grid is made)
  Stuck,       // the techniques could not finish it, and no guess did either (or none was tried)
  Impossible,  // the grid contradicts itself
  Refused,     // the run did not start on this grid, or another run was under way
  Stopped,     // the run was asked to stop and left things at rest
};
struct Outcome {
  Ending ending = Ending::Stuck;
  bool guessed = false;  // the guess stage was entered (GuessStage)
  int level = 0;         // DifficultyLevel of the last cascade
  std::array<bool, kTechniqueCount> techniques{};  // TechniquesUsed of the last cascade
  std::array<bool, kTechniqueCount> beforeGuess{};  // TechniquesBeforeGuess
};
// The outcome as the state holds it at the end of a run.
Outcome OutcomeOf(const SolveFlags& s, Ending ending);

// The few words that rate a grid in a list ("niveau 3", "demande un essai", "plusieurs
// solutions"...), from its information run and its exact solution count.
std::string GradeWords(const Outcome& outcome, int solutionCount);
// The level as the report writes it: 1 to 4, "4+" beyond.
std::string LevelText(int level);

// The lines of the techniques-used report ("- Candidats isolés\n"…) for the techniques used,
// in the report's order; simple elimination is always there.
std::string TechniqueLines(const std::array<bool, kTechniqueCount>& used);
// The techniques-used report of the last cascade, ending with the level.
std::string SolveReport(const SolveFlags& s);

// The messages of the driver.
inline constexpr const char* kMsgImpossible = "Pas possible !";
inline constexpr const char* kMsgGuessing =
    "Soit, il y a plusieurs solutions,\nSoit la grille est insoluble,\nSois je ne suis pas encore "
    "au point...\n\nJe vais tenter de jouer l'erreur...";
inline constexpr const char* kMsgBingo = "BINGO !\n\nAppréciation : Bof !";
inline constexpr const char* kMsgNoGuess =
    "Solutions multiples !\nOu je ne suis pas encore au point !\n\nDésolé =:o(";

}  // namespace tavelo
