// tavelo-cli-pdf: the pdf command of tavelo-cli, in a program of its own so that Qt's
// libraries are loaded only by the command that draws. tavelo-cli runs it for "tavelo-cli pdf".
//   tavelo-cli pdf [--per-page 1|2|4|6] [--solutions] [--title TEXTE] -o FICHIER GRILLE...

#include <QGuiApplication>
#include <QIODevice>
#include <QPainter>
#include <QPdfWriter>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

#include "Cli.h"
#include "Options.h"
#include "app/print/PuzzlePage.h"
#include "files/FileHandlers.h"
#include "files/ReplaceFile.h"
#include "files/SystemError.h"
#include "board/SolveHandlers.h"

namespace tavelo::cli {
namespace {

const CommandLine kPdfLine{
    "pdf", "[--per-page 1|2|4|6] [--solutions] [--title TEXTE] -o FICHIER GRILLE...",
    "Un cahier A4 des grilles (toutes celles de chaque GRILLE), chacune avec son numéro et le\n"
    "niveau que lui donne \"Info grille\". Le fichier n'est remplacé qu'une fois le cahier\n"
    "entier écrit : en cas d'échec, l'ancien reste tel quel.",
    {{"per-page", 0, "N", "1, 2, 4 ou 6 grilles par page (1 par défaut)"},
     {"solutions", 0, "", "leurs solutions sur les dernières pages"},
     {"title", 0, "TEXTE", "le titre, en haut de chaque page"},
     {"output", 'o', "FICHIER", "le fichier PDF"}}};

struct PdfCommand {
  int perPage = 1;
  bool solutions = false;
  std::string title;
  std::string output;
  std::vector<std::string> grids;
};

PdfCommand ParsePdfCommand(const std::vector<std::string>& args) {
  const Arguments a = Parse(kPdfLine, args);
  PdfCommand c;
  if (a.has("per-page"))
    c.perPage = "1246"[ChoiceValue(a, "per-page", {"1", "2", "4", "6"}, "1, 2, 4 ou 6 grilles par page")] - '0';
  c.solutions = a.has("solutions");
  c.title = a.value("title").value_or("");
  c.output = a.value("output").value_or("");
  c.grids = a.operands();
  if (c.output.empty()) throw UsageError{"il manque le fichier PDF (-o FICHIER)"};
  if (c.grids.empty()) throw UsageError{"il manque les grilles (fichiers, grilles écrites ou -)"};
  return c;
}

// The temporary file of the booklet, written as Qt's PDF writer goes: the first failed write
// is kept (its errno) and every later one refused, so that the booklet is never put in place.
class DescriptorDevice : public QIODevice {
 public:
  explicit DescriptorDevice(int fd) : fd_(fd) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
  int error() const { return error_; }

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* data, qint64 size) override {
    if (error_) return -1;
    qint64 written = 0;
    while (written < size) {
      const ssize_t n = ::write(fd_, data + written, static_cast<std::size_t>(size - written));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        error_ = n < 0 ? errno : EIO;
        return -1;
      }
      written += n;
    }
    return written;
  }

 private:
  int fd_;
  int error_ = 0;
};

// The solutions wait in an unnamed temporary file (givens and solution, 512 bytes a grid) until the puzzles' pages
// are drawn: a booklet of any length keeps only one page of grids in memory.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// Qt's own diagnostics ("QStandardPaths: XDG_RUNTIME_DIR not set"…) are no business of the
// user's: the tool says in French what went wrong.
void QuietQt(QtMsgType, const QMessageLogContext&, const QString&) {}

int RunPdf(int argc, char** argv) {
  const PdfCommand c = ParsePdfCommand(std::vector<std::string>(argv + 1, argv + argc));

  // Past a file size limit a write fails with EFBIG instead of killing the program, which can
  // then say so and leave the old booklet in place.
  std::signal(SIGXFSZ, SIG_IGN);
  qInstallMessageHandler(QuietQt);
  // Drawing needs no display: Qt's offscreen platform unless another is asked for.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  int qtArgc = 1;
  QGuiApplication app(qtArgc, argv);

  // A booklet is an ordinary document: readable as the user's umask allows.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ReplacingFile file;
  std::string error;
  if (!file.open(c.output, 0666 & ~mask, ModePolicy::KeepExisting, &error))
    return WriteFailed(c.output, error);
  std::unique_ptr<std::FILE, FileCloser> solutions;
  if (c.solutions) {
    solutions.reset(std::tmpfile());
    if (!solutions) return WriteFailed(c.output, "pas de fichier temporaire pour les solutions");
  }
  DescriptorDevice device(file.descriptor());
  QPdfWriter writer(&device);
  print::SetUpA4(writer);
  writer.setTitle(QString::fromStdString(c.title.empty() ? "Grilles Tavelo" : c.title));
  writer.setCreator(QStringLiteral("Tavelo"));
  QPainter painter;
  if (!painter.begin(&writer)) return WriteFailed(c.output, "impossible d'écrire le fichier PDF");

  // A page at a time: a full page is drawn and forgotten.
  std::vector<PrintPage> page;
  bool firstPage = true;
  auto flush = [&](const std::string& title) {
    if (page.empty()) return;
    if (!firstPage) writer.newPage();
    firstPage = false;
    print::DrawPages(writer, painter, page, c.perPage, title);
    page.clear();
  };
  int number = 0;
  bool spooled = true;
  for (const std::string& argument : c.grids)
    ForEachGameArgument(argument, [&](const GridArgument& grid) {
      ++number;
      const Outcome info = Grade(std::string_view(grid.cells.data(), grid.cells.size()));
      PrintPage puzzle;
      puzzle.givens = grid.cells;
      puzzle.heading = "Grille " + std::to_string(number) + " — niveau " + LevelText(info.level);
      page.push_back(puzzle);
      if (static_cast<int>(page.size()) == c.perPage) flush(c.title);
      if (!solutions || !spooled) return;
      Session solve(true);
      LoadGrid(solve.program, grid.cells);
      SolveToEnd(solve.program);
      const GridSymbols values = CurrentGrid(solve.program);
      spooled = std::fwrite(grid.cells.data(), grid.cells.size(), 1, solutions.get()) == 1 &&
                std::fwrite(values.data(), values.size(), 1, solutions.get()) == 1;
    });
  if (!spooled) return WriteFailed(c.output, "les solutions n'ont pas pu être gardées");
  flush(c.title);
  if (solutions) {
    const std::string title = c.title.empty() ? "" : c.title + " — solutions";
    std::rewind(solutions.get());
    for (int n = 1; n <= number; ++n) {
      PrintPage solution;
      if (std::fread(solution.givens.data(), solution.givens.size(), 1, solutions.get()) != 1 ||
          std::fread(solution.values.data(), solution.values.size(), 1, solutions.get()) != 1)
        return WriteFailed(c.output, "les solutions n'ont pas pu être relues");
      solution.heading = "Solution de la grille " + std::to_string(n);
      page.push_back(solution);
      if (static_cast<int>(page.size()) == c.perPage) flush(title);
    }
    flush(title);
  }
  painter.end();
  if (!file.commit(device.error(), &error)) return WriteFailed(c.output, error);
  return kExitOk;
}

}  // namespace
}  // namespace tavelo::cli

int main(int argc, char** argv) {
  using namespace tavelo::cli;
  return RunGuarded([&] { return RunPdf(argc, argv); });
}
