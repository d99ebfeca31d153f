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

// The flags of a solve, which the cascade and its driver read and write as they go: all the
// solver ever sees of the program (solver/Solving.h).
struct SolveFlags {
  std::int32_t DifficultyLevel = 0;
  std::array<bool, 10> TechniquesUsed{};
  bool GridComplete = false;
  // Set by the technique that runs into a clash; the cascade ends at once.
  bool StopSearch = false;
  bool GuessStage = false;
  // TechniquesUsed of a solve's first cascade, before any guess: what the report of a grid that
  // needs one lists (TechniquesUsed is then the last try's).
  std::array<bool, 10> TechniquesBeforeGuess{};
};

// How a solve is driven and reported in the window (board/SolveHandlers.h).
struct SolveDriving {
  bool ShowSolveReport = true;
  bool InfoMode = false;
  bool AllTechniques = true;
};

// The step display: step by step on, a step being shown, a step held until "Suite"
// (board/StepHandlers.h, board/SolveRun.h).
struct StepDisplay {
  bool StepDisplayOn = false;
  bool StepModeOn = false;
  bool HoldStep = false;
};

// Cell entry (board/CellEntry.h).
struct CellEntryState {
  std::int32_t CurrentCell = 0;
  bool RefreshAfterEntry = false;
};

// The generator and the Fabrication tab (generator/, board/Fabrication.h).
struct Generation {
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
  // Asks a series of downloads (online/Batch.h) to end after its grid.
  bool BatchStop = false;
};

// The exact solution count of the givens SolutionGivens: 0, 1, 2 (several), -1 unknown (the
// search was given up); Solution is the first solution found (board/HintHandlers.h).
struct KnownSolution {
  std::string SolutionGivens;
  std::int32_t SolutionCount = -1;
  std::string Solution;
};

// The clock, as day fractions; it runs while the window's timer Timer is enabled
// (board/Clock.h).
struct ClockTimes {
  bool ClockRunning = false;
  double StartTime = 0.0;
  double PauseTime = 0.0;
};

// The modes the rules depend on, as plain values (model/Modes.h reads and sets them by name).
struct Modes {
  std::int32_t choix = 0;      // the item of the mode group Choix (0: setting up a grid)
  bool pencilMarks = false;    // the box Candidat ticked
  bool stepByStep = false;     // the radio button "Pas à pas" (PaP) checked
  bool direct = true;          // the radio button Direct checked
  std::int32_t level = -1;     // the item of NivFab (the construction level)
  bool exactLevel = false;     // NivExact ticked
  std::int32_t symmetry = -1;  // the item of Symetrie
  std::int32_t tab = 0;        // the page of Menu in front
};

// The program's flags, each part named for who uses it. Long runs pause between stretches and
// the player's handlers run meanwhile, so handlers talk to each other through these: a flag set
// by one handler is read again by the run it came between. A part is passed alone where that
// is all a function needs (the solver gets the SolveFlags only).
struct State : SolveFlags,
               SolveDriving,
               StepDisplay,
               CellEntryState,
               Generation,
               KnownSolution,
               ClockTimes {};

}  // namespace tavelo
