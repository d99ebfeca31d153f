/*
 * Keeps per-band records of finished grids, and of help used on grids still being played, in a
 * checksummed text file in the state folder. Records collects help in memory in pending_ and folds
 * it into the file through update. update takes an exclusive lock on a side file, reads and parses
 * the current statistics, applies a change and writes the result back with ReplaceFile.
 * ParseStatistics accepts only the layout FormatStatistics writes and refuses the whole text on
 * any line it does not expect. In that case the file is moved aside and counting starts again.
 * StatisticsSheet turns the statistics into the sheet the player sees.
 */
#include "Statistics.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <ctime>

#include "Autosave.h"
#include "GameFile.h"
#include "OutsideInput.h"
#include "ReplaceFile.h"
#include "SystemError.h"
#include "board/Clock.h"
#include "board/HintHandlers.h"
#include "board/SolveHandlers.h"
#include "model/Modes.h"

namespace tavelo {

namespace {

// The file's words for the bands, in their order.
constexpr std::array<std::string_view, kBandCount> kBandWords = {
    "n1", "n2", "n3", "n4", "n4+", "essai", "audela", "plusieurs"};
// Indexed by the Band value, like kBandWords; these are the headings the sheet shows.
constexpr std::array<std::string_view, kBandCount> kBandNames = {
    "Niveau 1",  "Niveau 2",      "Niveau 3",           "Niveau 4",
    "Niveau 4+", "Avec un essai", "Au-delà d'un essai", "Plusieurs solutions"};

// The first line of every file; any other first line makes ParseStatistics refuse the text.
constexpr std::string_view kMark = "statistiques-tavelo 1";
// Nine digits, below the int limit, so capped counts fit the int fields of HelpTally and the
// ten-character bound in Number.
constexpr long kMaxCount = 999999999;

std::optional<Band> BandOfWord(std::string_view word) {
  for (int b = 0; b < kBandCount; ++b)
    if (kBandWords[b] == word) return static_cast<Band>(b);
  return std::nullopt;
}

// Splits on single spaces without collapsing them: "a  b" gives "a", "", "b", and an empty line
// gives one empty word. The result is therefore never empty, and w[0] can always be read.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t start = 0;
  while (start <= line.size()) {
    const std::size_t space = line.find(' ', start);
    words.push_back(line.substr(start, space == std::string_view::npos ? space : space - start));
    if (space == std::string_view::npos) break;
    start = space + 1;
  }
  return words;
}

// A count of digits only, at most `max`.
std::optional<long> Number(std::string_view word, long max) {
  long value = 0;
  // Ten characters at most keeps from_chars within long. The leading-zero rule gives each value a
  // single spelling, so "007" is refused while "0" and "7" pass.
  if (word.empty() || word.size() > 10) return std::nullopt;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc() || end != word.data() + word.size() || value < 0 || value > max)
    return std::nullopt;
  if (word.size() > 1 && word[0] == '0') return std::nullopt;  // one way to write a number
  return value;
}

// Seconds, or "-" for none.
std::optional<long> Seconds(std::string_view word) {
  // -1 is the in-memory form of "no time"; SecondsWord and ShownTime treat any negative value as
  // none.
  if (word == "-") return -1;
  return Number(word, kMaxClockSeconds);
}
std::string SecondsWord(long seconds) {
  return seconds < 0 ? "-" : std::to_string(seconds);
}

// Only the AAAAMMJJ-HHMMSS shape that Now writes is checked: eight digits, '-', six digits. The
// digits are not range-checked.
bool IsDate(std::string_view word) {
  if (word.size() != 15 || word[8] != '-') return false;
  for (std::size_t i = 0; i < word.size(); ++i)
    if (i != 8 && (word[i] < '0' || word[i] > '9')) return false;
  return true;
}

// Exactly kCells characters, each a digit or an upper-case letter from A to G.
bool IsGivens(std::string_view word) {
  return word.size() == kCells &&
         word.find_first_not_of("0123456789ABCDEFG") == std::string_view::npos;
}

