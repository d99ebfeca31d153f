#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace tavelo {

// Indices of TechniquesUsed, in the order of the cascade.
enum Technique : int {
  kSimpleElimination = 0,
  kIsolatedCandidates = 1,
  kNakedPairs = 2,
  kAlignedPairs = 3,
  kHiddenPairs = 4,
  kNakedTriples = 5,
  kHiddenTriples = 6,
  kUniquenessRule = 7,
  kNakedQuadruplets = 8,
  kHiddenQuadruplets = 9,
};

// The program's global flags, in one place. Long runs pause between stretches and the player's
// handlers run meanwhile, so handlers talk to each other through these: a flag set by one
// handler is read again by the run it came between.
struct State {
  // Solve driver
  std::int32_t DifficultyLevel = 0;
  std::array<bool, 10> TechniquesUsed{};
  bool GridComplete = false;
  bool StopSearch = false;
  bool GuessStage = false;
  bool ShowSolveReport = true;
  bool InfoMode = false;
  bool AllTechniques = true;
  bool BatchStop = false;

  // Step display
  bool StepDisplayOn = false;
  bool StepModeOn = false;
  bool HoldStep = false;

  // Cell entry
  std::int32_t CurrentCell = 0;
  bool RefreshAfterEntry = false;

  // Generator and Fabrication tab
  // Construction mode (model/Modes.h).
  bool Construction = false;
  bool FabricationShown = false;
  bool BuildingGivens = false;
  bool AdjustRunning = false;
  bool QuietPlacement = false;
  // A generator run ("Générateur automatique de grille" or "Ajustage") is under way; it pauses
  // between stretches, and no second run starts meanwhile.
  bool GeneratorRunning = false;
  // Asks the run under way to end at its next pause (the window's close request sets it); the
  // run then leaves the grid and the controls in a clean state and returns.
  bool GeneratorStop = false;

  // The exact solution count of the givens SolutionGivens: 0, 1, 2 (several), -1 unknown (the
  // search was given up); Solution is the first solution found.
  std::string SolutionGivens;
  std::int32_t SolutionCount = -1;
  std::string Solution;

  // Clock, as day fractions; it runs while the window's timer Timer is enabled (board/Clock.h).
  bool ClockRunning = false;
  double StartTime = 0.0;
  double PauseTime = 0.0;
};

}  // namespace tavelo
