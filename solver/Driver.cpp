/*
 * Runs the solving techniques as a cascade on shared SolveFlags, then turns what the flags hold
 * into an outcome, a techniques-used report and a grade. RunTechniques resets the used set and the
 * level, runs simple elimination first, then the table's groups in order, going back to group 1
 * after any progress. Each technique is awaited, so its steps can pause the run. The report lists
 * techniques sorted by reportOrder.
 */
#include "Driver.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "Techniques.h"
#include "model/GridOperations.h"

namespace tavelo {

namespace {

// Keeps the highest level reached, so a lower technique run later never lowers it.
void RaiseLevel(SolveFlags& s, int level) { s.DifficultyLevel = std::max(s.DifficultyLevel, level); }

}  // namespace

int LevelRaised(Technique t) {
  // Simple elimination always counts as level 1, whatever its table row holds.
  return t == kSimpleElimination ? 1 : kTechniques[t].levelRaised;
}

Outcome OutcomeOf(const SolveFlags& s, Ending ending) {
  return {.ending = ending,
          .guessed = s.GuessStage,
          .level = s.DifficultyLevel,
          .techniques = s.TechniquesUsed,
          .beforeGuess = s.TechniquesBeforeGuess};
}

Steps RunTechniques(Solving solving, CascadeLimit limit, const TechniqueTable& table) {
  SolveFlags& s = solving.state;
  s.TechniquesUsed.fill(false);
  s.DifficultyLevel = 1;
  // Simple elimination runs before any group and without asking the limit.
  co_await table[kSimpleElimination].run(solving);
  s.GridComplete = IsGridComplete(solving.grid);
  if (s.GridComplete) co_return true;
  if (s.StopSearch) co_return false;

  auto runs = [&](const TechniqueRow& t) { return !s.StopSearch && limit.allows(t); };
  // The tests after each group: stopped, complete, or progress (start again from group 1).
  enum class After { Stop, Complete, Again, Next };
  auto after = [&](bool progress) {
    if (s.StopSearch) return After::Stop;
    s.GridComplete = IsGridComplete(solving.grid);
    if (s.GridComplete) return After::Complete;
    return progress ? After::Again : After::Next;
  };

  for (;;) {
    After a = After::Next;
    for (int group = 1; group <= kGroupCount && a == After::Next; ++group) {
      // Every technique of the group runs, whatever the others of the group found.
      bool progress = false;
      for (const TechniqueRow& t : table) {
        // The short-circuit means a technique the limit refuses, or any after a stop, is never run
        // at all.
        if (t.group != group || !runs(t) || !co_await t.run(solving)) continue;
        // Always-reported techniques need no flag: TechniqueLines lists them whether used or not.
        if (!t.alwaysReported) s.TechniquesUsed[t.id] = true;
        RaiseLevel(s, t.levelRaised);
        progress = true;
      }
      // Any result but Next ends the group loop: progress in group 3 gives Again, and the outer
      // loop restarts at group 1.
      a = after(progress);
    }
    switch (a) {
      case After::Stop: co_return false;
      case After::Complete: co_return true;
      case After::Again: continue;
      case After::Next:
        s.GridComplete = false;
        co_return false;
    }
  }
}

namespace {

// The techniques in the order of the report.
std::array<const TechniqueRow*, kTechniqueCount> ReportRows() {
  std::array<const TechniqueRow*, kTechniqueCount> rows;
  for (int k = 0; k < kTechniqueCount; ++k) rows[k] = &kTechniques[k];
  std::sort(rows.begin(), rows.end(),
            [](const TechniqueRow* a, const TechniqueRow* b) { return a->reportOrder < b->reportOrder; });
  return rows;
}

}  // namespace

std::string TechniqueLines(const std::array<bool, kTechniqueCount>& used) {
  std::string r;
  for (const TechniqueRow* t : ReportRows()) {
    // Only techniques flagged used, or marked always reported, get a line.
    if (!t->alwaysReported && !used[t->id]) continue;
    r += "- ";
    r += t->reportLine;
    r += '\n';
  }
  return r;
}

std::string SolveReport(const SolveFlags& s) {
  return "Méthodes utilisées pour résoudre cette grille :\n\n" +
         TechniqueLines(s.TechniquesUsed) + "\nNiveau " + LevelText(s.DifficultyLevel);
}

// Levels 5 and above print as "4+": 6 gives "4+", 3 gives "3".
std::string LevelText(int level) { return level >= 5 ? "4+" : std::to_string(level); }

std::string GradeWords(const Outcome& outcome, int solutionCount) {
  switch (outcome.ending) {
    case Ending::Impossible: return "sans solution";
    case Ending::Finished:
      // A guess outranks the level: a finished grid that needed one is graded by the guess alone.
      return outcome.guessed ? "demande un essai" : "niveau " + LevelText(outcome.level);
    default: break;
  }
  // Stuck, Refused and Stopped runs fall through to here, graded by the exact count; any count
  // other than 0 or 2 gets the beyond text.
  switch (solutionCount) {
    case 0: return "sans solution";
    case 1: return "au-delà des techniques et d'un essai";
    case 2: return "plusieurs solutions";
  }
  return "au-delà des techniques et d'un essai";
}

}  // namespace tavelo
