#pragma once
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "files/GameFile.h"
#include "files/GridFile.h"
#include "model/Program.h"
#include "board/SolveHandlers.h"
#include "view/HeadlessScreen.h"

namespace tavelo::cli {

// Exit statuses: 0 when the run ended normally, whatever the grid; 2 for a bad argument or an
// unreadable grid.
inline constexpr int kExitOk = 0;
inline constexpr int kExitUsage = 2;
// A download that brought no grid (no site set, no proxy file, the request failed), an
// adjustment that is impossible, or a grid that could not be written.
inline constexpr int kExitFailed = 1;

// A bad argument: the message goes to standard error and the tool exits with kExitUsage.
struct UsageError {
  std::string message;
};

// Runs a command's body as every program of the tool does: a UsageError is said on standard
// error and ends with kExitUsage, a request for help prints it and ends with kExitOk. Standard
// output is written and checked at the end: when a write to it failed (a full disk), the
// reason is said on standard error and the status is kExitFailed. A closed pipe keeps the
// system's behaviour (the program ends at once, quietly).
int RunGuarded(const std::function<int()>& body);

// True once a write to standard output failed during RunGuarded: whatever comes next would be
// lost, so that long runs stop instead of computing it.
bool StandardOutputFailed();
// Writes what standard output holds so far (a line that is worth seeing at once, when each
// takes long to compute).
void FlushStandardOutput();

// Says on standard error that `path` could not be written (the name escaped), and returns
// kExitFailed.
int WriteFailed(const std::string& path, const std::string& error);

// Says on standard error, once a run, that the system let only `threads` of the `asked`
// threads (--jobs) start, and how the work goes on without the others (`goesOn`). Nothing when
// they all started.
void SayFewerThreads(int threads, int asked, std::string_view goesOn);

// The program on a headless screen, with the output of the run.
class Session {
 public:
  explicit Session(bool json);
  HeadlessScreen screen;
  Program program{screen};
  bool json;

  // Prints what the run left: in text mode the final grid (log lines and messages were
  // printed as they came), in JSON mode one object with everything, the level, techniques and
  // guess taken from the run's outcome.
  void printResult(std::ostream& out, const Outcome& outcome) const;
  // The JSON object of the run, on one line; a grid of a collection starts with its number.
  std::string jsonResult(const Outcome& outcome, int number = 0) const;
};

// Reads a grid argument: a file, a grid written out (256 cells or more), or "-" for standard
// input. A ".tvl16" file is a grid file or a line of 256 of our characters; anything else may be
// in any notation (files/Notation.h). Throws UsageError when it is no grid, or holds several.
GridSymbols ReadGridArgument(const std::string& argument);
// The same for every grid the argument holds (a collection, up to kMaxCollectionSize bytes).
std::vector<GridSymbols> ReadGridArguments(const std::string& argument);

// The same, with the game a game's file keeps after its 256 lines.
struct GridArgument {
  GridSymbols cells{};        // the 256 lines
  std::optional<Game> game;   // a sound game section
  bool damagedSection = false;
};
GridArgument ReadGameArgument(const std::string& argument);
std::vector<GridArgument> ReadGameArguments(const std::string& argument);
// The grids of an argument one at a time, in order: a collection costs the memory of one grid
// (and of its text, up to kMaxCollectionSize), however many grids it holds. The whole text is
// checked before the first grid is handed over. None comes once standard output has failed.
void ForEachGameArgument(const std::string& argument,
                         const std::function<void(const GridArgument&)>& each);
// Puts the grid on the board as "Charger une grille" would: a game as it was left (givens and
// the player's symbols), a plain grid as a new puzzle. A damaged section is said on standard
// error, and the grid opens as a plain one.
void LoadArgument(Program& p, const GridArgument& grid);

// Reads the text of a grid argument: one token of 256 characters is the line form, anything
// else a grid file (with its game's section, if any). Throws UsageError (naming `where`) when
// it is neither.
GridArgument ParseGridText(const std::string& content, const std::string& where);

// The grid as 16 lines of 16 symbols, "." for an empty cell.
std::string GridAsText(const Program& p);
// The 256 values, "0" for an empty cell.
std::string GridAsLine(const Program& p);
// A JSON string literal.
std::string JsonString(std::string_view text);

// Command entry points: arguments after the command name.
int RunInfo(const std::vector<std::string>& args);
int RunSolve(const std::vector<std::string>& args);
int RunSteps(const std::vector<std::string>& args);
int RunDownload(const std::vector<std::string>& args);
int RunConvert(const std::vector<std::string>& args);
int RunGenerate(const std::vector<std::string>& args);
int RunAdjust(const std::vector<std::string>& args);
int RunGame(const std::vector<std::string>& args);
int RunCount(const std::vector<std::string>& args);
int RunCheck(const std::vector<std::string>& args);
int RunHint(const std::vector<std::string>& args);
int RunExplain(const std::vector<std::string>& args);
int RunRate(const std::vector<std::string>& args);

}  // namespace tavelo::cli
