// count, check and hint: the exact solution count, the check of a player's grid against the
// solution, and the next deduction from a position.

#include <algorithm>
#include <atomic>
#include <charconv>
#include <iostream>
#include <string>

#include "Cli.h"
#include "Options.h"
#include "files/GameFile.h"
#include "generator/Workers.h"
#include "model/GridOperations.h"
#include "solver/ExactSolver.h"
#include "solver/Hint.h"

namespace tavelo::cli {

namespace {

const Option kJsonOption{"json", 0, "", "un objet JSON au lieu du texte"};
const Option kPuzzleOption{"puzzle", 0, "DEPART",
                           "la grille de départ : ses chiffres sont les donnés, les autres\n"
                           "chiffres de GRILLE sont ceux du joueur"};

// count's options, in one table so that new ones are one line each.
const CommandLine kCountLine{
    "count", "[--json] GRILLE\n--all [--jobs J] GRILLE...",
    "Le nombre de solutions de la grille : 0, 1 ou 2+ (avec --json, et la première).",
    {kJsonOption,
     {"all", 0, "",
      "toutes les grilles de chaque GRILLE, un objet JSON par ligne :\n"
      "{\"number\":1,\"solutions\":\"1\",\"first\":\"…\"}"},
     {"jobs", 0, "J", "avec --all, sur J fils d'exécution (1 à 256), dans l'ordre des grilles"}}};
const CommandLine kCheckLine{
    "check", "[--json] GRILLE --puzzle DEPART",
    "Les cases de GRILLE qui contredisent la solution de DEPART ou l'un de ses chiffres donnés\n"
    "(une partie enregistrée donne elle-même ses chiffres donnés), puis leur nombre.",
    {kJsonOption, kPuzzleOption}};
const CommandLine kHintLine{
    "hint", "[--json] GRILLE [--puzzle DEPART]",
    "La prochaine déduction qui vaut un indice depuis la position de GRILLE (ses chiffres et,\n"
    "pour une partie enregistrée, les candidats qu'elle montre) : les cases évidentes faites\n"
    "d'abord (élimination simple, candidats isolés), puis technique, unité, cases, phrase du\n"
    "pas à pas et changement.",
    {kJsonOption, kPuzzleOption}};

struct GridOptions {
  bool json = false;
  bool all = false;  // --all: every grid of every argument
  std::string grid;
  std::vector<std::string> more;  // the arguments after the first, with --all
  std::string puzzle;  // --puzzle
  int jobs = 1;        // --jobs, with --all
};

GridOptions ParseGridOptions(const CommandLine& line, const std::vector<std::string>& args) {
  const Arguments parsed = Parse(line, args);
  GridOptions a;
  a.json = parsed.has("json");
  a.all = parsed.has("all");
  a.puzzle = parsed.value("puzzle").value_or("");
  if (parsed.has("puzzle") && a.puzzle.empty()) throw UsageError{"--puzzle demande une grille"};
  const std::vector<std::string>& operands = parsed.operands();
  if (operands.empty()) throw UsageError{"il manque la grille (fichier, ligne de 256 caractères ou -)"};
  a.grid = operands.front();
  a.more.assign(operands.begin() + 1, operands.end());
  if (!a.more.empty() && !a.all)
    throw UsageError{line.name == "count" ? "une seule grille à la fois (ou --all)"
                                          : "une seule grille à la fois"};
  if (parsed.has("jobs")) {
    if (!a.all) throw UsageError{"--jobs va avec --all"};
    a.jobs = JobsValue(parsed);
  }
  return a;
}


// The position in a grid argument: a game's file gives its givens, the player's symbols and the
// small print its board showed; any other grid gives its symbols, all of them givens unless
// `puzzle` names the givens.
struct ReadPosition {
  std::string givens, values;
  std::array<std::uint32_t, kCells> shown{};  // as PlayerPosition::shown
};
ReadPosition ReadPositionArguments(const std::string& grid, const std::string& puzzle) {
  const GridArgument read = ReadGameArgument(grid);
  ReadPosition r;
  r.values = CellsLine(read.game ? read.game->values() : read.cells);
  if (!puzzle.empty()) r.givens = CellsLine(ReadGridArgument(puzzle));
  else if (read.game) r.givens = CellsLine(read.game->givens);
  if (read.game)
    for (int i = 0; i < kCells; ++i) {
      const std::string& small = read.game->marks[i].empty() ? read.game->candidates[i] : read.game->marks[i];
      for (char c : small) r.shown[i] |= SymbolBit(UpperSymbol(c));
    }
  return r;
}

std::string CellName(int cell) {
  return "C" + std::to_string(cell % 16 + 1) + " L" + std::to_string(cell / 16 + 1);
}

// The count, and with several solutions the first in the counter's fixed order, the one this
// command always showed, when that order reaches one within a bound: past it (the order can
// wander for minutes in a part of the grid without solutions) the first the count found.
ExactResult Count(const std::string& grid) {
  constexpr std::uint64_t kOrderedBudget = 20000;  // guesses: some 50 ms
  ExactResult r = CountSolutions(grid);
  if (r.count >= 2)
    if (const ExactResult ordered = CountInFixedOrder(grid, 1, {}, kOrderedBudget); ordered.count == 1)
      r.first = ordered.first;
  return r;
}

std::string CountText(int count) { return count >= 2 ? "2+" : std::to_string(count); }

std::string CellList(const std::vector<int>& cells, bool json) {
  std::string out;
  for (int c : cells) {
    if (!out.empty()) out += json ? "," : ", ";
    out += json ? JsonString(CellName(c)) : CellName(c);
  }
  return out;
}

std::string Changes(const std::vector<std::pair<int, char>>& changes, bool json) {
  std::string out;
  for (const auto& [cell, symbol] : changes) {
    if (!out.empty()) out += json ? "," : ", ";
    if (json)
      out += "{\"cell\":" + JsonString(CellName(cell)) + ",\"symbol\":" +
             JsonString(std::string(1, symbol)) + "}";
    else
      out += std::string(1, symbol) + " en " + CellName(cell);
  }
  return out;
}

// Grids are counted a batch at a time, so that a long collection never stays whole in memory.
constexpr std::size_t kCountBatch = 4096;

// Counts the grids of a batch on `jobs` threads and prints them in their order, numbered on from
// `number`; the batch is emptied.
void CountBatch(std::vector<std::string>& grids, int jobs, int& number) {
  std::vector<ExactResult> results(grids.size());
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t k; (k = next.fetch_add(1)) < grids.size();) results[k] = Count(grids[k]);
  };
  {
    // This thread counts too; the threads the system refuses are done without.
    const int asked = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(jobs), grids.size()));
    Workers workers(asked - 1, work);
    SayFewerThreads(workers.started() + 1, asked, "les grilles se comptent avec, dans le même ordre");
    work();
  }
  for (const ExactResult& r : results)
    std::cout << "{\"number\":" << ++number << ",\"solutions\":" << JsonString(CountText(r.count))
              << ",\"first\":" << JsonString(r.first) << "}\n";
  grids.clear();
}

}  // namespace

