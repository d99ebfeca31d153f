// generate and adjust: the "Fabrication" tab's automatic generator and "Ajustage", driven from
// the command line. The puzzle goes to standard output (or a file); what the program says on
// the way (announcements, the closing report) goes to standard error.

#include <unistd.h>

#include <atomic>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <tuple>

#include "Cli.h"
#include "files/OutsideInput.h"
#include "files/FileHandlers.h"
#include "generator/ExactLevel.h"
#include "board/Fabrication.h"
#include "generator/Generator.h"
#include "generator/LadderGrids.h"
#include "generator/Series.h"
#include "solver/Ladder.h"

namespace tavelo::cli {

namespace {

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
  int minLevel = 0;
  Symmetry symmetry = Symmetry::None;
  int count = 1;
  int jobs = 1;
};

std::string NextValue(const std::vector<std::string>& args, std::size_t& i) {
  if (i + 1 >= args.size()) throw UsageError{"il manque la valeur de " + args[i]};
  return args[++i];
}

std::uint64_t ParseUnsigned(const std::string& text, const std::string& option) {
  std::uint64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end)
    throw UsageError{option + " attend un entier positif, pas « " + ShownOutsideText(text) + " »"};
  return value;
}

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

// "7.4" or "7.0-8.5": tenths of the scale.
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
    if (!ok) throw UsageError{"--rating attend une cote (7.4) ou deux (7.0-8.5), pas « " + ShownOutsideText(text) + " »"};
    return whole * 10 + tenth;
  };
  const std::size_t dash = text.find('-');
  const int low = tenths(text.substr(0, dash));
  const int high = dash == std::string::npos ? low : tenths(text.substr(dash + 1));
  if (low < 10 || high < low) throw UsageError{"--rating : une cote de 1.0 au moins, la plus petite d'abord"};
  return {low, high};
}

FabricationCommand ParseFabricationCommand(const std::vector<std::string>& args, bool takesGrid) {
  FabricationCommand c;
  const bool generates = !takesGrid;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (generates && a == "--exact") {
      c.exact = true;
    } else if (generates && a == "--needs") {
      const std::string name = NextValue(args, i);
      c.needs = TechniqueByName(name);
      if (!c.needs) c.ladderNeeds = LadderTechnique(name);
      if (!c.needs && !c.ladderNeeds)
        throw UsageError{"--needs : technique inconnue « " + ShownOutsideText(name) + " » (" +
                         TechniqueNameList() + ", ou une technique de l'échelle avancée : " +
                         LadderTechniqueList() + ")"};
    } else if (generates && a == "--rating") {
      c.rating = ParseRating(NextValue(args, i));
    } else if (generates && a == "--min-level") {
      const std::uint64_t level = ParseUnsigned(NextValue(args, i), a);
      if (level < 3 || level > 6) throw UsageError{"--min-level : un niveau de 3 à 6"};
      c.minLevel = static_cast<int>(level);
    } else if (generates && a == "--symmetry") {
      const std::string name = NextValue(args, i);
      const std::optional<Symmetry> symmetry = SymmetryByName(name);
      if (!symmetry) throw UsageError{"--symmetry : central, mirror ou none, pas « " + name + " »"};
      c.symmetry = *symmetry;
    } else if (generates && (a == "--count" || a == "--jobs")) {
      const std::uint64_t n = ParseUnsigned(NextValue(args, i), a);
      if (n < 1 || n > 100000) throw UsageError{a + " : un nombre de 1 à 100000"};
      (a == "--count" ? c.count : c.jobs) = static_cast<int>(n);
    } else if (a == "--level") {
      const std::uint64_t level = ParseUnsigned(NextValue(args, i), a);
      if (level < 1 || level > 4) throw UsageError{"--level : un niveau de 1 à 4"};
      c.level = static_cast<int>(level);
    } else if (a == "--seed") {
      c.seed = ParseUnsigned(NextValue(args, i), a);
    } else if (a == "-o" || a == "--output") {
      c.output = NextValue(args, i);
      if (c.output.empty()) throw UsageError{"-o : il manque le nom du fichier"};
    } else if (a.size() > 1 && a[0] == '-' && a != "-") {
      throw UsageError{"option inconnue : " + ShownOutsideText(a)};
    } else if (takesGrid && c.grid.empty()) {
      c.grid = a;
    } else {
      throw UsageError{"argument en trop : " + ShownOutsideText(a)};
    }
  }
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
    std::string line;
    for (char g : givens) line += g ? g : '0';
    std::cout << line << '\n';
    return kExitOk;
  }
  std::string error;
  if (!WriteGridFile(output, givens, &error)) {
    std::cerr << "tavelo-cli : " << output << " : " << error << '\n';
    return kExitFailed;
  }
  return kExitOk;
}

// What the grids of a series must be, when it is more than the Fabrication tab's generator.
ExactTarget TargetOf(const FabricationCommand& c) {
  if (c.needs) return NeedsTarget(*c.needs);
  if (c.minLevel) return MinLevelTarget(c.minLevel);
  return LevelTarget(c.level, c.exact);
}

std::string GivensLine(const Program& p) {
  std::string line;
  for (const Cell& given : p.grand.ThirdGrid) line += given.value ? given.value : '0';
  return line;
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
  if (ec) {
    std::cerr << "tavelo-cli : " << output << " : " << ec.message() << '\n';
    return kExitFailed;
  }
  const int width = static_cast<int>(std::to_string(count).size());
  for (std::size_t k = 0; k < grids.size(); ++k) {
    std::string number = std::to_string(k + 1);
    number.insert(0, static_cast<std::size_t>(width) - number.size(), '0');
    const std::string path = (std::filesystem::path(output) / ("grille-" + number + ".tvl16")).string();
    GridSymbols cells{};
    for (int i = 0; i < kCells; ++i) cells[i] = grids[k][i] == '0' ? '\0' : grids[k][i];
    std::string error;
    if (!WriteGridFile(path, cells, &error)) {
      std::cerr << "tavelo-cli : " << path << " : " << error << '\n';
      return kExitFailed;
    }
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
  GridMaker make;
  if (c.ladderNeeds || c.rating) {
    LadderTarget target;
    target.needs = c.ladderNeeds;
    if (c.rating) std::tie(target.minRating, target.maxRating) = *c.rating;
    make = [target, symmetry = c.symmetry](std::uint64_t s, const std::atomic<bool>& stop) {
      return MakeLadderGrid(target, symmetry, s, stop);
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
      screen.onProcessEvents = [&] {
        if (stop) p.state.GeneratorStop = true;
      };
      OpenFabricationTab(p, level);
      GeneratorRandom random(s);
      AutoClick(p, random);
      if (stop) return std::nullopt;
      return GivensLine(p);
    };
  }
  const bool terminal = isatty(STDERR_FILENO) == 1;
  std::atomic<bool> stop{false};
  auto progress = [&](const SeriesProgress& now) {
    if (terminal) std::cerr << "\rgrilles : " << now.done << " / " << now.count << std::flush;
  };
  const std::vector<std::string> grids = MakeSeries(c.count, c.jobs, seed, make, stop, progress);
  if (terminal) std::cerr << '\n';
  if (c.count == 1 && !c.output.empty() && !grids.empty()) {
    GridSymbols cells{};
    for (int i = 0; i < kCells; ++i) cells[i] = grids[0][i] == '0' ? '\0' : grids[0][i];
    std::string error;
    if (!WriteGridFile(c.output, cells, &error)) {
      std::cerr << "tavelo-cli : " << c.output << " : " << error << '\n';
      return kExitFailed;
    }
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
