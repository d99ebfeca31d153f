// explain and rate: the whole explanation of a puzzle without guessing, the cascade's ten first
// and the second ladder where they are stuck, and its rating.

#include <time.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <iostream>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "Cli.h"
#include "Options.h"
#include "files/OutsideInput.h"
#include "generator/Workers.h"
#include "solver/ExactSolver.h"
#include "solver/Explain.h"

namespace tavelo::cli {

namespace {


double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

std::string Changes(const std::vector<Candidate>& changes, bool json) {
  std::string out;
  for (const Candidate& c : changes) {
    if (!out.empty()) out += json ? "," : ", ";
    const std::string symbol(1, SymbolChar(c.symbol));
    if (json)
      out += "{\"cell\":" + JsonString(CellLabel(c.cell)) + ",\"symbol\":" + JsonString(symbol) + "}";
    else
      out += symbol + " en " + CellLabel(c.cell);
  }
  return out;
}

std::string CellArray(const std::vector<int>& cells) {
  std::string out;
  for (int c : cells) out += (out.empty() ? "" : ",") + JsonString(CellLabel(c));
  return out;
}

// Why a link holds, as the JSON names it.
const char* WhyJson(LinkReason reason) {
  switch (reason) {
    case LinkReason::Assumed: return "assumed";
    case LinkReason::SameCell: return "same-cell";
    case LinkReason::SameUnit: return "same-unit";
    case LinkReason::OnlyInCell: return "last-candidate";
    case LinkReason::OnlyInUnit: return "last-place";
    case LinkReason::Locked: return "locked";
    case LinkReason::Chained: return "chained";
    case LinkReason::NoCandidate: return "no-candidate";
    case LinkReason::NoPlace: return "no-place";
    case LinkReason::Clash: return "clash";
  }
  return "";
}

const char* EndJson(ChainEnd end) {
  switch (end) {
    case ChainEnd::Either: return "either";
    case ChainEnd::Colours: return "colours";
    case ChainEnd::Result: return "result";
    case ChainEnd::Common: return "common";
    case ChainEnd::Contradiction: return "contradiction";
  }
  return "";
}

std::string TreeJson(const ChainTree& t, const Step* step);

// Written by appending: GCC 12 warns of overlapping copies in `"," + std::string(...)`.
std::string LinksJson(const std::vector<Link>& links, const ChainTree& t) {
  std::string out;
  for (const Link& l : links) {
    if (!out.empty()) out += ',';
    out += "{\"cells\":[";
    out += CellArray(l.cells);
    out += "],\"symbol\":";
    out += JsonString(l.symbol ? std::string(1, SymbolChar(l.symbol)) : "");
    out += l.on ? ",\"on\":true" : ",\"on\":false";
    out += ",\"why\":\"";
    out += WhyJson(l.reason);
    out += '"';
    if (l.unit >= 0) {
      out += ",\"unit\":";
      out += JsonString(UnitLabel(l.unit));
    }
    if (!l.from.empty()) {
      out += ",\"from\":[";
      for (std::size_t i = 0; i < l.from.size(); ++i) {
        if (i) out += ',';
        out += std::to_string(l.from[i]);
      }
      out += ']';
    }
    if (l.nested >= 0 && l.nested < static_cast<int>(t.nested.size())) {
      out += ",\"proof\":";
      out += TreeJson(t.nested[l.nested], nullptr);
    }
    out += '}';
  }
  return out;
}

// A chain as a tree; the step's own chains (`step` given) carry its changes in their
// conclusion.
std::string TreeJson(const ChainTree& t, const Step* step) {
  std::string out = "{\"premise\":[";
  out += LinksJson(t.premise, t);
  out += "],\"links\":[";
  out += LinksJson(t.links, t);
  out += "],\"branches\":[";
  for (std::size_t i = 0; i < t.branches.size(); ++i) {
    if (i) out += ',';
    out += TreeJson(t.branches[i], nullptr);
  }
  out += "],\"conclusion\":{\"kind\":\"";
  out += EndJson(t.end);
  out += '"';
  if (step) {
    out += ",\"placed\":[";
    out += Changes(step->placements, true);
    out += "],\"removed\":[";
    out += Changes(step->removals, true);
    out += ']';
  }
  return out + "}}";
}

std::string ChainsJson(const Step& s) {
  std::string out;
  for (const ChainTree& t : ChainTrees(s)) {
    if (!out.empty()) out += ',';
    out += TreeJson(t, &s);
  }
  return out;
}

struct Explained {
  Explanation e;
  int solutions = 0;
  double seconds = 0;
};

Explained ExplainGrid(const std::string& line, const std::atomic<bool>* cancel = nullptr) {
  Explained r;
  const double start = ThreadSeconds();
  const ExactResult exact = CountSolutions(line);
  r.solutions = exact.count;
  ExplainOptions options;
  options.uniqueness = exact.count == 1;
  options.cancel = cancel;
  options.deeper = true;
  r.e = Explain(Position::FromText(line), options);
  r.seconds = ThreadSeconds() - start;
  return r;
}

std::string SolutionsText(int count) { return count >= 2 ? "2+" : std::to_string(count); }

// A grid is rated once its explanation finishes it with at least one step.
bool Rated(const Explanation& e) { return e.finished && e.hardest.has_value(); }

std::string RatingJson(const Explanation& e) { return Rated(e) ? RatingText(e.rating) : "null"; }
std::string BandJson(const Explanation& e) {
  return Rated(e) ? JsonString(RatingBand(e.rating)) : "null";
}
std::string HardestJson(const Explanation& e) {
  return Rated(e) ? JsonString(TechName(*e.hardest)) : "null";
}

const CommandLine kExplainLine{
    "explain", "[--json] [--detail] [--max-seconds S] GRILLE",
    "L'explication complète de la grille, sans essai : les dix techniques de la cascade, puis\n"
    "l'échelle avancée là où elles s'arrêtent, chaque pas avec sa phrase et ses changements ;\n"
    "à la fin, la cote de la grille (le poids de son pas le plus dur).",
    {{"json", 0, "", "un objet JSON : finished, guessed, rating, hardest, grid et steps"},
     {"detail", 0, "",
      "sous chaque pas, ses chaînes maillon par maillon : hypothèses, branches,\nchaînes imbriquées et conclusion"},
     {"max-seconds", 0, "S",
      "au plus S secondes (0 à 86400, décimales permises) : une explication\n"
      "plus longue s'arrête, rien n'est écrit et le statut est 1"}}};

// The longest --max-seconds: a day.
constexpr double kMaxSeconds = 86400;

double SecondsValue(const Arguments& parsed) {
  const std::string text = parsed.value("max-seconds").value_or("");
  double value = -1;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end || !(value >= 0 && value <= kMaxSeconds))
    throw UsageError{"--max-seconds : un nombre de secondes de 0 à 86400, pas « " + Shown(text) + " »"};
  return value;
}

// Raises the flag once the time is up, unless it is ended first; a limit of 0 is up at once.
class Deadline {
 public:
  explicit Deadline(double seconds) : up_(seconds <= 0) {
    if (up_) return;
    try {
      timer_ = std::thread([this, seconds] {
        std::unique_lock lock(mutex_);
        if (!ended_.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return done_; }))
          up_ = true;
      });
    } catch (const std::system_error&) {
      // No thread to keep the time: the explanation runs to its end, as without the limit.
    }
  }
  ~Deadline() {
    {
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    ended_.notify_all();
    if (timer_.joinable()) timer_.join();
  }
  const std::atomic<bool>& up() const { return up_; }

 private:
  std::atomic<bool> up_;
  std::mutex mutex_;
  std::condition_variable ended_;
  bool done_ = false;
  std::thread timer_;
};
const CommandLine kRateLine{
    "rate", "[--all] [--json] [--jobs J] GRILLE...",
    "La cote de chaque grille, sa technique la plus dure, le nombre de pas et le temps pris.",
    {{"all", 0, "", "toutes les grilles de chaque GRILLE"},
     {"json", 0, "",
      "un objet JSON par grille : number, finished, solutions\n(\"0\", \"1\" ou \"2+\"), rating, band, hardest, steps, seconds"},
     {"jobs", 0, "J", "sur J fils d'exécution (1 à 256), dans l'ordre des grilles"}}};

