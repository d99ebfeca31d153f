#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

#include "files/FileHandlers.h"
#include "files/ReplaceFile.h"
#include "model/GridOperations.h"
#include "board/SolveHandlers.h"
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
  Go(p);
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
  // "Départ" too: the information run works on a copy and leaves the buttons alone.
  for (Ctl c : {Ctl::Go, Ctl::Aller, Ctl::Info, Ctl::Ajustage}) EXPECT_TRUE(ui.enabled(c));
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

  // A cancelled dialog: nothing at all.
  OuvreClick(p);
  EXPECT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(t.givens(), puzzle);
}

TEST_F(FileHandlers, AFileThatCannotBeOpenedIsSaidAndTheBoardStays) {
  // Before, a missing file, a folder or an unreadable file changed nothing and said nothing,
  // and a FIFO made the window wait forever.
  const std::string puzzle = OwnGrid("own-givens125.txt", 0);
  t.load(puzzle);
  fs::create_directory(dir.file("dossier.tvl16"));
  ASSERT_EQ(::mkfifo(dir.file("fifo.tvl16").c_str(), 0600), 0);
  WriteAll(dir.file("secret.tvl16"), FileText(puzzle, "\r\n"));
  ::chmod(dir.file("secret.tvl16").c_str(), 0);
  struct Case {
    const char* name;
    const char* reason;
  };
  std::vector<Case> cases = {{"absent.tvl16", "n'existe pas"},
                             {"dossier.tvl16", "pas un fichier ordinaire"},
                             {"fifo.tvl16", "pas un fichier ordinaire"}};
  if (geteuid() != 0) cases.push_back({"secret.tvl16", "ne peut pas être lu"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui.messages.clear();
    ui.openAnswers.push_back(dir.file(c.name));
    OuvreClick(p);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].find(dir.file(c.name)), std::string::npos) << ui.messages[0];
    EXPECT_NE(ui.messages[0].find(c.reason), std::string::npos) << ui.messages[0];
    EXPECT_EQ(t.givens(), puzzle);
  }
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

// The step a save is made to fail at (as a kill or a full disk would), for the fault hook.
std::optional<SaveStep> gFailingStep;
int FailAtStep(SaveStep step) { return gFailingStep == step ? EIO : 0; }

struct SaveFaults {
  SaveFaults() { SetSaveFaultHook(&FailAtStep); }
  ~SaveFaults() {
    SetSaveFaultHook(nullptr);
    gFailingStep.reset();
  }
};

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

