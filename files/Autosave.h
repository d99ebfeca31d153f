#pragma once
#include <cstdint>
#include <ctime>
#include <string>

#include "model/Program.h"

namespace tavelo {

// The game in progress kept between runs, in the user's state folder.

// $XDG_STATE_HOME/tavelo when that variable holds an absolute path, else ~/.local/state/tavelo.
std::string StateDir();
// The file of a window's game. Each running window writes a file of its own, its "slot": the
// first StateDir() + "/partie.tvl16", a second one opened meanwhile "partie-2.tvl16", and so on.
// Each is a game's file like any other.
std::string SavedGamePath(int slot = 1);
// The most windows that keep their game at once; a window beyond them keeps none.
inline constexpr int kMaxGameSlots = 32;

// Makes the folder and its missing parents, the new ones readable by the user only.
bool MakeDirs(const std::string& path);
// Renames a file of the state folder aside as "<stem>-DATE<extension>" in that folder (DATE:
// `written`, as AAAAMMJJ-HHMMSS), never over another file. The new path, or empty when it
// could not be moved.
std::string MoveAside(const std::string& path, const char* stem, const timespec& written,
                      const char* extension = ".tvl16");

// Writes the game on the board to `path` (through a temporary file renamed over it, readable by
// the user only; a symbolic link or hard link at that name is replaced, never written through),
// or removes that file when the board is empty or finished: such a board leaves nothing to
// restore. False, with the reason in *error, when it failed.
bool SaveGameState(const Program& p, const std::string& path, std::string* error = nullptr);
// The same into SavedGamePath().
bool SaveGameState(const Program& p, std::string* error = nullptr);
// Puts the game of SavedGamePath() back on the board, its clock paused. False (and nothing
// changes) when there is none, or it is empty, finished or damaged.
bool RestoreSavedGame(Program& p);

// When the window writes the game, and where. A window holds a slot (a lock on a small file
// beside the games, which the system lets go when the process ends, however it ends) while it
// may write: two windows never write the same file.
//
// At start without a grid, the window takes, among the slots no running window holds, the one
// whose game was written last, and brings that game back. The other games of free slots are not
// lost: each is renamed aside ("partie-gardee-DATE.tvl16", DATE being when it was last written)
// and one message says where. A saved game that cannot be read back whole is renamed aside too
// ("partie-abimee-DATE.tvl16"), and when it was the last written its grid opens as "Charger une
// grille" opens a damaged game's file, with a message naming the file kept.
//
// A window with nothing brought back (a grid named on the command line, no saved game) takes,
// at its first write, a free slot whose file does not exist: the saved games stay for a later
// start. When every slot no running window holds keeps such a game, the oldest of them is
// renamed aside ("partie-gardee-DATE.tvl16") and its slot taken. Writes happen after the board
// changed (a step, an undo, a redo), at most at every tick of the window's timer and never while
// a run is going on, and on closing, which lets the slot go. When the game cannot be written
// (every slot held by a running window, the folder not writable, the disk full), the player is
// told once in the run.
class Autosave {
 public:
  Autosave() = default;
  Autosave(const Autosave&) = delete;
  Autosave& operator=(const Autosave&) = delete;
  ~Autosave();

  // Off until the program turns it on: windows made by tests and tools keep nothing.
  void enable() { enabled_ = true; }

  // At start, when no grid is named on the command line. True when a game came back.
  bool restoreAtStart(Program& p);
  // The timer's tick: writes when the board changed since the last write. `changes` counts the
  // changes of the board so far (the history's steps, undos and redos); `running`: a run is
  // going on.
  void tick(const Program& p, std::uint64_t changes, bool running);
  // The window closes: writes whenever this run's game is the one to keep (its clock moved),
  // then lets the slot go.
  void atClose(const Program& p, std::uint64_t changes);
  // Writes done so far (for the tests).
  int writes() const { return writes_; }
  // The slot this window writes (0 while it has none yet).
  int slot() const { return slot_; }

 private:
  void write(const Program& p, std::uint64_t changes);
  // Holds a slot to write in, taking one when it has none; false with the French reason in *why.
  bool acquire(std::string* why);
  void release();  // lets the slot go (its number stays, to be taken again first)
  bool enabled_ = false;
  bool keeps_ = false;  // this run's game is the one to keep
  bool told_ = false;   // the player knows this run's game cannot be kept
  std::uint64_t written_ = 0;
  int writes_ = 0;
  int slot_ = 0;
  int lockFd_ = -1;
};

}  // namespace tavelo
