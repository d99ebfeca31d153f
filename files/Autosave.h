#pragma once
#include <cstdint>
#include <string>

#include "model/Program.h"

namespace tavelo {

// The game in progress kept between runs, in the user's state folder.

// $XDG_STATE_HOME/tavelo when that variable holds an absolute path, else ~/.local/state/tavelo.
std::string StateDir();
// StateDir() + "/partie.tvl16": a game's file like any other.
std::string SavedGamePath();

// Writes the game on the board to SavedGamePath() (through a temporary file renamed over it,
// readable by the user only), or removes that file when the board is empty or finished: such a
// board leaves nothing to restore. False, with the reason in *error, when it failed.
bool SaveGameState(const Program& p, std::string* error = nullptr);
// Puts the saved game back on the board, its clock paused. False (and nothing changes) when
// there is none, or it is empty, finished or damaged.
bool RestoreSavedGame(Program& p);

// When the window writes the game: after the board changed (a step, an undo, a redo), at most
// at every tick of its timer and never while a run is going on, and on closing. A run that
// opened a grid named on the command line writes nothing until the player changes the board:
// the game saved before stays for a later start.
class Autosave {
 public:
  // Off until the program turns it on: windows made by tests and tools keep nothing.
  void enable() { enabled_ = true; }

  // At start, when no grid is named on the command line.
  bool restoreAtStart(Program& p);
  // The timer's tick: writes when the board changed since the last write. `changes` counts the
  // changes of the board so far (the history's steps, undos and redos); `running`: a run is
  // going on.
  void tick(const Program& p, std::uint64_t changes, bool running);
  // The window closes: writes whenever this run's game is the one to keep (its clock moved).
  void atClose(const Program& p, std::uint64_t changes);
  // Writes done so far (for the tests).
  int writes() const { return writes_; }

 private:
  void write(const Program& p, std::uint64_t changes);
  bool enabled_ = false;
  bool keeps_ = false;  // this run's game is the one to keep
  std::uint64_t written_ = 0;
  int writes_ = 0;
};

}  // namespace tavelo
