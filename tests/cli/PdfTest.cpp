// tavelo-cli pdf: booklets checked with poppler's tools (pdfinfo, pdftotext, pdffonts, pdftoppm).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include <signal.h>
#include <sys/wait.h>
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

// The booklet replaces its file only once it is whole: a write that fails (here past a file
// size limit, as on a full disk) ends with status 1 and a French reason, the old booklet intact
// and no temporary file left.
TEST_F(Pdf, AFailedWriteLeavesTheOldBookletAsItWas) {
  if (RunCommand("command -v prlimit >/dev/null 2>&1").status != 0) GTEST_SKIP() << "no prlimit";
  const std::string target = file("cahier.pdf"), bigger = file("grand.pdf");
  ASSERT_EQ(RunCommand(std::string(TAVELO_CLI) + " pdf -o " + target + " " + grids_[0]).status, 0);
  ASSERT_EQ(Make("--solutions", bigger).status, 0);
  const auto before = fs::file_size(target), full = fs::file_size(bigger);
  ASSERT_LT(before + 2000, full);
  const std::string old = RunCommand("cat " + target).out;
  const auto r = RunCommand("prlimit --fsize=" + std::to_string((before + full) / 2) + " " +
                            TAVELO_CLI + " pdf --solutions -o " + target + " " + file("grilles.txt") +
                            " " + grids_[4] + " 2>&1");
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_EQ(r.out, "tavelo-cli : " + target + " : fichier trop grand\n");
  EXPECT_TRUE(RunCommand("cat " + target).out == old) << "the old booklet was changed";
  for (const auto& entry : fs::directory_iterator(dir_))
    EXPECT_EQ(entry.path().filename().string().find(".tavelo-"), std::string::npos) << entry.path();
}

// A booklet the system will not let be made is refused with the true reason: /proc takes no
// new file, and says to root that the temporary file's name does not exist (anyone else is
// refused the folder).
TEST_F(Pdf, AFolderThatTakesNoNewFileIsSaidSo) {
  const auto r = RunCommand(std::string(TAVELO_CLI) + " pdf -o /proc/version " + grids_[0] + " 2>&1");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "tavelo-cli : /proc/version : " +
                       std::string(::geteuid() == 0 ? "son dossier n'accepte pas de nouveau fichier"
                                                    : "permission refusée") + "\n");
}

// Killed in the middle of a long booklet, the program leaves the old one whole (and at most a
// hidden temporary file, never taken for a booklet).
TEST_F(Pdf, AKilledRunLeavesTheOldBookletWhole) {
  const std::string target = file("cahier.pdf");
  ASSERT_EQ(RunCommand(std::string(TAVELO_CLI) + " pdf -o " + target + " " + grids_[0]).status, 0);
  const std::string old = RunCommand("cat " + target).out;
  const auto oldTime = fs::last_write_time(target);
  {
    // Long enough to be caught on the way: 400 grids, their solutions, one a page.
    std::ofstream many(file("beaucoup.txt"));
    const std::vector<std::string> own = testing::OwnGrids("own-givens140.txt");
    for (int i = 0; i < 400; ++i) many << own[static_cast<std::size_t>(i) % own.size()] << "\n";
  }
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    const std::string out = target, in = file("beaucoup.txt");
    ::execl(TAVELO_CLI, TAVELO_CLI, "pdf", "--solutions", "-o", out.c_str(), in.c_str(), nullptr);
    ::_exit(127);
  }
  // Killed once the new booklet is on its way: its temporary file is there, or (the way it
  // was before) the old file is being overwritten.
  bool started = false;
  for (int i = 0; i < 6000 && !started; ++i) {
    for (const auto& entry : fs::directory_iterator(dir_))
      started = started || entry.path().filename().string().rfind(".tavelo-", 0) == 0;
    started = started || fs::last_write_time(target) != oldTime || fs::file_size(target) != old.size();
    if (!started) ::usleep(20000);
  }
  ::usleep(300000);
  ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(started);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the booklet was done before the kill: make it longer";
  EXPECT_TRUE(RunCommand("cat " + target).out == old) << "the old booklet was changed";
  EXPECT_EQ(Pages(target), 1);
}

// Qt's own diagnostics (in English) never reach the user: with XDG_RUNTIME_DIR unset, Qt would
// complain about it.
TEST_F(Pdf, NothingFromQtOnStandardError) {
  const auto r = RunCommand("env -u XDG_RUNTIME_DIR " + std::string(TAVELO_CLI) + " pdf -o " +
                            file("q.pdf") + " " + grids_[0] + " 2>&1 >/dev/null");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
}

}  // namespace
}  // namespace tavelo