int RunCount(const std::vector<std::string>& args) {
  const GridOptions a = ParseGridOptions(kCountLine, args);
  if (a.all) {
    // A collection in one process: one JSON object a line, numbered from 1 across the arguments,
    // in the collection's order whatever thread counted which grid.
    std::vector<std::string> arguments{a.grid};
    arguments.insert(arguments.end(), a.more.begin(), a.more.end());
    std::vector<std::string> grids;
    int number = 0;
    for (const std::string& argument : arguments)
      ForEachGameArgument(argument, [&](const GridArgument& grid) {
        grids.push_back(CellsLine(grid.cells));
        if (grids.size() == kCountBatch) CountBatch(grids, a.jobs, number);
      });
    CountBatch(grids, a.jobs, number);
    return kExitOk;
  }
  const ExactResult r = Count(CellsLine(ReadGridArgument(a.grid)));
  if (a.json)
    std::cout << "{\"solutions\":" << JsonString(CountText(r.count))
              << ",\"first\":" << JsonString(r.first) << "}\n";
  else
    std::cout << CountText(r.count) << '\n';
  return kExitOk;
}

int RunCheck(const std::vector<std::string>& args) {
  const GridOptions a = ParseGridOptions(kCheckLine, args);
  const ReadPosition position = ReadPositionArguments(a.grid, a.puzzle);
  if (position.givens.empty())
    throw UsageError{"check demande --puzzle GRILLE (la grille de départ), sauf pour une partie"};
  const std::string& grid = position.values;
  const std::string& puzzle = position.givens;
  const ExactResult r = CountSolutions(puzzle);
  if (r.count != 1) {
    std::cerr << (r.count == 0 ? "La grille de départ n'a pas de solution.\n"
                               : "La grille de départ a plusieurs solutions.\n");
    return kExitFailed;
  }
  const std::vector<int> wrong = WrongCells(puzzle, grid, r.first);
  const std::string summary = wrong.empty() ? "Aucune erreur pour l'instant."
                              : wrong.size() == 1 ? "1 case fausse"
                                                  : std::to_string(wrong.size()) + " cases fausses";
  if (a.json) {
    std::cout << "{\"wrong\":[" << CellList(wrong, true) << "],\"message\":" << JsonString(summary)
              << "}\n";
  } else {
    for (int c : wrong)
      std::cout << CellName(c) << " : " << grid[c] << " au lieu de " << r.first[c] << '\n';
    std::cout << summary << '\n';
  }
  return kExitOk;
}