struct RateArguments {
  bool json = false, all = false, detail = false;
  int jobs = 1;
  std::optional<double> maxSeconds;
  std::string maxSecondsText;
  std::vector<std::string> grids;
};

RateArguments ParseRate(const CommandLine& line, const std::vector<std::string>& args) {
  const Arguments parsed = Parse(line, args);
  RateArguments a;
  a.json = parsed.has("json");
  a.all = parsed.has("all");
  a.detail = parsed.has("detail");
  if (parsed.has("jobs")) a.jobs = JobsValue(parsed);
  if (parsed.has("max-seconds")) {
    a.maxSeconds = SecondsValue(parsed);
    a.maxSecondsText = *parsed.value("max-seconds");
  }
  a.grids = parsed.operands();
  if (a.grids.empty()) throw UsageError{"il manque la grille (fichier, ligne de 256 caractères ou -)"};
  if (&line == &kExplainLine && a.grids.size() > 1) throw UsageError{"une seule grille à la fois"};
  return a;
}

// Grids rated on worker threads and printed in their order, each line as soon as the grids
// before it are done (by the thread that finishes the last of them, and written out at once: a
// grid may take seconds). At most a window of grids waits or runs at a time, each kept as its
// line of text only, so that memory does not grow with the collection. With one job, or when
// the system starts no thread, the grids are rated on this thread as they come.
class RatedInOrder {
 public:
  using Rate = std::function<std::string(const std::string& grid, std::size_t number)>;

