#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "files/FileHandlers.h"
#include "model/GridOperations.h"
#include "solver/Driver.h"
#include "tests/support/TestProgram.h"

namespace tavelo {
namespace {

namespace fs = std::filesystem;
using testing::OwnGrid;
using testing::TestProgram;

class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "tavelo-files-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempDir() { fs::remove_all(path_); }
  std::string file(const std::string& name) const { return (path_ / name).string(); }
  std::vector<std::string> names() const {
    std::vector<std::string> n;
    for (const auto& e : fs::directory_iterator(path_)) n.push_back(e.path().filename().string());
    std::sort(n.begin(), n.end());
    return n;
  }

 private:
  fs::path path_;
};

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
void WriteAll(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}
std::string FileText(const std::string& line, const char* eol) {
  std::string text;
  for (char c : line) text += std::string(1, c) + eol;
  return text;
}

TEST(GridFile, AnEmptyBoardIs256LinesOfZeroEndedByCrLf) {
  GridSymbols empty{};
  const std::string text = FormatGridFile(empty);
  EXPECT_EQ(text.size(), 768u);
  EXPECT_EQ(text, FileText(std::string(256, '0'), "\r\n"));
}

TEST(GridFile, TheExtensionIsAddedUnlessTheNameEndsWithItExactly) {
  const std::pair<const char*, const char*> cases[] = {
      {"grille", "grille.tvl16"},
      {"grille.tvl16", "grille.tvl16"},
      {"grille.TVL16", "grille.TVL16.tvl16"},
      {"tvl16", "tvl16.tvl16"},
      {"/tmp/a.b/x.txt", "/tmp/a.b/x.txt.tvl16"},
  };
  for (const auto& [name, expected] : cases) EXPECT_EQ(WithGridExtension(name), expected);
}

TEST(GridFile, LineEndsAndLowerCaseLettersReadAlike) {
  const std::string line = OwnGrid("own-givens125.txt", 0);
  const GridRead crlf = ParseGridFile(FileText(line, "\r\n"));
  ASSERT_TRUE(crlf.cells) << crlf.error;
  std::string lower = line;
  for (char& c : lower) c = static_cast<char>(std::tolower(c));
  const GridRead lf = ParseGridFile(FileText(lower, "\n"));
  ASSERT_TRUE(lf.cells) << lf.error;
  EXPECT_EQ(*crlf.cells, *lf.cells);
  const GridRead asLine = ParseGridLine(std::string(line).replace(0, 1, "."));
  ASSERT_TRUE(asLine.cells);
  EXPECT_EQ((*asLine.cells)[0], '\0');
}

TEST(GridFile, WhatIsNoGridIsRefusedWithAReason) {
  const std::string good = FileText(OwnGrid("own-givens125.txt", 0), "\r\n");
  const struct {
    const char* name;
    std::string text;
    const char* reason;
  } cases[] = {
      {"empty", "", "que 0 cases"},
      {"short", good.substr(0, 255 * 3), "que 255 cases"},
      {"letter past G", "H\r\n" + good.substr(3), "la case 1 contient « H »"},
      {"two characters", good.substr(0, 6) + "10\r\n" + good.substr(9), "la case 3 contient « 10 »"},
      {"double zero", "00\r\n" + good.substr(3), "la case 1 contient « 00 »"},
  };
  for (const auto& c : cases) {
    const GridRead r = ParseGridFile(c.text);
    EXPECT_FALSE(r.cells) << c.name;
    EXPECT_NE(r.error.find(c.reason), std::string::npos) << c.name << ": " << r.error;
  }
}

class FileHandlers : public ::testing::Test {
 protected:
  TestProgram t;
  Program& p = t.p;
  HeadlessScreen& ui = t.screen;
  TempDir dir;
};

TEST_F(FileHandlers, SavingAndOpeningMakesEveryFoundSymbolAGiven) {
  const std::string puzzle = OwnGrid("own-givens125.txt", 0);
  t.load(puzzle);
  GoClick(p);
  const std::string solved = t.grid();
  ui.saveAnswers.push_back(dir.file("partie"));
  SauveClick(p);
  // The 256 lines of the plain format; a game's section follows them (see GameFileTest).
  EXPECT_EQ(ReadAll(dir.file("partie.tvl16")).substr(0, 768), FileText(solved, "\r\n"));
  EXPECT_EQ(t.grid(), solved);  // saving changes nothing
  // A plain file, as any program that writes the format writes it, opens as a new puzzle.
  WriteAll(dir.file("partie.tvl16"), FileText(solved, "\r\n"));

  EffaceClick(p);
  ui.setEnabled(Ctl::Ajustage, false);
  ui.appendLog("ancienne ligne");
  ui.openAnswers.push_back(dir.file("partie.tvl16"));
  OuvreClick(p);
  EXPECT_EQ(t.givens(), solved);
  EXPECT_EQ(t.grid(), solved);
  for (int i = 0; i < kCells; ++i) EXPECT_EQ(ViewOf(p, i).textColor(), clBlack);
  EXPECT_TRUE(ui.log.empty());
  EXPECT_EQ(ui.itemIndex(Ctl::Choix), 1);
  EXPECT_TRUE(ui.visible(Ctl::Solution));
  for (Ctl c : {Ctl::Go, Ctl::Info, Ctl::Ajustage}) EXPECT_TRUE(ui.enabled(c));
  EXPECT_FALSE(ui.enabled(Ctl::Aller));  // the information run finished the grid
  ASSERT_FALSE(ui.messages.empty());
  EXPECT_EQ(ui.messages.back().rfind("Méthodes utilisées", 0), 0u);  // the information run
}

TEST_F(FileHandlers, OpeningAFileThatIsNoGridLeavesTheBoardAsItWas) {
  const std::string puzzle = OwnGrid("own-givens125.txt", 0);
  t.load(puzzle);
  ui.appendLog("une ligne");
  WriteAll(dir.file("faux.tvl16"), "bonjour\r\n");
  ui.openAnswers.push_back(dir.file("faux.tvl16"));
  OuvreClick(p);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].find("n'est pas une grille"), std::string::npos);
  EXPECT_EQ(t.givens(), puzzle);
  EXPECT_EQ(ui.log.size(), 1u);

  // A missing file, or a cancelled dialog: nothing at all.
  ui.openAnswers.push_back(dir.file("absent.tvl16"));
  OuvreClick(p);
  OuvreClick(p);
  EXPECT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(t.givens(), puzzle);
}

