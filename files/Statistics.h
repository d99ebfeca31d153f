#pragma once
// The player's records: each grid finished in the window, with the help taken on it, kept in
// the state folder, and the "Statistiques" sheet made from them.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/PlayRecords.h"
#include "model/Program.h"
#include "view/Sheet.h"

namespace tavelo {

// The bands grids are counted in: what "Info grille" says of the givens alone (its level, or
// that a guess is needed...).
enum class Band : int { Level1, Level2, Level3, Level4, Level4Plus, Guess, Beyond, Several };
inline constexpr int kBandCount = 8;
// "Niveau 3", "Niveau 4+", "Avec un essai", "Au-delà d'un essai", "Plusieurs solutions".
std::string_view BandName(Band band);
// The band of a grid: its givens (256 characters, '0' for an empty cell) graded, and its
// solution count (0, 1, 2 for several, -1 unknown).
Band BandOf(std::string_view givens, int solutionCount);

// What the player asked for on one grid.
struct HelpTally {
  int hints = 0, checks = 0, undos = 0;
  bool solutionShown = false;
  // Hints, checks or the solution: undos are the player's own play, not help.
  bool helped() const { return hints || checks || solutionShown; }
  HelpTally& operator+=(const HelpTally& more);
  friend bool operator==(const HelpTally&, const HelpTally&) = default;
};

// A grid finished in the window.
struct FinishedGrid {
  std::string date;  // when, local time, AAAAMMJJ-HHMMSS
  Band band = Band::Level1;
  long seconds = -1;  // the time on the clock; -1 when the clock was not used
  HelpTally help;
  friend bool operator==(const FinishedGrid&, const FinishedGrid&) = default;
};

// A grid the player took help on and has not finished yet, by its givens: the help is counted
// when it is finished, whatever came in between (a close, a restart, the file opened again).
struct GridInProgress {
  std::string givens;  // 256 characters, '0' for an empty cell
  HelpTally help;
  friend bool operator==(const GridInProgress&, const GridInProgress&) = default;
};

// What a band keeps beyond the grids it lists: every grid it counted, and the best time
// without help, however old.
struct BandTotals {
  long finished = 0;
  long best = -1;  // seconds; -1 for none
  friend bool operator==(const BandTotals&, const BandTotals&) = default;
};

struct Statistics {
  std::array<BandTotals, kBandCount> totals{};
  std::vector<FinishedGrid> grids;         // the oldest first
  std::vector<GridInProgress> inProgress;  // the one helped last at the end

  // A grid finished: counted in its band's totals and listed, the oldest listed going past
  // kKeptGrids.
  void add(const FinishedGrid& grid);
  // Help taken on a grid not finished yet, added to what it had (the oldest grid in progress
  // forgotten past kKeptInProgress).
  void addHelp(const std::string& givens, const HelpTally& help);
  // The help taken on a grid, which is no longer in progress.
  HelpTally takeHelp(const std::string& givens);
  friend bool operator==(const Statistics&, const Statistics&) = default;
};

// The bounds of the file: about 40 bytes a grid, 300 a grid in progress.
inline constexpr std::size_t kKeptGrids = 1000;
inline constexpr std::size_t kKeptInProgress = 64;
inline constexpr std::size_t kMaxStatisticsBytes = 1 << 20;

// The file's text, and its reading: nullopt when it is damaged (cut, changed by hand, beyond
// its bounds).
std::string FormatStatistics(const Statistics& statistics);
std::optional<Statistics> ParseStatistics(std::string_view text);

// The sheet "Statistiques": per band the grids finished, the best and median times without
// help, and its last ten grids.
Sheet StatisticsSheet(const Statistics& statistics);
// The median of the times without help of a band's listed grids (-1 when none).
long MedianTime(const Statistics& statistics, Band band);

// $XDG_STATE_HOME/tavelo/statistiques.txt (see StateDir).
std::string StatisticsPath();

// The window's keeper of the records: it counts the help taken on the grid on the board, and
// writes each grid finished to the state folder at once — read again, changed and replaced
// atomically under a lock of its own, so that several windows add to the same file and a window
// killed loses nothing it was told. The help taken on a grid still being played is written at
// the autosave's tick and on closing (so a kill loses at most its last seconds, as the game
// itself). A damaged file is renamed aside as "statistiques-abimees-DATE.txt" with a message, and
// the records start again; a file that cannot be read is never written over. Off until the
// program enables it: windows made by tests and tools keep nothing.
class Records final : public PlayRecords {
 public:
  void enable() { enabled_ = true; }
  bool enabled() const { return enabled_; }

  void helpUsed(Program& p, Help help) override;
  // Counts the grid when it was played in the solving mode, not already counted since the
  // board last started again (a symbol typed again over a finished grid), and the records can
  // be written; says when its time is its band's new best.
  std::string gridFinished(Program& p) override;
  void boardRestarted(Program&) override { lastGivens_.clear(); }
  // The autosave's tick, and the window's close: the help not written yet goes to the file.
  void tick(Program& p);
  // "Statistiques": the sheet of the records, with the help not written yet.
  void StatistiquesClick(Program& p);

 private:
  // Reads the file under its lock, lets `change` change it (true: it did) and writes it back.
  // False when the file could not be read or written (the player is told once).
  template <typename Change>
  bool update(Program& p, Change change);
  void tellOnce(Program& p, const std::string& text);

  bool enabled_ = false;
  bool told_ = false;
  std::vector<GridInProgress> pending_;  // help not written yet
  // The givens of the grid counted last, until the board starts again: the same finish again
  // is not counted.
  std::string lastGivens_;
};

// The line a finished grid's report adds when its time is its band's best.
std::string NewBestText(Band band, long seconds, long previous);

}  // namespace tavelo
