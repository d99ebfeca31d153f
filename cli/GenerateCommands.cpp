// generate and adjust: the "Fabrication" tab's automatic generator and "Ajustage", driven from
// the command line. The puzzle goes to standard output (or a file); what the program says on
// the way (announcements, the closing report) goes to standard error.

#include <charconv>
#include <iostream>
#include <optional>

#include "Cli.h"
#include "files/FileHandlers.h"
#include "generator/Fabrication.h"
#include "generator/Generator.h"

namespace tavelo::cli {

namespace {

struct FabricationCommand {
  int level = 0;
  std::optional<std::uint64_t> seed;
  std::string output;
  std::string grid;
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
    throw UsageError{option + " attend un entier positif, pas « " + text + " »"};
  return value;
}

FabricationCommand ParseFabricationCommand(const std::vector<std::string>& args, bool takesGrid) {
  FabricationCommand c;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--level") {
      const std::uint64_t level = ParseUnsigned(NextValue(args, i), a);
      if (level < 1 || level > 4) throw UsageError{"--level : un niveau de 1 à 4"};
      c.level = static_cast<int>(level);
    } else if (a == "--seed") {
      c.seed = ParseUnsigned(NextValue(args, i), a);
    } else if (a == "-o" || a == "--output") {
      c.output = NextValue(args, i);
      if (c.output.empty()) throw UsageError{"-o : il manque le nom du fichier"};
    } else if (a.size() > 1 && a[0] == '-' && a != "-") {
      throw UsageError{"option inconnue : " + a};
    } else if (takesGrid && c.grid.empty()) {
      c.grid = a;
    } else {
      throw UsageError{"argument en trop : " + a};
    }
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

}  // namespace

int RunGenerate(const std::vector<std::string>& args) {
  const FabricationCommand c = ParseFabricationCommand(args, false);
  QuietSession session;
  Program& p = session.program;
  GeneratorRandom random = MakeRandom(c);
  OpenFabricationTab(p, c.level);
  AutoClick(p, random);
  return WritePuzzle(p, c.output);
}

int RunAdjust(const std::vector<std::string>& args) {
  const FabricationCommand c = ParseFabricationCommand(args, true);
  const GridSymbols cells = ReadGridArgument(c.grid);
  QuietSession session;
  Program& p = session.program;
  GeneratorRandom random = MakeRandom(c);
  LoadGrid(p, cells);
  OpenFabricationTab(p, c.level);
  AjustageClick(p, random);
  for (const std::string& m : session.screen.messages)
    if (m == kMsgCannotAdjust) return kExitFailed;  // nothing written: the grid is unchanged
  return WritePuzzle(p, c.output);
}

}  // namespace tavelo::cli