TEST(GridFileSave, LinksModesAndLongNamesAreKept) {
  TempDir dir;
  GridSymbols cells{};
  cells[0] = '7';
  const std::string saved = FormatGridFile(cells);
  std::string error;
  fs::create_directory(dir.file("vraies"));

  // A symbolic link (absolute, and relative to its own folder): the file it points to is saved,
  // the link stays a link. Before, the link became a plain file and the target kept the old grid.
  WriteAll(dir.file("vraies/a.tvl16"), "ancienne");
  fs::create_symlink(dir.file("vraies/a.tvl16"), dir.file("lien-absolu.tvl16"));
  fs::create_symlink("vraies/a.tvl16", dir.file("lien-relatif.tvl16"));
  for (const char* link : {"lien-absolu.tvl16", "lien-relatif.tvl16"}) {
    SCOPED_TRACE(link);
    WriteAll(dir.file("vraies/a.tvl16"), "ancienne");
    ASSERT_TRUE(WriteGridFile(dir.file(link), cells, &error)) << error;
    EXPECT_TRUE(fs::is_symlink(dir.file(link)));
    EXPECT_EQ(ReadAll(dir.file("vraies/a.tvl16")), saved);
  }
  // A link to a file that does not exist yet creates that file.
  fs::create_symlink("vraies/nouvelle.tvl16", dir.file("lien-neuf.tvl16"));
  ASSERT_TRUE(WriteGridFile(dir.file("lien-neuf.tvl16"), cells, &error)) << error;
  EXPECT_TRUE(fs::is_symlink(dir.file("lien-neuf.tvl16")));
  EXPECT_EQ(ReadAll(dir.file("vraies/nouvelle.tvl16")), saved);

  // A hard link is not split: both names still show the same file.
  WriteAll(dir.file("vraies/b.tvl16"), "ancienne");
  fs::create_hard_link(dir.file("vraies/b.tvl16"), dir.file("dur.tvl16"));
  ASSERT_TRUE(WriteGridFile(dir.file("dur.tvl16"), cells, &error)) << error;
  EXPECT_EQ(ReadAll(dir.file("vraies/b.tvl16")), saved);
  EXPECT_EQ(fs::hard_link_count(dir.file("dur.tvl16")), 2u);

  // The mode of the file replaced stays (before, 0600 became 0644).
  for (mode_t mode : {0600, 0640, 0444 | 0200}) {
    WriteAll(dir.file("m.tvl16"), "ancienne");
    ::chmod(dir.file("m.tvl16").c_str(), mode);
    ASSERT_TRUE(WriteGridFile(dir.file("m.tvl16"), cells, &error)) << error;
    EXPECT_EQ(ModeOf(dir.file("m.tvl16")), mode);
  }

  // A name as long as the system allows can be saved (the temporary name does not grow with it).
  const std::string longName = std::string(255 - 6, 'g') + ".tvl16";
  ASSERT_TRUE(WriteGridFile(dir.file(longName), cells, &error)) << error;
  EXPECT_EQ(ReadAll(dir.file(longName)), saved);

  // Nothing else is left in the folders.
  std::vector<std::string> expected = {longName,           "dur.tvl16", "lien-absolu.tvl16",
                                       "lien-neuf.tvl16",  "lien-relatif.tvl16",
                                       "m.tvl16",          "vraies"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(dir.names(), expected);
}

TEST(GridFileSave, AFailureAtAnyStepKeepsTheOldFileAndLeavesNothing) {
  SaveFaults faults;
  GridSymbols cells{};
  cells[5] = 'G';
  for (SaveStep step : {SaveStep::Create, SaveStep::Write, SaveStep::Permissions, SaveStep::Sync,
                        SaveStep::Close, SaveStep::Replace}) {
    SCOPED_TRACE(static_cast<int>(step));
    for (bool hardLinked : {false, true}) {
      TempDir dir;
      WriteAll(dir.file("g.tvl16"), "ancienne");
      if (hardLinked) fs::create_hard_link(dir.file("g.tvl16"), dir.file("h.tvl16"));
      gFailingStep = step;
      std::string error;
      EXPECT_FALSE(WriteGridFile(dir.file("g.tvl16"), cells, &error));
      EXPECT_EQ(error, "erreur d'entrée-sortie");  // in French, whatever the locale
      EXPECT_EQ(ReadAll(dir.file("g.tvl16")), "ancienne");
      const std::vector<std::string> names =
          hardLinked ? std::vector<std::string>{"g.tvl16", "h.tvl16"}
                     : std::vector<std::string>{"g.tvl16"};
      EXPECT_EQ(dir.names(), names);
      gFailingStep.reset();
      ASSERT_TRUE(WriteGridFile(dir.file("g.tvl16"), cells, &error)) << error;
      EXPECT_EQ(ReadAll(dir.file("g.tvl16")), FormatGridFile(cells));
    }
  }
}

TEST(GridFileSave, TheLeftoverOfAKilledSaveIsNeverTakenForAGrid) {
  // What a save killed between its write and its rename leaves: a whole grid under the
  // temporary name. It is hidden, does not end in .tvl16, and is refused if opened all the same.
  TempDir dir;
  GridSymbols cells{};
  cells[0] = '1';
  const std::string leftover = dir.file(".tavelo-Ab3xYz.part");
  WriteAll(leftover, FormatGridFile(cells));
  EXPECT_TRUE(IsSaveLeftoverName(".tavelo-Ab3xYz.part"));
  EXPECT_FALSE(IsSaveLeftoverName("grille.tvl16"));
  GridRead read;
  EXPECT_EQ(ReadGridFile(leftover, read), ReadStatus::NotAGrid);
  EXPECT_NE(read.error.find("enregistrement interrompu"), std::string::npos) << read.error;
}

TEST_F(FileHandlers, NewGridClearsEverything) {
  t.load(OwnGrid("own-givens125.txt", 0));
  Go(p);
  ui.appendLog("ligne");
  ui.setItemIndex(Ctl::CC, 5);
  SetShade(p, 3, Shade::Highlight);
  EffaceClick(p);
  for (int i = 0; i < kCells; ++i) {
    const Cell& c = p.grand.WorkGrid[i];
    EXPECT_EQ(c.value, 0);
    EXPECT_EQ(c.candidateCount, 16);
    EXPECT_EQ(c.candidateString, SymbolAlphabet);
    EXPECT_EQ(p.grand.ThirdGrid[i].value, 0);
    EXPECT_EQ(TextOf(p, i), "");
    EXPECT_EQ(ViewOf(p, i).background(), clCream);
    EXPECT_EQ(ViewOf(p, i).textColor(), clBlack);
  }
  EXPECT_TRUE(ui.log.empty());
  EXPECT_EQ(ui.itemIndex(Ctl::CC), 0);
  EXPECT_EQ(ui.itemIndex(Ctl::Choix), 0);
  for (Ctl c : {Ctl::Go, Ctl::Aller, Ctl::Info}) EXPECT_FALSE(ui.enabled(c));
  for (bool used : p.state.TechniquesUsed) EXPECT_FALSE(used);
}

TEST_F(FileHandlers, OpeningFromTheFabricationTabLeavesIt) {
  SetFrontTab(p, kTabFabrication);
  SetConstructionMode(p, true);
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
