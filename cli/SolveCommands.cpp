// info, solve and steps: the solving tab, driven from the command line.

#include <iostream>

#include "Cli.h"
#include "Options.h"
#include "files/FileHandlers.h"
#include "board/SolveHandlers.h"
#include "board/SolveRun.h"
#include "board/StepHandlers.h"

namespace tavelo::cli {

namespace {

const Option kJson{"json", 0, "",
                   "un objet JSON (log, messages, grid, level, techniques, guess) au lieu\ndu texte"};
// Only info and solve list this option, so steps refuses --all as an unknown option before any
// grid is read.
const Option kAll{"all", 0, "",
                  "toutes les grilles de chaque GRILLE (collections comprises), un objet\n"
                  "JSON par ligne, numéroté (\"number\") à travers les arguments"};

const CommandLine kInfoLine{
    "info", "[--json] GRILLE\n--all GRILLE...",
    "Les techniques dont la grille a besoin et son niveau, comme \"Info grille\" ; la grille\n"
    "reste avec ses seuls chiffres donnés.",
    {kJson, kAll}};
const CommandLine kSolveLine{"solve", "[--json] GRILLE\n--all GRILLE...",
                             "La grille résolue directement, comme \"Résoudre\".", {kJson, kAll}};
const CommandLine kStepsLine{
    "steps", "[--json] GRILLE",
    "La grille résolue pas à pas : chaque déduction écrite dans le journal, comme le mode pas à\n"
    "pas de \"Résoudre\", sans attendre \"Suite\".",
    {kJson}};

struct GridCommand {
  bool json = false;
  bool all = false;
  std::vector<std::string> grids;
};

GridCommand ParseGridCommand(const CommandLine& line, const std::vector<std::string>& args) {
  const Arguments a = Parse(line, args);
  GridCommand c;
  c.json = a.has("json");
  c.all = a.has("all");
  c.grids = a.operands();
  // This is checked first, so every later grids.front() has a grid to read.
  if (c.grids.empty()) throw UsageError{"il manque la grille (fichier, ligne de 256 caractères ou -)"};
  // Only one grid is read unless --all is given: "info a b" is refused, while "info --all a b"
  // runs both.
  if (c.grids.size() > 1 && !c.all) throw UsageError{"une seule grille à la fois (ou --all)"};
  return c;
}

// One run per grid: the grid alone as the window would run it, or every grid of every
// argument, one JSON object a line, numbered from 1 across the arguments.
int RunEach(const CommandLine& line, const std::vector<std::string>& args,
            Outcome (*click)(Program&)) {
  const GridCommand c = ParseGridCommand(line, args);
  // Without --all the one result is printed as text or as a single JSON object, as --json asks.
  if (!c.all) {
    const GridArgument grid = ReadGameArgument(c.grids.front());
    Session session(c.json);
    LoadArgument(session.program, grid);
    const Outcome outcome = click(session.program);
    session.printResult(std::cout, outcome);
    return kExitOk;
  }
  // This counts grids, not arguments: two files of three grids each give numbers 1 to 6.
  int number = 0;
  for (const std::string& argument : c.grids)
    ForEachGameArgument(argument, [&](const GridArgument& grid) {
      // Each grid gets a fresh Session, in JSON mode whatever --json says, since --all prints only
      // JSON lines.
      Session session(true);
      LoadArgument(session.program, grid);
      const Outcome outcome = click(session.program);
      // The pre-increment makes the first object's number 1.
      std::cout << session.jsonResult(outcome, ++number) << '\n';
    });
  return kExitOk;
}

}  // namespace

int RunInfo(const std::vector<std::string>& args) { return RunEach(kInfoLine, args, InfoNow); }

int RunSolve(const std::vector<std::string>& args) { return RunEach(kSolveLine, args, SolveToEnd); }

int RunSteps(const std::vector<std::string>& args) {
  const GridCommand c = ParseGridCommand(kStepsLine, args);
  const GridArgument grid = ReadGameArgument(c.grids.front());
  Session session(c.json);
  Program& p = session.program;
  LoadArgument(p, grid);
  // Step mode is set on the screen before any click (Direct off, PaP on), then PaP's click and
  // Button1's follow, the order a user of the window would take.
  session.screen.setChecked(Ctl::Direct, false);
  session.screen.setChecked(Ctl::PaP, true);
  PaPClick(p);
  Button1Click(p);
  // Every step goes on at once, as if "Suite" were pressed at each.
  Outcome outcome = GoClick(p);
  // Each pause is followed at once; outcome keeps only the last run's result, or GoClick's when no
  // pause comes.
  while (SolveWaiting(p)) {
    SuivantClick(p);
    outcome = GoOnWithSolve(p);
  }
  session.printResult(std::cout, outcome);
  return kExitOk;
}

}  // namespace tavelo::cli
