#pragma once
#include <array>

#include "solver/Solving.h"
#include "solver/StepRun.h"

namespace tavelo {

// The ten techniques of the cascade, in its order. Each works in place on WorkGrid, stops at
// each step it is asked to show (`Solving::shows`), and ends true when it made progress (or
// completed the grid).
Steps EliminateSimple(const Solving& solving);
Steps FindIsolatedCandidates(const Solving& solving);
Steps EliminateNakedPairs(const Solving& solving);
Steps EliminateAlignedPairs(const Solving& solving);
Steps EliminateHiddenPairs(const Solving& solving);
Steps EliminateNakedTriples(const Solving& solving);
Steps EliminateHiddenTriples(const Solving& solving);
Steps ApplyUniquenessRule(const Solving& solving);
Steps EliminateNakedQuadruplets(const Solving& solving);
Steps EliminateHiddenQuadruplets(const Solving& solving);

using TechniqueFunction = Steps (*)(const Solving&);

// Everything the program knows about one technique. A row's place in kTechniques is its place
// in the cascade and its index in TechniquesUsed.
struct TechniqueRow {
  Technique id;
  TechniqueFunction run;
  // The caption of its check box on the Techniques panel (board/StepHandlers.h: its steps are
  // shown while the box is ticked).
  const char* boxCaption;
  // The group of the cascade it belongs to (1 to 5): after a group made progress, the cascade
  // starts again from group 1.
  int group;
  // The level a solve reaches once the technique made progress (0: it leaves the level alone).
  int levelRaised;
  // In construction mode the technique runs only above this level of NivFab (1 to 4), unless
  // every technique is allowed.
  int threshold;
  // Its line in the report of the techniques used, and the line's place in the report.
  const char* reportLine;
  int reportOrder;
  // Every solve starts with it: its line is always in the report, and the cascade leaves its
  // flag in TechniquesUsed to the technique itself.
  bool alwaysReported = false;
};

inline constexpr int kTechniqueCount = 10;
inline constexpr int kGroupCount = 5;
using TechniqueTable = std::array<TechniqueRow, kTechniqueCount>;

// clang-format off
inline constexpr TechniqueTable kTechniques{{
  {kSimpleElimination, EliminateSimple, "Elimination simple de candidats",
   1, 0, 0, "Elimination simple de candidats", 0, true},
  {kIsolatedCandidates, FindIsolatedCandidates, "Candidats isolés",
   1, 2, 1, "Candidats isolés", 1},
  {kNakedPairs, EliminateNakedPairs, "Utilisation des jumeaux",
   2, 3, 3, "Utilisation des jumeaux", 2},
  {kAlignedPairs, EliminateAlignedPairs, "Doublons alignés seuls dans région",
   2, 4, 3, "Doublons alignés seuls dans une région", 3},
  {kHiddenPairs, EliminateHiddenPairs, "Dégraissage des jumeaux cachés",
   3, 5, 3, "Dégraissage des jumeaux cachés", 4},
  {kNakedTriples, EliminateNakedTriples, "Elimination grâce aux triplets",
   3, 5, 3, "Elimination grâce aux triplets", 5},
  {kHiddenTriples, EliminateHiddenTriples, "Dégraissage des triplets cachés",
   4, 6, 3, "Dégraissage des triplets cachés", 6},
  {kUniquenessRule, ApplyUniquenessRule, "Application du principe d'unicité",
   4, 6, 3, "Application du principe d'unicité", 7},
  {kNakedQuadruplets, EliminateNakedQuadruplets, "Utilisation des quadruplets",
   5, 0, 3, "Elimination grâce aux quadruplets", 9},
  {kHiddenQuadruplets, EliminateHiddenQuadruplets,
   "Dégraissage des quadruplets cachés",
   5, 0, 3, "Dégraissage des quadruplets cachés", 8},
}};
// clang-format on

}  // namespace tavelo
