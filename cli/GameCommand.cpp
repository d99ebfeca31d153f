// game: what a game's file keeps, for scripts and tests.

#include <iostream>

#include "Cli.h"
#include "Options.h"

namespace tavelo::cli {

namespace {


const CommandLine kGameLine{
    "game", "[--json] GRILLE",
    "La partie qu'un fichier enregistré garde : chiffres donnés, chiffres du joueur, candidats\n"
    "au crayon, mode et chrono ; une grille sans partie est une partie neuve.",
    {{"json", 0, "", "un objet JSON au lieu du texte"}}};

}  // namespace

int RunGame(const std::vector<std::string>& args) {
  const Arguments a = Parse(kGameLine, args);
  const bool json = a.has("json");
  if (a.operands().empty())
    throw UsageError{"il manque la grille (fichier, ligne de 256 caractères ou -)"};
  if (a.operands().size() > 1) throw UsageError{"une seule grille à la fois"};
  const std::string& argument = a.operands().front();
  // Throws UsageError when the argument is no grid or holds several grids.
  const GridArgument grid = ReadGameArgument(argument);
  // A grid without a game is a new puzzle: every symbol a given, the clock stopped.
  Game game;
  // Set before the copy below, so it stays only when there is no sound game section, a damaged
  // section included.
  game.givens = grid.cells;
  if (grid.game) game = *grid.game;
  // "ok" for a sound section, "abimee" for a damaged one, "absente" when the file has none.
  const char* section = grid.game ? "ok" : grid.damagedSection ? "abimee" : "absente";

  if (!json) {
    std::cout << "section " << section << "\ndonnees " << CellsLine(game.givens) << "\njoueur "
              << CellsLine(game.played) << '\n';
    // Cells are numbered from 1 for the reader: index 0 prints as 1. Cells without marks are
    // skipped.
    for (int i = 0; i < kCells; ++i)
      if (!game.marks[i].empty()) std::cout << "crayon " << i + 1 << ' ' << game.marks[i] << '\n';
    for (int i = 0; i < kCells; ++i)
      if (!game.candidates[i].empty())
        std::cout << "candidats " << i + 1 << ' ' << game.candidates[i] << '\n';
    // choix as its number, candidat as 1 or 0.
    std::cout << "mode " << game.choix << ' ' << (game.candidat ? 1 : 0) << "\nchrono "
              << game.clockSeconds << ' ' << ClockWord(game.clock) << '\n';
    return kExitOk;
  }
  std::string marks = "{";
  for (int i = 0; i < kCells; ++i) {
    if (game.marks[i].empty()) continue;
    // More than the opening brace means an entry is already there and needs a comma before the
    // next.
    if (marks.size() > 1) marks += ',';
    marks += JsonString(std::to_string(i + 1)) + ":" + JsonString(game.marks[i]);
  }
  marks += "}";
  // The logic's small print, only when a board saved some (older files never hold any).
  std::string candidates;
  for (int i = 0; i < kCells; ++i) {
    if (game.candidates[i].empty()) continue;
    // Opens the "candidates" key only on the first cell that has any, so the key is absent when
    // every cell is empty.
    candidates += candidates.empty() ? ",\"candidates\":{" : ",";
    candidates += JsonString(std::to_string(i + 1)) + ":" + JsonString(game.candidates[i]);
  }
  // Added after the marks object is closed, so "candidates" becomes a key of the outer object,
  // just after "marks".
  if (!candidates.empty()) marks += candidates + "}";
  std::cout << "{\"section\":" << JsonString(section) << ",\"givens\":" << JsonString(CellsLine(game.givens))
            << ",\"player\":" << JsonString(CellsLine(game.played)) << ",\"marks\":" << marks
            << ",\"choix\":" << game.choix << ",\"candidat\":" << (game.candidat ? "true" : "false")
            << ",\"clock\":{\"seconds\":" << game.clockSeconds << ",\"state\":"
            << JsonString(ClockWord(game.clock)) << "}}\n";
  return kExitOk;
}

}  // namespace tavelo::cli