// Reads four words starting at index at. The callers check the word count first, so w[at + 3]
// exists (words 4 to 7 of a grille line, 2 to 5 of an encours line). The last word must be 0 or 1.
std::optional<HelpTally> Tally(const std::vector<std::string_view>& w, std::size_t at) {
  HelpTally t;
  const auto hints = Number(w[at], kMaxCount), checks = Number(w[at + 1], kMaxCount),
             undos = Number(w[at + 2], kMaxCount), shown = Number(w[at + 3], 1);
  if (!hints || !checks || !undos || !shown) return std::nullopt;
  t.hints = static_cast<int>(*hints);
  t.checks = static_cast<int>(*checks);
  t.undos = static_cast<int>(*undos);
  t.solutionShown = *shown == 1;
  return t;
}
std::string TallyWords(const HelpTally& t) {
  return std::to_string(t.hints) + " " + std::to_string(t.checks) + " " + std::to_string(t.undos) +
         " " + (t.solutionShown ? "1" : "0");
}

// Clamps a sum computed in long, so adding two large int counts cannot overflow before the cap
// applies.
int Capped(long n) {
  return static_cast<int>(std::min(n, kMaxCount));
}

// Local time in the shape IsDate accepts; localtime_r fills a local tm rather than a shared static
// one.
std::string Now() {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  char date[32];
  std::strftime(date, sizeof date, "%Y%m%d-%H%M%S", &local);
  return date;
}

// AAAAMMJJ-HHMMSS as the sheet shows it: "12/03/2025 14:05".
std::string ShownDate(const std::string& date) {
  return date.substr(6, 2) + "/" + date.substr(4, 2) + "/" + date.substr(0, 4) + " " +
         date.substr(9, 2) + ":" + date.substr(11, 2);
}

std::string ShownTime(long seconds) {
  return seconds < 0 ? "—" : FormatClockSeconds(seconds);
}

// The time on the clock as the game's file takes it: running, or paused; none when stopped.
long ClockTime(const Program& p) {
  // ClockSeconds gets a difference of two timeOfDay readings: the elapsed time while the clock
  // runs, or the time up to the pause when the Repos control is checked. A stopped clock gives -1,
  // so the grid is recorded without a time and stays out of best and median times.
  const double now = p.platform.timeOfDay();
  if (p.state.ClockRunning) return ClockSeconds(now - p.state.StartTime);
  if (p.screen.checked(Ctl::Repos)) return ClockSeconds(p.state.PauseTime - p.state.StartTime);
  return -1;
}

// True when at least one cell holds a symbol in WorkGrid while ThirdGrid's cell at the same index
// holds none; otherwise gridFinished records nothing.
bool HasPlayedCell(const Program& p) {
  for (int i = 0; i < kCells; ++i)
    if (IndexOfSymbol(p.grand.WorkGrid[i].value) && !IndexOfSymbol(p.grand.ThirdGrid[i].value))
      return true;
  return false;
}

}  // namespace

std::string_view BandName(Band band) {
  return kBandNames[static_cast<int>(band)];
}

// A finished grading with a guess gives Guess whatever its level. Otherwise level 1 or below gives
// Level1, levels 2 to 4 give the band at index level - 1 (level 3 gives index 2, "n3"), and 5 and
// above give Level4Plus. An unfinished grading gives Several when solutionCount is 2, and Beyond
// otherwise.
Band BandOf(std::string_view givens, int solutionCount) {
  const Outcome graded = Grade(givens);
  if (graded.ending == Ending::Finished) {
    if (graded.guessed) return Band::Guess;
    return graded.level >= 5   ? Band::Level4Plus
           : graded.level <= 1 ? Band::Level1
                               : static_cast<Band>(graded.level - 1);
  }
  return solutionCount == 2 ? Band::Several : Band::Beyond;
}

// Counts add up to the kMaxCount cap, and a solution seen on either side stays seen.
HelpTally& HelpTally::operator+=(const HelpTally& more) {
  hints = Capped(static_cast<long>(hints) + more.hints);
  checks = Capped(static_cast<long>(checks) + more.checks);
  undos = Capped(static_cast<long>(undos) + more.undos);
  solutionShown = solutionShown || more.solutionShown;
  return *this;
}

