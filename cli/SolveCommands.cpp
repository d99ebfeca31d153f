// info, solve and steps: the solving tab, driven from the command line.

#include <iostream>

#include "Cli.h"
#include "files/OutsideInput.h"
#include "files/FileHandlers.h"
#include "solver/Driver.h"
#include "solver/StepDisplay.h"

namespace tavelo::cli {

namespace {

struct GridCommand {
  bool json = false;
  bool all = false;
  std::vector<std::string> grids;
};

GridCommand ParseGridCommand(const std::vector<std::string>& args, bool allowAll) {
  GridCommand c;
  for (const std::string& a : args) {
    if (a == "--json") {
      c.json = true;
    } else if (a == "--all" && allowAll) {
      c.all = true;
    } else if (a.size() > 1 && a[0] == '-' && a != "-") {
      throw UsageError{"option inconnue : " + ShownOutsideText(a)};
    } else {
      c.grids.push_back(a);
    }
  }
  if (c.grids.empty()) throw UsageError{"il manque la grille (fichier, ligne de 256 caractères ou -)"};
  if (c.grids.size() > 1 && !c.all) throw UsageError{"une seule grille à la fois (ou --all)"};
  return c;
}

// One run per grid: the grid alone as the window would run it, or every grid of every
// argument, one JSON object a line, numbered from 1 across the arguments.
int RunEach(const std::vector<std::string>& args, Outcome (*click)(Program&)) {
  const GridCommand c = ParseGridCommand(args, true);
  if (!c.all) {
    const GridArgument grid = ReadGameArgument(c.grids.front());
    Session session(c.json);
    LoadArgument(session.program, grid);
    const Outcome outcome = click(session.program);
    session.printResult(std::cout, outcome);
    return kExitOk;
  }
  int number = 0;
  for (const std::string& argument : c.grids)
    for (const GridArgument& grid : ReadGameArguments(argument)) {
      Session session(true);
      LoadArgument(session.program, grid);
      const Outcome outcome = click(session.program);
      std::cout << session.jsonResult(outcome, ++number) << '\n';
    }
  return kExitOk;
}

}  // namespace

int RunInfo(const std::vector<std::string>& args) { return RunEach(args, InfoClick); }

int RunSolve(const std::vector<std::string>& args) { return RunEach(args, GoClick); }

int RunSteps(const std::vector<std::string>& args) {
  const GridCommand c = ParseGridCommand(args, false);
  const GridArgument grid = ReadGameArgument(c.grids.front());
  Session session(c.json);
  Program& p = session.program;
  LoadArgument(p, grid);
  session.screen.setChecked(Ctl::Direct, false);
  session.screen.setChecked(Ctl::PaP, true);
  PaPClick(p);
  Button1Click(p);
  session.screen.onWait = [&p] { SuivantClick(p); };  // every step goes on at once
  const Outcome outcome = GoClick(p);
  session.printResult(std::cout, outcome);
  return kExitOk;
}

}  // namespace tavelo::cli
