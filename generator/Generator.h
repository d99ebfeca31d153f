#pragma once
#include <cstdint>
#include <functional>
#include <random>

#include "model/Program.h"
#include "board/SolveHandlers.h"
#include "solver/StepRun.h"

namespace tavelo {

// The random draws of one generator run. One engine per run, seeded once: every attempt of the
// run goes on with the sequence where the previous one left it, so no attempt repeats the
// draws of a failed one, and a run started with the same seed makes the same grid.
class GeneratorRandom {
 public:
  explicit GeneratorRandom(std::uint64_t seed);
  // A seed from the clock, to the nanosecond.
  static std::uint64_t TimeSeed();

  // 0 to 2^31 - 1: the draws that place the random givens.
  std::uint32_t Draw31() { return engine_() >> 1; }
  // 0 to 32767: every other draw.
  int Draw15() { return static_cast<int>(engine_() >> 17); }

 private:
  std::mt19937 engine_;
};

// "Générateur automatique de grille": random givens until the full cascade finishes the grid,
// givens of the solution added until the chosen level finishes it, then every given the level
// does not need taken away; ends on the "Résolution" tab with the report of the new grid, whose
// outcome it returns (Stopped when the run was asked to stop, Refused when a run was already
// under way). The run pauses after each try so that the window follows it and "Arrêter" (or
// the window's close) can stop it.
StepRun<Outcome> AutoRun(Program& p, GeneratorRandom& random);
// The window's click: the run as a long run of the window's, seeded from the clock.
void AutoClick(Program& p);
// The run at once, `between` running at each of its pauses.
Outcome AutoClick(Program& p, GeneratorRandom& random, const std::function<void()>& between = {});
// "Ajustage": the grid on the board raised to the chosen level and trimmed of the givens the
// level does not need, each addition and removal announced. A grid that the full cascade
// cannot finish has no solution to take givens from: it is refused (Refused) and left as it was.
StepRun<Outcome> AjustageRun(Program& p, GeneratorRandom& random);
void AjustageClick(Program& p);
Outcome AjustageClick(Program& p, GeneratorRandom& random,
                      const std::function<void()>& between = {});
// One attempt of the first stage: random givens, then, cell by cell, candidates tried as
// givens until the full cascade finishes the grid. True when it did (the givens in ThirdGrid
// and on the board, the solution in WorkGrid); false when the attempt failed or the run was
// asked to stop.
StepRun<bool> AttemptFullGrid(Program& p, GeneratorRandom& random);
// Adds givens taken from the solution in WorkGrid until the cascade restricted to the level
// finishes the grid. True when the level is reached; false when the solution has no symbol
// left to add (WorkGrid did not hold a complete solution) or the run was asked to stop.
StepRun<bool> RaiseToLevel(Program& p, GeneratorRandom& random);
// One pass over the givens in cell order: each one the level does not need, against the givens
// left at that moment, is removed.
StepRun<bool> RemoveUselessGivens(Program& p);

// Captions of the label Attente.
inline constexpr const char* kAttenteWait = "Veuillez patienter SVP...";
inline constexpr const char* kAttenteRaise = "Mise aux normes...";
inline constexpr const char* kAttenteAdjust = "Ajustage...";

// Told once when a run starts with pencil-mark mode on: with it, no clash would ever be seen.
inline constexpr const char* kMsgCandidatSuspended =
    "La case « Permet candidat seul (F2) » est décochée le temps de la fabrication de la grille :\n"
    "tant qu'elle est cochée, aucun chiffre en double ne peut être décelé.\n\n"
    "Elle sera cochée de nouveau à la fin.";
// An adjustment that has nothing to take givens from.
inline constexpr const char* kMsgCannotAdjust =
    "Ajustage impossible !\n\n"
    "Même avec toutes les techniques, je ne parviens pas à terminer cette grille :\n"
    "je n'ai donc pas de chiffres de sa solution à ajouter pour la mettre à niveau.\n\n"
    "La grille reste telle qu'elle était.";

}  // namespace tavelo