  RatedInOrder(int jobs, Rate rate)
      : rate_(std::move(rate)),
        slots_(static_cast<std::size_t>(32 * std::max(jobs, 1))),
        workers_(jobs > 1 ? jobs : 0, [this] { work(); }) {
    if (jobs > 1)
      SayFewerThreads(std::max(workers_.started(), 1), jobs,
                      "les grilles se cotent avec, dans le même ordre");
  }
  ~RatedInOrder() {
    {
      std::lock_guard lock(mutex_);
      closed_ = true;
      waiting_.notify_all();
    }
    workers_.join();
  }

  // Takes the next grid; waits while the window is full.
  void add(std::string grid) {
    if (workers_.started() == 0) {
      if (StandardOutputFailed()) return;
      std::cout << rate_(grid, ++added_);
      FlushStandardOutput();
      return;
    }
    std::unique_lock lock(mutex_);
    printedChanged_.wait(lock, [&] { return added_ - printed_ < slots_.size() || cancelled_; });
    if (cancelled_) return;
    Slot& slot = slots_[added_ % slots_.size()];
    slot.grid = std::move(grid);
    slot.done = false;
    ++added_;
    waiting_.notify_one();
  }

  // Waits until every line is printed.
  void finish() {
    if (workers_.started() == 0) return;
    std::unique_lock lock(mutex_);
    closed_ = true;
    waiting_.notify_all();
    printedChanged_.wait(lock, [&] { return printed_ == added_ || cancelled_; });
  }

 private:
  struct Slot {
    std::string grid, line;
    bool done = false;
  };

  void work() {
    std::unique_lock lock(mutex_);
    for (;;) {
      waiting_.wait(lock, [&] { return next_ < added_ || closed_ || cancelled_; });
      if (cancelled_ || next_ == added_) return;
      const std::size_t k = next_++;
      const std::string grid = std::move(slots_[k % slots_.size()].grid);
      lock.unlock();
      std::string line = rate_(grid, k + 1);
      lock.lock();
      Slot& slot = slots_[k % slots_.size()];
      slot.line = std::move(line);
      slot.done = true;
      printReady(lock);
    }
  }

  // Prints the lines done at the front of the window, one thread at a time and outside the
  // lock; stops everything once standard output has failed.
  void printReady(std::unique_lock<std::mutex>& lock) {
    if (printing_) return;  // that thread prints this line too once it is done with its own
    printing_ = true;
    for (;;) {
      std::string lines;
      while (printed_ < added_ && slots_[printed_ % slots_.size()].done) {
        Slot& slot = slots_[printed_++ % slots_.size()];
        lines += slot.line;
        slot.line.clear();
        slot.done = false;
      }
      if (lines.empty()) break;
      lock.unlock();
      std::cout << lines;
      FlushStandardOutput();
      const bool failed = StandardOutputFailed();
      lock.lock();
      printedChanged_.notify_all();
      if (failed) {
        cancelled_ = true;
        waiting_.notify_all();
        break;
      }
    }
    printing_ = false;
  }

  Rate rate_;
  std::vector<Slot> slots_;
  std::mutex mutex_;
  std::condition_variable waiting_, printedChanged_;
  std::size_t added_ = 0, next_ = 0, printed_ = 0;
  bool closed_ = false, cancelled_ = false, printing_ = false;
  Workers workers_;  // last: its threads start once everything they use is there
};

}  // namespace

