/*
 * Carries a solve on past the cascade with the ladder. Each round reads the board's values and
 * kept candidates as a Position, asks the ladder for one step, makes it on the work grid and
 * awaits the cascade again. Rounds stop when the grid is complete, no step is found, the position
 * is broken or 20000 rounds pass. The report functions rate the givens afresh through Explain
 * rather than the board.
 */
#include "board/StepHandlers.h"
#include "board/AdvancedSolve.h"

#include <algorithm>

#include "model/GridOperations.h"
#include "solver/Explain.h"
#include "board/HintHandlers.h"
#include "solver/Ladder.h"

namespace tavelo {

namespace {

// The board as the ladder reads it: the values, and the candidates the cascade kept.
Position PositionOfBoard(const Grid& work) {
  Position position = Position::FromText(GridLine(work));
  for (int i = 0; i < kCells; ++i) {
    const Cell& c = work[i];
    if (c.value) continue;
    SymbolMask kept = 0;
    // Only the first candidateCount entries are read, capped at 16; a character for which
    // IndexOfSymbol gives 0 adds nothing.
    for (int j = 0; j < c.candidateCount && j < 16; ++j)
      if (const int k = IndexOfSymbol(c.candidates[j])) kept |= SymbolMaskOf(k);
    // Intersecting with the Position's own candidates keeps the cascade's removals without
    // bringing back a symbol the values rule out.
    position.keep(i, kept & position.candidates(i));
  }
  return position;
}

// Makes the step on the board's grid.
void MakeStep(Program& p, const Step& step) {
  Grid& work = Work(p);
  for (const Candidate& c : step.placements) PlaceSymbol(work[c.cell], SymbolChar(c.symbol));
  for (const Candidate& c : step.removals) {
    const Cell& cell = work[c.cell];
    // A removal on a cell that this step's placements just filled is skipped.
    if (cell.value) continue;
    for (int j = 0; j < cell.candidateCount && j < 16; ++j)
      if (cell.candidates[j] == SymbolChar(c.symbol)) {
        RemoveCandidate(p, c.cell, j);
        break;
      }
  }
}

}  // namespace

StepRun<LadderRun> GoOnWithLadder(Program& p, CascadeLimit limit) {
  State& s = p.state;
  LadderRun run;
  // Each cascade round may overwrite TechniquesUsed and DifficultyLevel, so these copies merge
  // them (or and maximum) and are written back after the loop.
  std::array<bool, kTechniqueCount> used = s.TechniquesUsed;
  int level = s.DifficultyLevel;
  LadderScratch scratch;
  // The uniqueness rule is offered only when the limit allows it and exactly one solution is
  // known.
  const LadderOptions options{limit.uniqueness && KnownSolutionCount(p) == 1, &scratch};
  for (int steps = 0; steps < 20000; ++steps) {
    const Position position = PositionOfBoard(Work(p));
    if (position.broken()) break;
    Step step;
    if (!FindLadderStep(position, options, step)) break;
    if (std::find(run.used.begin(), run.used.end(), step.technique) == run.used.end())
      run.used.push_back(step.technique);
    // Yielded before the step is made, so it can be shown on the board as it was.
    if (s.StepDisplayOn && s.StepModeOn) co_yield step;
    MakeStep(p, step);
    s.StopSearch = false;
    const bool complete = co_await RunTechniques(SolvingOf(p), limit);
    for (int k = 0; k < kTechniqueCount; ++k) used[k] = used[k] || s.TechniquesUsed[k];
    level = std::max(level, s.DifficultyLevel);
    if (complete) {
      run.complete = true;
      break;
    }
  }
  s.TechniquesUsed = used;
  s.DifficultyLevel = level;
  co_return run;
}

std::string RatingReport(std::string_view givens, bool uniqueness) {
  ExplainOptions options;
  options.uniqueness = uniqueness;
  const Explanation e = Explain(Position::FromText(givens), options);
  if (!e.finished) return "Cote : au-delà des techniques avancées";
  return RatingLine(e);
}

std::string RatingWords(std::string_view givens, bool uniqueness) {
  ExplainOptions options;
  options.uniqueness = uniqueness;
  const Explanation e = Explain(Position::FromText(givens), options);
  return e.finished ? "cote " + RatingText(e.rating) : std::string();
}

std::string AdvancedReport(const LadderRun& run, std::string_view givens, bool uniqueness) {
  std::string r;
  // Techniques are listed in the order first used, each once.
  if (!run.used.empty()) {
    r += "Techniques avancées utilisées :\n\n";
    for (Tech t : run.used) r += "- " + std::string(TechName(t)) + "\n";
    r += "\n";
  }
  return r + RatingReport(givens, uniqueness);
}

}  // namespace tavelo