int RunHint(const std::vector<std::string>& args) {
  const GridOptions a = ParseGridOptions(kHintLine, args);
  const ReadPosition read = ReadPositionArguments(a.grid, a.puzzle);
  PlayerPosition position;
  position.entries = read.values;
  position.shown = read.shown;
  // Without the puzzle, every symbol of the grid counts as a given.
  position.givens = read.givens.empty() ? read.values : read.givens;
  // A puzzle without a solution gets the answer count and check give, whatever deduction its
  // symbols would still allow.
  const ExactResult exact = CountSolutions(position.givens);
  Hint h;
  if (exact.count == 0) h.kind = Hint::Kind::Unsolvable;
  else h = FindPlayerHint(position, exact.count == 1 ? exact.first : std::string(), exact.count == 1);
  std::string kind, message;
  switch (h.kind) {
    case Hint::Kind::Step: kind = "step"; break;
    case Hint::Kind::Wrong: kind = "wrong", message = kHintWrong; break;
    case Hint::Kind::WrongMarks: kind = "wrong-marks", message = WrongMarksText(h); break;
    case Hint::Kind::AgainstGiven:
      kind = "wrong", message = AgainstGivenText(h, position.givens, position.entries);
      break;
    case Hint::Kind::Stuck: kind = "stuck", message = kHintStuck; break;
    case Hint::Kind::Solved: kind = "solved", message = kHintSolved; break;
    case Hint::Kind::Unsolvable: kind = "unsolvable", message = kHintUnsolvable; break;
  }
  const std::string unit = UnitName(h.unitKind, h.unit);
  const std::string folded = FoldedText(h);
  if (a.json) {
    std::cout << "{\"kind\":" << JsonString(kind);
    if (h.kind == Hint::Kind::Step) {
      std::cout << ",\"technique\":" << JsonString(h.techniqueName) << ",\"unit\":"
                << (h.hasUnit ? JsonString(unit) : std::string("null"));
      if (!h.hasUnit) std::cout << ",\"look\":" << JsonString(h.lookAt);
      std::cout << ",\"causes\":[" << CellList(h.causes, true)
                << "],\"targets\":[" << CellList(h.targets, true) << "],\"sentence\":"
                << JsonString(h.line) << ",\"placed\":[" << Changes(h.placed, true)
                << "],\"removed\":[" << Changes(h.removals, true) << "],\"folded\":{\"placed\":["
                << Changes(h.foldedPlaced, true) << "],\"removed\":["
                << Changes(h.foldedRemovals, true) << "]}";
    } else {
      std::cout << ",\"message\":" << JsonString(message);
      if (h.kind == Hint::Kind::AgainstGiven) std::cout << ",\"cells\":[" << CellList(h.cells, true) << "]";
    }
    std::cout << "}\n";
    return kExitOk;
  }
  if (h.kind != Hint::Kind::Step) {
    std::cout << message << '\n';
    return kExitOk;
  }
  if (!folded.empty()) {
    std::cout << "D'abord : " << folded << '\n';
    if (!h.foldedPlaced.empty()) std::cout << "Placé d'abord : " << Changes(h.foldedPlaced, false) << '\n';
    if (!h.foldedRemovals.empty())
      std::cout << "Candidats retirés d'abord : " << Changes(h.foldedRemovals, false) << '\n';
  }
  std::cout << "Technique : " << h.techniqueName << '\n';
  if (h.hasUnit) std::cout << "Unité : " << unit << '\n';
  else std::cout << "Regardez : " << h.lookAt << '\n';
  std::vector<int> cells = h.causes;
  cells.insert(cells.end(), h.targets.begin(), h.targets.end());
  std::cout << "Cases : " << CellList(cells, false) << '\n' << h.line << '\n';
  if (!h.placed.empty()) std::cout << "Placé : " << Changes(h.placed, false) << '\n';
  if (!h.removals.empty()) std::cout << "Candidats retirés : " << Changes(h.removals, false) << '\n';
  return kExitOk;
}

}  // namespace tavelo::cli
