// explain and rate: the whole explanation of a puzzle without guessing, the cascade's ten first
// and the second ladder where they are stuck, and its rating.

#include <time.h>

#include <algorithm>
#include <atomic>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "Cli.h"
#include "Options.h"
#include "files/OutsideInput.h"
#include "generator/Workers.h"
#include "solver/ExactSolver.h"
#include "solver/Explain.h"

namespace tavelo::cli {

namespace {

std::string Line(const GridSymbols& cells) {
  std::string line;
  for (char c : cells) line += c ? c : '0';
  return line;
}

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

std::string ChainsJson(const Step& s) {
  std::string out;
  for (const Chain& chain : s.chains) {
    std::string links;
    for (const Link& l : chain.links) {
      links += (links.empty() ? "" : ",") + std::string("{\"cells\":[") + CellArray(l.cells) +
               "],\"symbol\":" + JsonString(l.symbol ? std::string(1, SymbolChar(l.symbol)) : "") +
               ",\"on\":" + (l.on ? "true" : "false") + "}";
    }
    out += (out.empty() ? "" : ",") + ("[" + links + "]");
  }
  return out;
}

struct Explained {
  Explanation e;
  int solutions = 0;
  double seconds = 0;
};

Explained ExplainGrid(const std::string& line) {
  Explained r;
  const double start = ThreadSeconds();
  const ExactResult exact = CountSolutions(line);
  r.solutions = exact.count;
  ExplainOptions options;
  options.uniqueness = exact.count == 1;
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
    "explain", "[--json] GRILLE",
    "L'explication complète de la grille, sans essai : les dix techniques de la cascade, puis\n"
    "l'échelle avancée là où elles s'arrêtent, chaque pas avec sa phrase et ses changements ;\n"
    "à la fin, la cote de la grille (le poids de son pas le plus dur).",
    {{"json", 0, "", "un objet JSON : finished, guessed, rating, hardest, grid et steps"}}};
const CommandLine kRateLine{
    "rate", "[--all] [--json] [--jobs J] GRILLE...",
    "La cote de chaque grille, sa technique la plus dure, le nombre de pas et le temps pris.",
    {{"all", 0, "", "toutes les grilles de chaque GRILLE"},
     {"json", 0, "", "un objet JSON par grille"},
     {"jobs", 0, "J", "sur J fils d'exécution (1 à 256), dans l'ordre des grilles"}}};

struct RateArguments {
  bool json = false, all = false;
  int jobs = 1;
  std::vector<std::string> grids;
};

RateArguments ParseRate(const CommandLine& line, const std::vector<std::string>& args) {
  const Arguments parsed = Parse(line, args);
  RateArguments a;
  a.json = parsed.has("json");
  a.all = parsed.has("all");
  if (parsed.has("jobs")) a.jobs = JobsValue(parsed);
  a.grids = parsed.operands();
  if (a.grids.empty()) throw UsageError{"il manque la grille (fichier, ligne de 256 caractères ou -)"};
  if (&line == &kExplainLine && a.grids.size() > 1) throw UsageError{"une seule grille à la fois"};
  return a;
}

}  // namespace

int RunExplain(const std::vector<std::string>& args) {
  const RateArguments a = ParseRate(kExplainLine, args);
  const std::string line = Line(ReadGridArgument(a.grids[0]));
  const Explained r = ExplainGrid(line);
  const Explanation& e = r.e;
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
  }
  if (!e.finished) std::cout << "Les techniques ne vont pas plus loin sans essai.\n";
  std::cout << RatingLine(e) << '\n';
  return kExitOk;
}

int RunRate(const std::vector<std::string>& args) {
  const RateArguments a = ParseRate(kRateLine, args);
  std::vector<std::string> lines;
  for (const std::string& argument : a.grids) {
    if (a.all) {
      for (const GridSymbols& g : ReadGridArguments(argument)) lines.push_back(Line(g));
    } else {
      lines.push_back(Line(ReadGridArgument(argument)));
    }
  }
  std::vector<Explained> results(lines.size());
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i = next++; i < lines.size(); i = next++) results[i] = ExplainGrid(lines[i]);
  };
  {
    // This thread rates too; the threads the system refuses are done without.
    const int jobs = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(a.jobs), lines.size()));
    Workers workers(jobs - 1, work);
    SayFewerThreads(workers.started() + 1, jobs, "les grilles se cotent avec, dans le même ordre");
    work();
  }
  for (std::size_t i = 0; i < results.size(); ++i) {
    const Explanation& e = results[i].e;
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.3f", results[i].seconds);
    if (a.json || a.all) {
      std::cout << "{\"number\":" << i + 1 << ",\"finished\":" << (e.finished ? "true" : "false")
                << ",\"rating\":" << RatingJson(e) << ",\"band\":" << BandJson(e)
                << ",\"hardest\":" << HardestJson(e) << ",\"steps\":" << e.steps.size() << ",\"seconds\":" << seconds << "}\n";
    } else {
      std::cout << (lines.size() > 1 ? std::to_string(i + 1) + ". " : "") << RatingLine(e) << ", "
                << e.steps.size() << " pas, " << seconds << " s\n";
    }
  }
  return kExitOk;
}

}  // namespace tavelo::cli