int RunExplain(const std::vector<std::string>& args) {
  const RateArguments a = ParseRate(kExplainLine, args);
  const std::string line = CellsLine(ReadGridArgument(a.grids[0]));
  std::optional<Deadline> deadline;
  if (a.maxSeconds) deadline.emplace(*a.maxSeconds);
  const Explained r = ExplainGrid(line, deadline ? &deadline->up() : nullptr);
  deadline.reset();
  const Explanation& e = r.e;
  if (e.cancelled) {
    std::cerr << "tavelo-cli : l'explication n'a pas pu finir en " << Shown(a.maxSecondsText)
              << " s (--max-seconds) ; rien n'est écrit. Les techniques les plus poussées "
                 "demandent plus de temps sur cette grille.\n";
    return kExitFailed;
  }
  if (a.json) {
    std::ostringstream out;
    out << "{\"finished\":" << (e.finished ? "true" : "false") << ",\"guessed\":false"
        << ",\"solutions\":" << JsonString(SolutionsText(r.solutions))
        << ",\"rating\":" << RatingJson(e) << ",\"band\":" << BandJson(e)
        << ",\"hardest\":" << HardestJson(e) << ",\"grid\":" << JsonString(e.end.text()) << ",\"steps\":[";
    for (std::size_t i = 0; i < e.steps.size(); ++i) {
      const Step& s = e.steps[i];
      out << (i ? "," : "") << "{\"technique\":" << JsonString(TechName(s.technique))
          << ",\"weight\":" << RatingText(s.weight) << ",\"sentence\":" << JsonString(Describe(s))
          << ",\"causes\":[" << CellArray(s.causes) << "],\"targets\":[" << CellArray(s.targets)
          << "],\"placed\":[" << Changes(s.placements, true) << "],\"removed\":["
          << Changes(s.removals, true) << "]";
      if (!s.chains.empty()) out << ",\"chains\":[" << ChainsJson(s) << "]";
      out << "}";
    }
    out << "]}\n";
    std::cout << out.str();
    return kExitOk;
  }
  if (r.solutions == 0) std::cout << "Cette grille n'a pas de solution.\n";
  if (r.solutions >= 2) std::cout << "Cette grille a plusieurs solutions.\n";
  for (std::size_t i = 0; i < e.steps.size(); ++i) {
    const Step& s = e.steps[i];
    std::cout << i + 1 << ". " << TechName(s.technique) << " (" << RatingText(s.weight)
              << ") : " << Describe(s) << '\n';
    if (!s.placements.empty()) std::cout << "   Placé : " << Changes(s.placements, false) << '\n';
    if (!s.removals.empty())
      std::cout << "   Candidats retirés : " << Changes(s.removals, false) << '\n';
    if (a.detail)
      for (const TreeLine& l : DescribeChains(s))
        std::cout << std::string(3 + 2 * static_cast<std::size_t>(l.depth), ' ') << l.text << '\n';
  }
  if (!e.finished) std::cout << "Les techniques ne vont pas plus loin sans essai.\n";
  std::cout << RatingLine(e) << '\n';
  return kExitOk;
}

int RunRate(const std::vector<std::string>& args) {
  const RateArguments a = ParseRate(kRateLine, args);
  // Without --all each argument is one grid: all are read first, so that a bad one is refused
  // before anything is printed.
  std::vector<std::string> single;
  if (!a.all)
    for (const std::string& argument : a.grids) single.push_back(CellsLine(ReadGridArgument(argument)));
  const bool numbered = single.size() > 1;
  const bool json = a.json || a.all;
  auto rate = [&](const std::string& grid, std::size_t number) {
    const Explained r = ExplainGrid(grid);
    const Explanation& e = r.e;
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.3f", r.seconds);
    if (json)
      return "{\"number\":" + std::to_string(number) + ",\"finished\":" +
             (e.finished ? "true" : "false") + ",\"solutions\":" +
             JsonString(SolutionsText(r.solutions)) + ",\"rating\":" + RatingJson(e) +
             ",\"band\":" + BandJson(e) + ",\"hardest\":" + HardestJson(e) +
             ",\"steps\":" + std::to_string(e.steps.size()) + ",\"seconds\":" + seconds + "}\n";
    // The explanation of a grid without solution only stops; the count says why.
    const std::string rating =
        r.solutions == 0 ? "Pas de cote : cette grille n'a pas de solution." : RatingLine(e);
    return (numbered ? std::to_string(number) + ". " : "") + rating + ", " +
           std::to_string(e.steps.size()) + " pas, " + seconds + " s\n";
  };
  const int jobs = a.all ? a.jobs : std::min(a.jobs, static_cast<int>(single.size()));
  RatedInOrder rated(jobs, rate);
  if (a.all) {
    try {
      for (const std::string& argument : a.grids)
        ForEachGameArgument(argument, [&](const GridArgument& grid) { rated.add(CellsLine(grid.cells)); });
    } catch (const UsageError&) {
      // A bad argument is refused after the lines of every grid before it, as info --all does.
      rated.finish();
      throw;
    }
  } else {
    for (std::string& grid : single) rated.add(std::move(grid));
  }
  rated.finish();
  return kExitOk;
}

}  // namespace tavelo::cli
