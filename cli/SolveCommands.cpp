// info, solve and steps: the solving tab, driven from the command line.

#include <iostream>

#include "Cli.h"
#include "files/FileHandlers.h"
#include "solver/Driver.h"
#include "solver/StepDisplay.h"

namespace tavelo::cli {

namespace {

struct GridCommand {
  bool json = false;
  std::string grid;
};

GridCommand ParseGridCommand(const std::vector<std::string>& args) {
  GridCommand c;
  for (const std::string& a : args) {
    if (a == "--json") {
      c.json = true;
    } else if (a.size() > 1 && a[0] == '-' && a != "-") {
      throw UsageError{"option inconnue : " + a};
    } else if (c.grid.empty()) {
      c.grid = a;
    } else {
      throw UsageError{"une seule grille à la fois"};
    }
  }
  if (c.grid.empty()) throw UsageError{"il manque la grille (fichier, ligne de 256 caractères ou -)"};
  return c;
}

}  // namespace

int RunInfo(const std::vector<std::string>& args) {
  const GridCommand c = ParseGridCommand(args);
  const GridArgument grid = ReadGameArgument(c.grid);
  Session session(c.json);
  LoadArgument(session.program, grid);
  InfoClick(session.program);
  session.printResult(std::cout);
  return kExitOk;
}

int RunSolve(const std::vector<std::string>& args) {
  const GridCommand c = ParseGridCommand(args);
  const GridArgument grid = ReadGameArgument(c.grid);
  Session session(c.json);
  LoadArgument(session.program, grid);
  GoClick(session.program);
  session.printResult(std::cout);
  return kExitOk;
}

int RunSteps(const std::vector<std::string>& args) {
  const GridCommand c = ParseGridCommand(args);
  const GridArgument grid = ReadGameArgument(c.grid);
  Session session(c.json);
  Program& p = session.program;
  LoadArgument(p, grid);
  session.screen.setChecked(Ctl::Direct, false);
  session.screen.setChecked(Ctl::PaP, true);
  PaPClick(p);
  Button1Click(p);
  session.screen.onWait = [&p] { SuivantClick(p); };  // every step goes on at once
  GoClick(p);
  session.printResult(std::cout);
  return kExitOk;
}

}  // namespace tavelo::cli