// finished counts every grid, while grids keeps only the last kKeptGrids, so a band's total may
// exceed what it lists, which ParseStatistics allows. Only timed grids with no help can set the
// best time.
void Statistics::add(const FinishedGrid& grid) {
  BandTotals& t = totals[static_cast<int>(grid.band)];
  t.finished = std::min(t.finished + 1, kMaxCount);
  if (grid.seconds >= 0 && !grid.help.helped() && (t.best < 0 || grid.seconds < t.best))
    t.best = grid.seconds;
  grids.push_back(grid);
  if (grids.size() > kKeptGrids) grids.erase(grids.begin(), grids.end() - kKeptGrids);
}

// Keeps one entry per givens: an existing entry is removed and merged, and the sum goes to the
// end. The most recently helped grids are therefore last, and the oldest are dropped beyond
// kKeptInProgress.
void Statistics::addHelp(const std::string& givens, const HelpTally& help) {
  HelpTally sum = takeHelp(givens);
  sum += help;
  inProgress.push_back({givens, sum});
  if (inProgress.size() > kKeptInProgress)
    inProgress.erase(inProgress.begin(), inProgress.end() - kKeptInProgress);
}

// Removing the entry means its help is counted only once; a grid with no entry gives a zero tally.
HelpTally Statistics::takeHelp(const std::string& givens) {
  HelpTally help;
  const auto it = std::find_if(inProgress.begin(), inProgress.end(),
                               [&](const GridInProgress& g) { return g.givens == givens; });
  if (it == inProgress.end()) return help;
  help = it->help;
  inProgress.erase(it);
  return help;
}

// Lines in order: the mark, then "niveau n1 3 125" for each band with finished grids, "grille
// <date> n1 125 0 0 0 0" for each kept grid, "encours <givens> 2 1 0 0" for each grid in progress,
// and finally "fin" with the CRC-32 of every byte before it as eight lower-case hex digits.
std::string FormatStatistics(const Statistics& s) {
  std::string text;
  text.reserve(64 * (s.grids.size() + kBandCount) + 320 * s.inProgress.size() + 64);
  auto line = [&](const std::string& l) {
    text += l;
    text += '\n';
  };
  line(std::string(kMark));
  for (int b = 0; b < kBandCount; ++b) {
    const BandTotals& t = s.totals[b];
    if (t.finished == 0) continue;
    line("niveau " + std::string(kBandWords[b]) + " " + std::to_string(t.finished) + " " +
         SecondsWord(t.best));
  }
  for (const FinishedGrid& g : s.grids)
    line("grille " + g.date + " " + std::string(kBandWords[static_cast<int>(g.band)]) + " " +
         SecondsWord(g.seconds) + " " + TallyWords(g.help));
  for (const GridInProgress& g : s.inProgress)
    line("encours " + g.givens + " " + TallyWords(g.help));
  char crc[16];
  std::snprintf(crc, sizeof crc, "%08x", Crc32(text));
  return text + "fin " + crc + "\n";
}