TEST_F(FileHandlers, AFailedSaveIsReportedAndLeavesNoFileBehind) {
  t.load(OwnGrid("own-givens125.txt", 0));
  ui.saveAnswers.push_back(dir.file("absent/grille.tvl16"));
  SauveClick(p);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].find("n'a pas pu être enregistrée"), std::string::npos);

  // Overwriting: the old file is replaced whole, and no temporary file stays.
  WriteAll(dir.file("g.tvl16"), std::string(5000, 'x'));
  ui.saveAnswers.push_back(dir.file("g.tvl16"));
  SauveClick(p);
  EXPECT_EQ(ReadAll(dir.file("g.tvl16")).find('x'), std::string::npos);
  EXPECT_EQ(dir.names(), std::vector<std::string>{"g.tvl16"});

  // A folder the user cannot write to.
  if (geteuid() != 0) {
    fs::create_directory(dir.file("ro"));
    chmod(dir.file("ro").c_str(), 0555);
    ui.saveAnswers.push_back(dir.file("ro/g"));
    SauveClick(p);
    EXPECT_EQ(ui.messages.size(), 2u);
    chmod(dir.file("ro").c_str(), 0755);
  }
}

TEST_F(FileHandlers, NewGridClearsEverything) {
  t.load(OwnGrid("own-givens125.txt", 0));
  GoClick(p);
  ui.appendLog("ligne");
  ui.setItemIndex(Ctl::CC, 5);
  ViewOf(p, 3).setBackground(clYellow);
  EffaceClick(p);
  for (int i = 0; i < kCells; ++i) {
    const Cell& c = p.grand.WorkGrid[i];
    EXPECT_EQ(c.value, 0);
    EXPECT_EQ(c.candidateCount, 16);
    EXPECT_EQ(c.candidateString, SymbolAlphabet);
    EXPECT_EQ(p.grand.ThirdGrid[i].value, 0);
    EXPECT_EQ(c.view->text(), "");
    EXPECT_EQ(c.view->background(), clCream);
    EXPECT_EQ(c.view->textColor(), clBlack);
  }
  EXPECT_TRUE(ui.log.empty());
  EXPECT_EQ(ui.itemIndex(Ctl::CC), 0);
  EXPECT_EQ(ui.itemIndex(Ctl::Choix), 0);
  for (Ctl c : {Ctl::Go, Ctl::Aller, Ctl::Info}) EXPECT_FALSE(ui.enabled(c));
  for (bool used : p.state.TechniquesUsed) EXPECT_FALSE(used);
}

TEST_F(FileHandlers, OpeningFromTheFabricationTabLeavesIt) {
  ui.setItemIndex(Ctl::Menu, kTabFabrication);
  ui.setEnabled(Ctl::Voir, true);
  p.state.FabricationShown = true;
  const std::string puzzle = OwnGrid("own-givens160.txt", 0);
  WriteAll(dir.file("g.tvl16"), FileText(puzzle, "\n"));
  OpenGridFile(p, dir.file("g.tvl16"));
  EXPECT_EQ(ui.itemIndex(Ctl::Menu), kTabResolution);
  EXPECT_FALSE(ui.enabled(Ctl::Voir));
  EXPECT_FALSE(p.state.FabricationShown);
  EXPECT_EQ(t.givens(), puzzle);
}

}  // namespace
}  // namespace tavelo
