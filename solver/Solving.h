#pragma once
#include <string_view>
// What the cascade's ten work on: the grid in place, the solve's flags, and whoever decides which
// of their steps are shown. Nothing here knows of a screen or of the program around it.

#include "model/Grid.h"
#include "model/GridOperations.h"
#include "model/State.h"

namespace tavelo {

// A technique's run keeps a reference to it: it must outlive the run (a temporary in the
// expression that runs or awaits the run does).
struct Solving {
  Grid& grid;
  SolveFlags& state;
  // Whether a step of the technique is to be shown now (the step-by-step mode and the
  // technique's box, in the window), asked at each step: a box ticked during a pause counts at
  // once. Null: no step is shown.
  bool (*wanted)(const void* chooser, Technique technique) = nullptr;
  const void* chooser = nullptr;
  // The board that shows the grid, if any: the uniqueness rule's column pass writes the
  // candidates it leaves into the cell's text there, which the board's checks read. Null for a
  // copy of a position.
  void (*showText)(void* board, int cell, std::string_view text) = nullptr;
  void* board = nullptr;

  bool shows(Technique technique) const { return wanted && wanted(chooser, technique); }
};

// The removal of the k-th candidate in use of the cell (see GridOperations.h): true when the
// search was stopped meanwhile.
inline bool RemoveCandidate(const Solving& s, int cell, int k) {
  return RemoveCandidate(s.grid, s.state, cell, k);
}

}  // namespace tavelo
