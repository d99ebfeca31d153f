// tavelo-cli-pdf: the pdf command of tavelo-cli, in a program of its own so that Qt's
// libraries are loaded only by the command that draws. tavelo-cli runs it for "tavelo-cli pdf".
//   tavelo-cli pdf [--per-page 1|2|4|6] [--solutions] [--title TEXTE] -o FICHIER GRILLE...

#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <cstdlib>
#include <iostream>

#include "Cli.h"
#include "app/print/PuzzlePage.h"
#include "files/FileHandlers.h"
#include "solver/Driver.h"

namespace tavelo::cli {
namespace {

struct PdfCommand {
  int perPage = 1;
  bool solutions = false;
  std::string title;
  std::string output;
  std::vector<std::string> grids;
};

PdfCommand ParsePdfCommand(const std::vector<std::string>& args) {
  PdfCommand c;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const auto value = [&] {
      if (i + 1 >= args.size()) throw UsageError{"il manque la valeur de " + a};
      return args[++i];
    };
    if (a == "--per-page") {
      const std::string v = value();
      if (v != "1" && v != "2" && v != "4" && v != "6")
        throw UsageError{"--per-page : 1, 2, 4 ou 6 grilles par page, pas « " + v + " »"};
      c.perPage = v[0] - '0';
    } else if (a == "--solutions") {
      c.solutions = true;
    } else if (a == "--title") {
      c.title = value();
    } else if (a == "-o" || a == "--output") {
      c.output = value();
    } else if (a.size() > 1 && a[0] == '-') {
      throw UsageError{"option inconnue : " + a};
    } else {
      c.grids.push_back(a);
    }
  }
  if (c.output.empty()) throw UsageError{"il manque le fichier PDF (-o FICHIER)"};
  if (c.grids.empty()) throw UsageError{"il manque les grilles (fichiers, grilles écrites ou -)"};
  return c;
}

std::string LevelName(int level) { return level >= 5 ? "4+" : std::to_string(level); }

int RunPdf(int argc, char** argv) {
  const PdfCommand c = ParsePdfCommand(std::vector<std::string>(argv + 1, argv + argc));
  std::vector<PrintPage> puzzles, solutions;
  int number = 0;
  for (const std::string& argument : c.grids)
    for (const GridSymbols& cells : ReadGridArguments(argument)) {
      ++number;
      Session info(true);
      LoadGrid(info.program, cells);
      InfoClick(info.program);
      PrintPage page;
      page.givens = cells;
      page.heading = "Grille " + std::to_string(number) + " — niveau " +
                     LevelName(info.program.state.DifficultyLevel);
      puzzles.push_back(page);
      if (!c.solutions) continue;
      Session solve(true);
      LoadGrid(solve.program, cells);
      GoClick(solve.program);
      page.values = CurrentGrid(solve.program);
      page.heading = "Solution de la grille " + std::to_string(number);
      solutions.push_back(page);
    }

  // Drawing needs no display: Qt's offscreen platform unless another is asked for.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  int qtArgc = 1;
  QGuiApplication app(qtArgc, argv);
  QPdfWriter writer(QString::fromStdString(c.output));
  print::SetUpA4(writer);
  writer.setTitle(QString::fromStdString(c.title.empty() ? "Grilles Tavelo" : c.title));
  writer.setCreator(QStringLiteral("Tavelo"));
  QPainter painter;
  if (!painter.begin(&writer)) {
    std::cerr << "tavelo-cli : " << c.output << " : impossible d'écrire le fichier PDF\n";
    return kExitFailed;
  }
  print::DrawPages(writer, painter, puzzles, c.perPage, c.title);
  if (!solutions.empty()) {
    writer.newPage();
    print::DrawPages(writer, painter, solutions, c.perPage, c.title.empty() ? "" : c.title + " — solutions");
  }
  painter.end();
  return kExitOk;
}

}  // namespace
}  // namespace tavelo::cli

int main(int argc, char** argv) {
  using namespace tavelo::cli;
  try {
    return RunPdf(argc, argv);
  } catch (const UsageError& e) {
    std::cerr << "tavelo-cli : " << e.message << '\n';
    return kExitUsage;
  }
}
