#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "BoardState.h"

namespace tavelo {

// The controls of the game that a step may change and that must come back with the board: the
// ones a board keeps (the mode, the pencil-mark box, the highlight, the cell the keyboard moves
// from), and the buttons an operation sets along with the board ("Nouvelle grille" disables
// "Résoudre", a load enables it).
struct StepControls {
  std::int32_t currentCell = 0, choix = 0, cc = 0;
  bool candidat = false, candidatEnabled = false;
  bool go = false, aller = false, info = false, ajustage = false;
  bool solutionShown = false;
  bool guessStage = false;  // after a guess a clash typed in is not reported (the entry check)

  friend bool operator==(const StepControls&, const StepControls&) = default;
};

// Undo and redo: the steps the player made, each as the difference it made to the board.
//
// A step is one entry in a cell (from the key's press to its release) or one whole operation
// that changes the board ("Résoudre", "Nouvelle grille", a download...). Operations nest (a
// shown step waiting for "Suite" lets every other event run): what runs inside the outermost
// one belongs to its step, and undo waits until it has returned.
//
// A step keeps, for every cell it changed, the cell's facts before and after (the live grid,
// the snapshot, the given, the view) and the controls of the game before and after; a step
// that changed nothing is not kept. At most kMaxSteps steps and about kMaxBytes of them are
// kept, the oldest going first.
class History {
 public:
  static constexpr std::size_t kMaxSteps = 1000;
  static constexpr std::size_t kMaxBytes = 32u << 20;

  // An operation begins and ends; only the outermost pair records a step.
  void begin(const Program& p);
  void end(const Program& p);
  // Inside an operation (a run is going on): undo and redo do nothing.
  bool running() const { return depth_ > 0; }

  // An entry in a cell: begins at the first key pressed while none is under way and no
  // operation runs, ends at a key's release. An entry begun and never ended (the focus left
  // before the release) ends at the next begin, undo or redo.
  void beginEntry(const Program& p);
  void endEntry(const Program& p);

  bool canUndo() const { return !running() && done_ > 0; }
  bool canRedo() const { return !running() && done_ < steps_.size(); }
  // The board back to before the last step done, or forward again; false when there was none
  // (or a run is going on).
  bool undo(Program& p);
  bool redo(Program& p);
  void clear();

  // Steps kept (done and undone), and the memory they take.
  std::size_t size() const { return steps_.size(); }
  std::size_t bytes() const { return bytes_; }
  // Counts every step recorded, undone or redone: the board changed when it moved.
  std::uint64_t changes() const { return changes_; }

 private:
  template <typename Facts>
  struct Change {
    std::uint16_t cell;
    Facts before, after;
  };
  struct Step {
    std::vector<Change<CellFacts>> work, snapshot, givens;
    std::vector<Change<ViewFacts>> views;
    // Texts longer than a view keeps inline: (cell, before, after).
    std::vector<std::pair<int, std::pair<std::string, std::string>>> longTexts;
    StepControls controlsBefore, controlsAfter;
    std::size_t bytes() const;
  };

  void record(const Program& p);
  void apply(Program& p, const Step& step, bool forward);

  int depth_ = 0;
  bool entryPending_ = false;
  BoardState before_, now_;  // reused, so that taking the board allocates nothing
  StepControls controlsBefore_;
  std::deque<Step> steps_;
  std::size_t done_ = 0;  // steps_[0, done_) are done, the rest undone
  std::size_t bytes_ = 0;
  std::uint64_t changes_ = 0;
};

// The controls of StepControls as they stand (the board's from its record, the rest from the
// screen and the flags).
StepControls TakeStepControls(const Program& p, const BoardState& board);

}  // namespace tavelo