// The whole text is refused, never kept in part. Every line must end with '\n', the first must be
// the mark, and each other line must be a known kind with its exact word count. The "fin" line
// must carry the checksum of everything before it and be the last line. An empty text has no "fin"
// line and is refused too.
std::optional<Statistics> ParseStatistics(std::string_view text) {
  if (text.size() > kMaxStatisticsBytes) return std::nullopt;
  Statistics s;
  std::array<bool, kBandCount> seen{};
  std::size_t at = 0;
  bool first = true;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) return std::nullopt;  // cut in the middle of a line
    const std::string_view l = text.substr(at, end - at);
    const std::size_t lineStart = at;
    at = end + 1;
    if (first) {
      if (l != kMark) return std::nullopt;
      first = false;
      continue;
    }
    const std::vector<std::string_view> w = Words(l);
    if (w[0] == "fin") {
      char crc[16];
      std::snprintf(crc, sizeof crc, "%08x", Crc32(text.substr(0, lineStart)));
      if (w.size() != 2 || w[1] != crc || at != text.size()) return std::nullopt;
      // What a band lists agrees with its totals.
      std::array<long, kBandCount> listed{};
      for (const FinishedGrid& g : s.grids) {
        const int b = static_cast<int>(g.band);
        ++listed[b];
        if (g.seconds >= 0 && !g.help.helped() &&
            (s.totals[b].best < 0 || g.seconds < s.totals[b].best))
          return std::nullopt;
      }
      for (int b = 0; b < kBandCount; ++b)
        if (listed[b] > s.totals[b].finished) return std::nullopt;
      return s;
    }
    if (w[0] == "niveau" && w.size() == 4) {
      const auto band = BandOfWord(w[1]);
      const auto finished = Number(w[2], kMaxCount);
      const auto best = Seconds(w[3]);
      // A zero total is refused because FormatStatistics never writes one, and each band may
      // appear only once.
      if (!band || !finished || *finished == 0 || !best || seen[static_cast<int>(*band)])
        return std::nullopt;
      seen[static_cast<int>(*band)] = true;
      s.totals[static_cast<int>(*band)] = {*finished, *best};
    } else if (w[0] == "grille" && w.size() == 8) {
      const auto band = BandOfWord(w[2]);
      const auto seconds = Seconds(w[3]);
      const auto help = Tally(w, 4);
      // More grille lines than kKeptGrids are refused, since add never keeps more.
      if (!IsDate(w[1]) || !band || !seconds || !help || s.grids.size() == kKeptGrids)
        return std::nullopt;
      s.grids.push_back({std::string(w[1]), *band, *seconds, *help});
    } else if (w[0] == "encours" && w.size() == 6) {
      const auto help = Tally(w, 2);
      if (!IsGivens(w[1]) || !help || s.inProgress.size() == kKeptInProgress) return std::nullopt;
      // Two encours lines for the same givens are refused, matching addHelp's single entry per
      // grid.
      for (const GridInProgress& g : s.inProgress)
        if (g.givens == w[1]) return std::nullopt;
      s.inProgress.push_back({std::string(w[1]), *help});
    } else {
      return std::nullopt;
    }
  }
  return std::nullopt;  // no line "fin": the file was cut
}

// Only kept, timed, unhelped grids of the band count. An even count averages the two middle times
// with integer division, so 100 and 105 give 102. Gives -1 when there are none.
long MedianTime(const Statistics& s, Band band) {
  std::vector<long> times;
  for (const FinishedGrid& g : s.grids)
    if (g.band == band && g.seconds >= 0 && !g.help.helped()) times.push_back(g.seconds);
  if (times.empty()) return -1;
  std::sort(times.begin(), times.end());
  const std::size_t n = times.size();
  return n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
}

Sheet StatisticsSheet(const Statistics& s) {
  Sheet sheet;
  sheet.title = "Statistiques";
  long total = 0;
  for (const BandTotals& t : s.totals) total += t.finished;
  sheet.intro = total == 0 ? "Aucune grille finie pour l'instant."
                           : "Les temps sans aide sont ceux des grilles finies sans indice, sans "
                             "vérification et sans voir la solution.";
  for (int b = 0; b < kBandCount; ++b) {
    const BandTotals& t = s.totals[b];
    if (t.finished == 0) continue;
    const Band band = static_cast<Band>(b);
    Sheet::Section section;
    section.heading = std::string(BandName(band));
    const long median = MedianTime(s, band);
    section.lines = {"Grilles finies : " + std::to_string(t.finished),
                     "Meilleur temps sans aide : " + (t.best < 0 ? "aucun" : ShownTime(t.best)),
                     "Temps médian sans aide : " + (median < 0 ? "aucun" : ShownTime(median))};
    section.columns = {"Finie le",      "Temps",       "Indices",
                       "Vérifications", "Annulations", "Solution vue"};
    // Walks from the newest grid and stops at ten rows for this band.
    for (auto it = s.grids.rbegin(); it != s.grids.rend() && section.rows.size() < 10; ++it) {
      if (it->band != band) continue;
      section.rows.push_back({ShownDate(it->date), ShownTime(it->seconds),
                              std::to_string(it->help.hints), std::to_string(it->help.checks),
                              std::to_string(it->help.undos),
                              it->help.solutionShown ? "oui" : "non"});
    }
    sheet.sections.push_back(std::move(section));
  }
  return sheet;
}

std::string StatisticsPath() {
  return StateDir() + "/statistiques.txt";
}

