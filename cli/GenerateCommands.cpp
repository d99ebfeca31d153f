// generate and adjust: the "Fabrication" tab's automatic generator and "Ajustage", driven from
// the command line. The puzzle goes to standard output (or a file); what the program says on
// the way (announcements, the closing report) goes to standard error.

#include <unistd.h>

#include <atomic>
#include <limits>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <tuple>

#include "Cli.h"
#include "Options.h"
#include "files/SystemError.h"
#include "files/FileHandlers.h"
#include "generator/ExactLevel.h"
#include "board/Fabrication.h"
#include "generator/Generator.h"
#include "generator/LadderGrids.h"
#include "generator/Series.h"
#include "solver/Explain.h"
#include "solver/Ladder.h"

namespace tavelo::cli {

namespace {

// Full solutions thinned for one grid of --needs (the ladder's) or --rating before giving up
// (the help of --tries says it): the targets the search meets at all take a few, seldom twenty
// (docs/performance.md), while one it never meets ends within a minute or so instead of running
// on — several minutes at the top of the scale, where every try explains hard grids.
constexpr int kDefaultTries = 50;
constexpr int kMaxTries = 100000;

struct FabricationCommand {
  int level = 0;
  std::optional<std::uint64_t> seed;
  std::string output;
  std::string grid;
  // generate only: the grid must need its level, or a technique, or a reported level.
  bool exact = false;
  std::optional<Technique> needs;
  // Or a technique of the second ladder, or a rating (tenths of the scale, both ends included).
  std::optional<Tech> ladderNeeds;
  std::optional<std::pair<int, int>> rating;
  int tries = kDefaultTries;
  int minLevel = 0;
  Symmetry symmetry = Symmetry::None;
  int count = 1;
  int jobs = 1;
};

std::string TechniqueNameList() {
  std::string list;
  for (const TechniqueName& n : TechniqueNames()) list += (list.empty() ? "" : ", ") + std::string(n.name);
  return list;
}

// A rung of the second ladder by its identifier; the uniqueness patterns are left out: a grid
// being made still has to prove its one solution.
std::optional<Tech> LadderTechnique(const std::string& name) {
  for (const LadderRow& row : LadderRows())
    if (!row.uniqueness && name == row.identifier) return row.id;
  return std::nullopt;
}

std::string LadderTechniqueList() {
  std::string list;
  for (const LadderRow& row : LadderRows())
    if (!row.uniqueness) list += (list.empty() ? "" : ", ") + std::string(row.identifier);
  return list;
}

// "7.4" or "7.0-8.5": tenths of the scale, within its ends.
std::pair<int, int> ParseRating(const std::string& text) {
  auto tenths = [&](const std::string& part) {
    int whole = 0, tenth = 0;
    std::size_t i = 0;
    for (; i < part.size() && part[i] >= '0' && part[i] <= '9' && whole < 100; ++i) whole = whole * 10 + (part[i] - '0');
    bool ok = i > 0;
    if (ok && i < part.size()) {
      ok = (part[i] == '.' || part[i] == ',') && i + 2 == part.size() && part[i + 1] >= '0' && part[i + 1] <= '9';
      if (ok) tenth = part[i + 1] - '0';
    }
    if (!ok) throw UsageError{"--rating attend une cote (7.4) ou deux (7.0-8.5), pas « " + Shown(text) + " »"};
    return whole * 10 + tenth;
  };
  const std::size_t dash = text.find('-');
  const int low = tenths(text.substr(0, dash));
  const int high = dash == std::string::npos ? low : tenths(text.substr(dash + 1));
  if (low < LowestRating() || high > HighestRating())
    throw UsageError{"--rating : l'échelle va de " + RatingText(LowestRating()) + " à " +
                     RatingText(HighestRating()) + ", pas « " + Shown(text) + " »"};
  if (high < low) throw UsageError{"--rating : la plus petite cote d'abord (7.0-8.5), pas « " + Shown(text) + " »"};
  return {low, high};
}

constexpr int kMaxCount = 100000;

const Option kLevelOption{"level", 0, "N", "le niveau, de 1 à 4 (\"Niveau I\" à \"Niveau IV\")"};
const Option kSeedOption{"seed", 0, "S", "la graine : une même graine redonne la même grille"};

const CommandLine kGenerateLine{
    "generate",
    "--level N [--seed S] [-o FICHIER]\n"
    "(--level N [--exact] | --needs T | --min-level N | --rating C[-C])\n"
    " [--symmetry central|mirror|none] [--count N] [--jobs J] [--tries N]\n"
    " [--seed S] [-o FICHIER|DOSSIER]",
    "Une nouvelle grille du niveau N, comme \"Générateur automatique de grille\" : ses chiffres\n"
    "donnés en une ligne de 256 caractères, ou dans un fichier .tvl16 avec -o ; les messages\n"
    "vont sur la sortie d'erreur. Sans --seed, la graine vient de l'horloge et s'affiche sur la\n"
    "sortie d'erreur (graine : …).",
    {kLevelOption,
     {"exact", 0, "",
      "la grille a besoin de son niveau : II, les candidats\n"
      "isolés ; III, les jumeaux ou les doublons alignés, rien\n"
      "au-delà ; IV, une technique des jumeaux ou au-delà\n"
      "(niveau 3 ou plus selon \"Info grille\")"},
     {"needs", 0, "T",
      "la grille a besoin de la technique T (isolated, pairs,\n"
      "aligned-pairs, hidden-pairs, triples, hidden-triples,\n"
      "quadruplets, hidden-quadruplets) et d'aucune après elle ;\n"
      "ou d'une technique de l'échelle avancée (x-wing,\n"
      "xy-chain… : un nom inconnu les fait toutes lister),\n"
      "alors la plus difficile de l'explication de la grille\n"
      "(tavelo-cli explain) : rien n'y pèse plus qu'elle"},
     {"rating", 0, "COTE",
      "la cote de la grille (7.4), ou un intervalle (7.0-8.5),\n"
      "sur l'échelle de tavelo-cli rate, de 1.0 à 12.1"},
     {"tries", 0, "N",
      "avec --rating ou une technique de l'échelle avancée :\n"
      "au plus N grilles remplies essayées pour chaque grille\n"
      "(1 à 100000, 50 par défaut) ; si aucune ne donne ce\n"
      "qui est demandé, rien n'est écrit et le statut est 1"},
     {"min-level", 0, "N", "\"Info grille\" donne au moins le niveau N (3 à 6 ;\n5 et 6 : \"4+\")"},
     {"symmetry", 0, "SYMETRIE",
      "chiffres donnés symétriques : central (180°), mirror\n(gauche-droite) ou none"},
     {"count", 0, "N", "N grilles différentes (1 à 100000), une par ligne,\nou dans DOSSIER (grille-1.tvl16…)"},
     {"jobs", 0, "J", "sur J fils d'exécution (1 à 256) ; la série est la même"},
     kSeedOption,
     {"output", 'o', "FICHIER", "le fichier .tvl16 (ou le dossier d'une série)"}}};

const CommandLine kAdjustLine{
    "adjust", "--level N [--seed S] [-o FICHIER] GRILLE",
    "La grille mise au niveau N, comme \"Ajustage\" : des chiffres de sa solution ajoutés tant\n"
    "que le niveau ne la finit pas, puis ôtés ceux dont il n'a pas besoin. Sortie comme celle\n"
    "de generate ; statut 1, sans rien écrire, quand la grille ne peut pas être finie.",
    {kLevelOption, kSeedOption, {"output", 'o', "FICHIER", "le fichier .tvl16"}}};

FabricationCommand ParseFabricationCommand(const std::vector<std::string>& args, bool takesGrid) {
  const Arguments a = Parse(takesGrid ? kAdjustLine : kGenerateLine, args);
  FabricationCommand c;
  c.exact = a.has("exact");
  if (a.has("needs")) {
    const std::string name = *a.value("needs");
    c.needs = TechniqueByName(name);
    if (!c.needs) c.ladderNeeds = LadderTechnique(name);
    if (!c.needs && !c.ladderNeeds)
      throw UsageError{"--needs : technique inconnue « " + Shown(name) + " » (" +
                       TechniqueNameList() + ", ou une technique de l'échelle avancée : " +
                       LadderTechniqueList() + ")"};
  }
  if (a.has("rating")) c.rating = ParseRating(*a.value("rating"));
  if (a.has("tries")) c.tries = static_cast<int>(NumberValue(a, "tries", 1, kMaxTries));
  if (a.has("min-level")) c.minLevel = static_cast<int>(NumberValue(a, "min-level", 3, 6));
  if (a.has("symmetry")) {
    constexpr Symmetry symmetries[] = {Symmetry::Central, Symmetry::Mirror, Symmetry::None};
    c.symmetry = symmetries[ChoiceValue(a, "symmetry", {"central", "mirror", "none"},
                                        "central, mirror ou none")];
  }
  if (a.has("count")) c.count = static_cast<int>(NumberValue(a, "count", 1, kMaxCount));
  if (a.has("jobs")) c.jobs = JobsValue(a);
  if (a.has("level")) c.level = static_cast<int>(NumberValue(a, "level", 1, 4));
  if (a.has("seed"))
    c.seed = NumberValue(a, "seed", 0, std::numeric_limits<std::uint64_t>::max());
  if (a.has("output")) {
    c.output = *a.value("output");
    if (c.output.empty()) throw UsageError{"-o : il manque le nom du fichier"};
  }
  const std::vector<std::string>& operands = a.operands();
  if (takesGrid && !operands.empty()) c.grid = operands.front();
  if (operands.size() > (takesGrid ? 1u : 0u))
    throw UsageError{"argument en trop : " + Shown(operands[takesGrid ? 1 : 0])};
  if (a.has("tries") && !c.ladderNeeds && !c.rating)
    throw UsageError{"--tries ne sert qu'avec --rating ou une technique de l'échelle avancée"};
  if (c.ladderNeeds || c.rating) {
    if (c.level || c.minLevel || c.exact || (c.ladderNeeds && c.rating))
      throw UsageError{"--rating et --needs (technique de l'échelle avancée) choisissent seuls la "
                       "grille : pas de --level, --min-level, --exact, ni les deux ensemble"};
    return c;
  }
  if (c.needs && c.minLevel) throw UsageError{"--needs et --min-level ne vont pas ensemble"};
  if ((c.needs || c.minLevel) && c.level)
    throw UsageError{"--needs et --min-level choisissent le niveau : pas de --level avec eux"};
  if (c.needs || c.minLevel) {
    c.exact = true;
    c.level = 4;
  }
  if (c.level == 0) throw UsageError{"il manque le niveau (--level 1 à 4)"};
  if (takesGrid && c.grid.empty())
    throw UsageError{"il manque la grille (fichier, ligne de 256 caractères ou -)"};
  return c;
}

// The program on a headless screen whose boxes are written to standard error.
struct QuietSession {
  QuietSession() {
    screen.onMessage = [](std::string_view text) { std::cerr << "[ " << text << " ]\n"; };
  }
  HeadlessScreen screen;
  Program program{screen};
};

// On the "Fabrication" tab at the level, as a user would be before pressing the button.
void OpenFabricationTab(Program& p, int level) {
  BringTabToFront(p, kTabFabrication);
  SetNivFab(p, level - 1);
}

GeneratorRandom MakeRandom(const FabricationCommand& c) {
  if (c.seed) return GeneratorRandom(*c.seed);
  const std::uint64_t seed = GeneratorRandom::TimeSeed();
  std::cerr << "graine : " << seed << '\n';
  return GeneratorRandom(seed);
}

int WritePuzzle(const Program& p, const std::string& output) {
  GridSymbols givens{};
  for (int i = 0; i < kCells; ++i) givens[i] = p.grand.ThirdGrid[i].value;
  if (output.empty()) {
    std::cout << CellsLine(givens) << '\n';
    return kExitOk;
  }
  std::string error;
  if (!WriteGridFile(output, givens, &error)) return WriteFailed(output, error);
  return kExitOk;
}

// What the grids of a series must be, when it is more than the Fabrication tab's generator.
ExactTarget TargetOf(const FabricationCommand& c) {
  if (c.needs) return NeedsTarget(*c.needs);
  if (c.minLevel) return MinLevelTarget(c.minLevel);
  return LevelTarget(c.level, c.exact);
}

std::string GivensLine(const Program& p) { return GridLine(p.grand.ThirdGrid); }

// What a search that gave up did not find: "de cote 7.0 à 8.5", "dont l'explication demande
// x-wing (X-wing) et rien de plus difficile".
std::string WhatWasAsked(const FabricationCommand& c) {
  if (c.ladderNeeds)
    return "dont l'explication demande " + std::string(TechIdentifier(*c.ladderNeeds)) +
           " (" + std::string(TechName(*c.ladderNeeds)) + ") et rien de plus difficile";
  const auto [low, high] = *c.rating;
  return "de cote " + RatingText(low) + (high > low ? " à " + RatingText(high) : "");
}

// Grid k of a series goes to DIR/grille-k.tvl16, numbered from 1 on as many digits as the
// last number needs.
int WriteSeries(const std::vector<std::string>& grids, int count, const std::string& output) {
  if (output.empty()) {
    for (const std::string& g : grids) std::cout << g << '\n';
    return kExitOk;
  }
  std::error_code ec;
  std::filesystem::create_directories(output, ec);
  if (ec) return WriteFailed(output, SystemErrorText(ec.value()));
  const int width = static_cast<int>(std::to_string(count).size());
  for (std::size_t k = 0; k < grids.size(); ++k) {
    std::string number = std::to_string(k + 1);
    number.insert(0, static_cast<std::size_t>(width) - number.size(), '0');
    const std::string path = (std::filesystem::path(output) / ("grille-" + number + ".tvl16")).string();
    GridSymbols cells{};
    for (int i = 0; i < kCells; ++i) cells[i] = grids[k][i] == '0' ? '\0' : grids[k][i];
    std::string error;
    if (!WriteGridFile(path, cells, &error)) return WriteFailed(path, error);
  }
  return kExitOk;
}

}  // namespace

int RunGenerate(const std::vector<std::string>& args) {
  const FabricationCommand c = ParseFabricationCommand(args, false);
  const bool engine = c.exact || c.symmetry != Symmetry::None;
  if (!engine && c.count == 1 && !c.ladderNeeds && !c.rating) {
    // One grid as the Fabrication tab makes it, with what it says on the way.
    QuietSession session;
    Program& p = session.program;
    GeneratorRandom random = MakeRandom(c);
    OpenFabricationTab(p, c.level);
    AutoClick(p, random);
    return WritePuzzle(p, c.output);
  }

  std::uint64_t seed = 0;
  if (c.seed) {
    seed = *c.seed;
  } else {
    seed = GeneratorRandom::TimeSeed();
    std::cerr << "graine : " << seed << '\n';
  }
  // A grid the search gave up on ends the whole series: the others would most likely meet
  // the same end, each after its own tries.
  std::atomic<bool> stop{false};
  std::atomic<bool> gaveUp{false};
  GridMaker make;
  if (c.ladderNeeds || c.rating) {
    LadderTarget target;
    target.needs = c.ladderNeeds;
    if (c.rating) std::tie(target.minRating, target.maxRating) = *c.rating;
    target.maxAttempts = c.tries;
    // `stop` is the series' own, passed to each call as well: the search that gives up sets it.
    make = [target, symmetry = c.symmetry, &stop, &gaveUp](std::uint64_t s, const std::atomic<bool>&) {
      std::optional<std::string> grid = MakeLadderGrid(target, symmetry, s, stop);
      if (!grid && !stop.exchange(true)) gaveUp = true;
      return grid;
    };
  } else if (engine) {
    make = [target = TargetOf(c), symmetry = c.symmetry](std::uint64_t s, const std::atomic<bool>& stop) {
      ExactGenerator generator;
      return generator.make(target, symmetry, s, [&](const ExactProgress&) { return !stop; });
    };
  } else {
    make = [level = c.level](std::uint64_t s, const std::atomic<bool>& stop) -> std::optional<std::string> {
      HeadlessScreen screen;
      Program p{screen};
      OpenFabricationTab(p, level);
      GeneratorRandom random(s);
      AutoClick(p, random, [&] {
        if (stop) p.state.GeneratorStop = true;
      });
      if (stop) return std::nullopt;
      return GivensLine(p);
    };
  }
  const bool terminal = isatty(STDERR_FILENO) == 1;
  auto progress = [&](const SeriesProgress& now) {
    SayFewerThreads(now.threads, now.threadsAsked, "la série se fait avec, et reste la même");
    if (terminal) std::cerr << "\rgrilles : " << now.done << " / " << now.count << std::flush;
  };
  const std::vector<std::string> grids = MakeSeries(c.count, c.jobs, seed, make, stop, progress);
  if (terminal) std::cerr << '\n';
  if (gaveUp) {
    std::cerr << "tavelo-cli : aucune grille " << WhatWasAsked(c) << " en " << c.tries
              << (c.tries > 1 ? " essais" : " essai")
              << " (--tries) ; rien n'est écrit. Une telle grille est rare, ou introuvable : "
                 "un --tries plus grand cherche plus longtemps.\n";
    return kExitFailed;
  }
  if (c.count == 1 && !c.output.empty() && !grids.empty()) {
    GridSymbols cells{};
    for (int i = 0; i < kCells; ++i) cells[i] = grids[0][i] == '0' ? '\0' : grids[0][i];
    std::string error;
    if (!WriteGridFile(c.output, cells, &error)) return WriteFailed(c.output, error);
    return kExitOk;
  }
  return WriteSeries(grids, c.count, c.output);
}

int RunAdjust(const std::vector<std::string>& args) {
  const FabricationCommand c = ParseFabricationCommand(args, true);
  const GridSymbols cells = ReadGridArgument(c.grid);
  QuietSession session;
  Program& p = session.program;
  GeneratorRandom random = MakeRandom(c);
  LoadGrid(p, cells);
  OpenFabricationTab(p, c.level);
  if (AjustageClick(p, random).ending != Ending::Finished)
    return kExitFailed;  // nothing written: the grid is unchanged
  return WritePuzzle(p, c.output);
}

}  // namespace tavelo::cli
