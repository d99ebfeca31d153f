// tavelo-cli pdf: booklets checked with poppler's tools (pdfinfo, pdftotext, pdffonts, pdftoppm).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include <unistd.h>

#include "tests/support/RunCommand.h"
#include "tests/support/TestProgram.h"

namespace tavelo {
namespace {

namespace fs = std::filesystem;
using testing::RunCommand;

class Pdf : public ::testing::Test {
 protected:
  void SetUp() override {
    if (RunCommand("command -v pdfinfo pdftotext pdffonts pdftoppm >/dev/null 2>&1").status != 0)
      GTEST_SKIP() << "poppler-utils is missing";
    dir_ = fs::temp_directory_path() / ("tavelo-pdf-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    grids_ = testing::OwnGrids("own-givens140.txt");
    grids_.resize(5);
    std::ofstream(file("grilles.txt")) << grids_[0] + "\n" + grids_[1] + "\n" + grids_[2] + "\n" +
                                              grids_[3] + "\n";
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string file(const std::string& name) const { return (dir_ / name).string(); }
  // Four grids from a file, the fifth written on the command line.
  testing::CommandRun Make(const std::string& options, const std::string& out) {
    return RunCommand(std::string(TAVELO_CLI) + " pdf " + options + " -o " + out + " " +
                      file("grilles.txt") + " " + grids_[4] + " 2>&1");
  }
  static int Pages(const std::string& pdf) {
    const std::string info = RunCommand("pdfinfo " + pdf).out;
    std::smatch m;
    return std::regex_search(info, m, std::regex("Pages: +([0-9]+)")) ? std::stoi(m[1]) : -1;
  }

  fs::path dir_;
  std::vector<std::string> grids_;
};

TEST_F(Pdf, PagesFollowGridsPerPageAndSolutionsComeLast) {
  const std::pair<std::string, int> cases[] = {
      {"--per-page 1", 5}, {"--per-page 2", 3}, {"--per-page 4", 2}, {"--per-page 6", 1},
      {"", 5}, {"--per-page 4 --solutions", 4}, {"--per-page 6 --solutions --title Cahier", 2},
  };
  for (const auto& [options, pages] : cases) {
    const std::string out = file("c.pdf");
    const auto r = Make(options, out);
    ASSERT_EQ(r.status, 0) << options << "\n" << r.out;
    EXPECT_EQ(Pages(out), pages) << options;
  }
  // Every font embedded: the column "emb" of pdffonts, fifth from the end.
  std::istringstream fonts(RunCommand("pdffonts " + file("c.pdf")).out);
  int count = 0;
  std::string line;
  std::getline(fonts, line);
  std::getline(fonts, line);
  while (std::getline(fonts, line)) {
    std::vector<std::string> tokens;
    std::istringstream words(line);
    for (std::string w; words >> w;) tokens.push_back(w);
    ASSERT_GE(tokens.size(), 5u) << line;
    EXPECT_EQ(tokens[tokens.size() - 5], "yes") << line;
    ++count;
  }
  EXPECT_GT(count, 0);
  EXPECT_EQ(RunCommand("pdftoppm -r 20 -png -f 1 -l 1 " + file("c.pdf") + " " + file("page")).status, 0);
  EXPECT_TRUE(fs::exists(file("page-1.png")));
}

TEST_F(Pdf, TheTextHoldsEveryGivenInOrderWithNumberLevelAndSolutions) {
  const std::string out = file("g.pdf");
  ASSERT_EQ(Make("--per-page 1 --solutions --title Essai", out).status, 0);
  ASSERT_EQ(Pages(out), 10);
  for (int page = 1; page <= 10; ++page) {
    const std::string text = RunCommand("pdftotext -layout -f " + std::to_string(page) + " -l " +
                                        std::to_string(page) + " " + out + " -").out;
    const bool solution = page > 5;
    const int n = solution ? page - 5 : page;
    const std::string heading =
        solution ? "Solution de la grille " + std::to_string(n) : "Grille " + std::to_string(n) + " — niveau ";
    ASSERT_NE(text.find(heading), std::string::npos) << page << "\n" << text;
    EXPECT_NE(text.find("Essai"), std::string::npos);
    // Every symbol of the board, in reading order, once the heading and title lines are set apart.
    std::string symbols;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
      if (line.find("rille") != std::string::npos || line.find("Essai") != std::string::npos) continue;
      for (char c : line)
        if ((c >= '1' && c <= '9') || (c >= 'A' && c <= 'G')) symbols += c;
    }
    std::string expected;
    for (char c : grids_[n - 1])
      if (c != '0') expected += c;
    if (solution) {
      EXPECT_EQ(symbols.size(), 256u) << page;
    } else {
      EXPECT_EQ(symbols, expected) << "page " << page << "\n" << text;
    }
  }
}

TEST_F(Pdf, BadArgumentsExitWithTwo) {
  const std::pair<std::string, std::string> cases[] = {
      {"pdf " + grids_[0], "il manque le fichier PDF"},
      {"pdf -o x.pdf", "il manque les grilles"},
      {"pdf --per-page 3 -o x.pdf " + grids_[0], "--per-page : 1, 2, 4 ou 6"},
      {"pdf -o x.pdf Bonjour" + std::string(250, 'x'), "contient"},
  };
  for (const auto& [args, message] : cases) {
    const auto r = RunCommand(std::string(TAVELO_CLI) + " " + args + " 2>&1");
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_NE(r.out.find(message), std::string::npos) << args << "\n" << r.out;
  }
}

}  // namespace
}  // namespace tavelo