std::string NewBestText(Band band, long seconds, long previous) {
  std::string text = "Nouveau meilleur temps (" + std::string(BandName(band)) +
                     ") : " + FormatClockSeconds(seconds);
  if (previous >= 0) text += "\nLe précédent : " + FormatClockSeconds(previous);
  return text;
}

// Only the first message is shown for this object; nothing here clears told_, so later problems
// are not shown.
void Records::tellOnce(Program& p, const std::string& text) {
  if (told_) return;
  told_ = true;
  p.screen.showMessage(text);
}

// Runs change on the current statistics while holding an exclusive flock on .statistiques.verrou,
// and writes the result only when change returns true. Returns false when creating the folder,
// opening or locking, reading, setting aside or writing fails. Messages wait until work has
// returned, when Unlock has closed the descriptor and so released the lock.
template <typename Change>
bool Records::update(Program& p, Change change) {
  // The lock is held for a read and a write, never over a box: another window waits on it.
  std::string problem, damaged;
  auto work = [&]() -> bool {
    const std::string dir = StateDir();
    if (!MakeDirs(dir)) {
      problem = "Les statistiques ne peuvent pas être gardées :\n" + SystemErrorText(errno) + ".";
      return false;
    }
    const int lock = ::open((dir + "/.statistiques.verrou").c_str(),
                            O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (lock < 0) {
      problem = "Les statistiques ne peuvent pas être gardées :\n" + SystemErrorText(errno) + ".";
      return false;
    }
    struct Unlock {
      int fd;
      ~Unlock() { ::close(fd); }
    } unlock{lock};
    // flock is retried when a signal interrupts the wait; any other error ends the update.
    while (::flock(lock, LOCK_EX) != 0) {
      if (errno == EINTR) continue;
      problem = "Les statistiques ne peuvent pas être gardées :\n" + SystemErrorText(errno) + ".";
      return false;
    }
    const std::string path = StatisticsPath();
    Statistics s;
    struct stat info {};
    // lstat does not follow a link, so a symbolic link is seen as one. ENOENT means no file yet,
    // and counting starts from empty statistics.
    const bool there = ::lstat(path.c_str(), &info) == 0;
    if (!there && errno != ENOENT) {
      problem = "Les statistiques ne peuvent pas être lues :\n" + SystemErrorText(errno) + ".";
      return false;
    }
    // A symbolic link at the name is not read: the write replaces it with the program's file.
    if (there && !S_ISLNK(info.st_mode)) {
      std::string text;
      // Anything at the name that is neither a regular file nor a link gets NotRegular and is
      // handled like a damaged file.
      const SmallFileStatus status = S_ISREG(info.st_mode)
                                         ? ReadSmallFile(path, kMaxStatisticsBytes, &text)
                                         : SmallFileStatus::NotRegular;
      if (status == SmallFileStatus::Unreadable) {
        problem = "Les statistiques ne peuvent pas être lues :\n" + SmallFileProblem(status) +
                  ".\n\nLe fichier est laissé tel quel :\n" + ShownOutsideText(path, 400);
        return false;
      }
      std::optional<Statistics> read;
      // Text read with Ok that does not parse, and every status other than Ok, Missing and
      // Unreadable, sends the file aside and restarts counting. Missing, as when the file
      // disappears after the lstat, restarts without a message.
      if (status == SmallFileStatus::Ok) read = ParseStatistics(text);
      if (read) {
        s = std::move(*read);
      } else if (status != SmallFileStatus::Missing) {
        // Never written over: the player may want what is left of it.
        const std::string aside = MoveAside(path, "statistiques-abimees", info.st_mtim, ".txt");
        if (aside.empty()) {
          problem =
              "Les statistiques gardées sont abîmées et ne peuvent pas être mises de côté :\n" +
              ShownOutsideText(path, 400);
          return false;
        }
        damaged =
            "Les statistiques gardées sont abîmées : elles repartent de zéro.\n\nLe fichier "
            "abîmé est mis de côté sous le nom :\n" +
            ShownOutsideText(aside, 400);
      }
    }
    // When change returns false the write is skipped, as when the sheet only reads.
    if (!change(s)) return true;
    std::string error;
    if (!ReplaceFile(path, FormatStatistics(s), 0600, ModePolicy::OwnFile, &error)) {
      problem = "Les statistiques ne peuvent pas être gardées :\n" + error + ".";
      return false;
    }
    return true;
  };
  const bool done = work();
  // damaged is shown every time it is set, even together with a problem; problem goes through
  // tellOnce.
  if (!damaged.empty()) p.screen.showMessage(damaged);
  if (!problem.empty()) tellOnce(p, problem);
  return done;
}

// Help stays in memory until tick, gridFinished or the sheet writes it. Givens made only of '0',
// or empty givens, are not tracked. There is one pending entry per givens, and each count is
// capped.
void Records::helpUsed(Program& p, Help help) {
  if (!enabled_) return;
  const std::string givens = GivensText(p);
  if (givens.find_first_not_of('0') == std::string::npos) return;
  auto it = std::find_if(pending_.begin(), pending_.end(),
                         [&](const GridInProgress& g) { return g.givens == givens; });
  if (it == pending_.end()) it = pending_.insert(pending_.end(), {givens, {}});
  HelpTally& t = it->help;
  switch (help) {
    case Help::Hint:
      t.hints = Capped(t.hints + 1L);
      break;
    case Help::Check:
      t.checks = Capped(t.checks + 1L);
      break;
    case Help::Undo:
      t.undos = Capped(t.undos + 1L);
      break;
    case Help::Solution:
      t.solutionShown = true;
      break;
  }
}

std::string Records::gridFinished(Program& p) {
  // Nothing is recorded when disabled, outside solving mode, or with no played cell. Givens equal
  // to those of the last recorded grid are skipped, so one grid is not counted twice.
  if (!enabled_ || !SolvingMode(p) || !HasPlayedCell(p)) return std::string();
  const std::string givens = GivensText(p);
  if (givens == lastGivens_) return std::string();
  FinishedGrid grid;
  grid.date = Now();
  grid.band = BandOf(givens, KnownSolutionCount(p));
  grid.seconds = ClockTime(p);
  long previous = -1;
  // Inside the lock, pending help is folded in first so that takeHelp returns all the help for
  // this grid, including help stored earlier. previous is the band's best before this grid is
  // added.
  const bool kept = update(p, [&](Statistics& s) {
    for (const GridInProgress& g : pending_) s.addHelp(g.givens, g.help);
    grid.help = s.takeHelp(givens);
    previous = s.totals[static_cast<int>(grid.band)].best;
    s.add(grid);
    return true;
  });
  // On failure pending_ and lastGivens_ are left unchanged, so the help is kept and a later call
  // can record the grid.
  if (!kept) return std::string();
  pending_.clear();
  lastGivens_ = givens;
  // A new best needs a time, no help, and a time below the previous best, or no previous best at
  // all.
  const bool best =
      grid.seconds >= 0 && !grid.help.helped() && (previous < 0 || grid.seconds < previous);
  return best ? NewBestText(grid.band, grid.seconds, previous) : std::string();
}

void Records::tick(Program& p) {
  // pending_ is cleared only after a successful update; a failure keeps it for the next tick.
  if (!enabled_ || pending_.empty()) return;
  if (update(p, [&](Statistics& s) {
        for (const GridInProgress& g : pending_) s.addHelp(g.givens, g.help);
        return true;
      }))
    pending_.clear();
}

// When disabled, empty statistics are shown and the file is not touched. Otherwise the update
// writes only if pending help was merged, and kept is copied for the sheet in either case. After a
// failed update the sheet shows a notice in place of its intro.
void Records::StatistiquesClick(Program& p) {
  Statistics s;
  const bool read = !enabled_ || update(p, [&](Statistics& kept) {
    for (const GridInProgress& g : pending_) kept.addHelp(g.givens, g.help);
    s = kept;
    return !pending_.empty();
  });
  if (enabled_ && read) pending_.clear();
  Sheet sheet = StatisticsSheet(s);
  if (!read) sheet.intro = "Les statistiques ne peuvent pas être lues pour l'instant.";
  p.screen.showSheet(sheet);
}

}  // namespace tavelo
