/*
 * Drives the grid transfer actions end to end on a TestProgram: pasting from the clipboard,
 * copying, loading a multi-grid collection, choosing between two readings, opening files and
 * exporting. Each test fills the TestProgram's screen with the clipboard text or with queued
 * answers for the choice list and save dialog. It then calls the click handler or loader and
 * checks the loaded givens, the last message, the offered choices or the written file. Refused
 * input must leave the board as it was, and the temporary files are named after the process id.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

#include "files/FileHandlers.h"
#include "files/GridTransfer.h"
#include "tests/support/TestProgram.h"

namespace tavelo {
namespace {

using testing::OwnGrid;
using testing::TestProgram;

// Turns a 256-character line, with '0' for an empty cell, into the cell array that WriteNotation
// and the readers use; '0' becomes '\0' and any other character is kept as it is. The line must
// hold at least 256 characters.
GridSymbols Cells(const std::string& line) {
  GridSymbols cells{};
  for (int i = 0; i < 256; ++i) cells[i] = line[i] == '0' ? '\0' : line[i];
  return cells;
}

// Rewrites a line in our symbols as hexadecimal by shifting each symbol down one place, so '1'
// becomes '0' and 'G' becomes 'F'; an empty cell becomes '.'.
std::string Hex(const std::string& line) {
  std::string out;
  for (char c : line) out += c == '0' ? '.' : "0123456789ABCDEF"[std::string_view("123456789ABCDEFG").find(c)];
  return out;
}

TEST(GridTransfer, PasteLoadsAGridInAnyNotationAndRefusesAnythingElse) {
  TestProgram t;
  const std::string puzzle = OwnGrid("own-givens140.txt", 2);
  // The clipboard holds letters in the framed layout, so the paste has to recognise a notation
  // other than the one the program copies.
  t.screen.clipboard = WriteNotation(Cells(puzzle), Alphabet::Letters, Layout::Framed);
  CollerClick(t.p);
  EXPECT_EQ(t.givens(), puzzle);
  ASSERT_FALSE(t.screen.messages.empty());
  EXPECT_EQ(t.screen.messages.back().rfind("Méthodes utilisées", 0), 0u);  // the information run

  // One empty clipboard and one plain word. For "bonjour" the message names « u » and not the
  // first character, since b, o, n and j lie within the letters A to P.
  const std::pair<std::string, std::string> refused[] = {
      {"", "Le presse-papiers ne contient aucun texte."},
      {"bonjour", "Ce texte n'est pas une grille : la ligne 1 contient « u », qui n'est ni un "
                  "symbole ni une case vide."},
  };
  for (const auto& [text, message] : refused) {
    t.screen.clipboard = text;
    CollerClick(t.p);
    EXPECT_EQ(t.screen.messages.back(), message);
    EXPECT_EQ(t.givens(), puzzle);  // the board untouched
  }
}

// Copy fills two clipboard formats: the plain text is the single 256-character line, and the
// preformatted text is our alphabet in sixteen rows.
TEST(GridTransfer, CopyGivesOneLineAndSixteenLines) {
  TestProgram t;
  const std::string puzzle = OwnGrid("own-givens140.txt", 1);
  t.load(puzzle);
  CopierClick(t.p);
  EXPECT_EQ(t.screen.clipboard, puzzle);
  EXPECT_EQ(t.screen.clipboardPreformatted, WriteNotation(Cells(puzzle), Alphabet::Ours, Layout::Rows));
  // What was copied pastes back.
  TestProgram other;
  other.screen.clipboard = t.screen.clipboard;
  CollerClick(other.p);
  EXPECT_EQ(other.givens(), puzzle);
}

TEST(GridTransfer, ACollectionAsksWhichGridShowingNumberGivensAndLevel) {
  const std::vector<std::string> own = testing::OwnGrids("own-givens140.txt");
  // Three grids, one per line, make a collection, so loading must ask which grid to load.
  const NotationRead read = ReadNotation(own[0] + "\n" + own[1] + "\n" + own[2] + "\n");
  TestProgram t;
  // Answer 1 picks the second grid. The list holds the question first and then one entry per grid,
  // which is why it has 4 entries and grid n° 2 is list[2].
  t.screen.choiceAnswers = {1};
  ASSERT_TRUE(LoadNotationRead(t.p, read));
  EXPECT_EQ(t.givens(), own[1]);
  ASSERT_EQ(t.screen.choices.size(), 1u);
  const auto& list = t.screen.choices[0];
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0], "Ce texte contient 3 grilles. Laquelle charger ?");
  // The given count is the number of non-'0' characters. The level is read from the state after
  // loading, so it is the level of the grid that was chosen.
  const auto givens = std::count_if(own[1].begin(), own[1].end(), [](char c) { return c != '0'; });
  EXPECT_EQ(list[2], "n° 2 — " + std::to_string(givens) + " chiffres donnés — niveau " +
                         std::to_string(t.p.state.DifficultyLevel));
  // A printed page says it the same way, the level named once.
  ImprimerClick(t.p);
  ASSERT_EQ(t.screen.printed.size(), 1u);
  EXPECT_EQ(t.screen.printed[0].caption, std::to_string(givens) + " chiffres donnés — niveau " +
                                             std::to_string(t.p.state.DifficultyLevel));
  // With "Techniques avancées", each grid's rating follows its level, and the report's too.
  TestProgram rated;
  rated.p.prefs.advancedTechniques = true;
  rated.screen.choiceAnswers = {1};
  ASSERT_TRUE(LoadNotationRead(rated.p, read));
  // Each grid entry must end with " — cote " and a rating that starts with a digit and has exactly
  // one digit after the point, for example "3.5".
  for (std::size_t i = 1; i < 4; ++i) {
    const std::string& item = rated.screen.choices[0][i];
    const std::size_t cote = item.find(" chiffres donnés — niveau ");
    ASSERT_NE(cote, std::string::npos) << item;
    const std::string rating = item.substr(item.rfind(" — cote ") + std::string(" — cote ").size());
    EXPECT_TRUE(rating.size() >= 3 && std::isdigit(static_cast<unsigned char>(rating[0])) &&
                rating[rating.size() - 2] == '.')
        << item;
  }
  ASSERT_FALSE(rated.screen.messages.empty());
  EXPECT_NE(rated.screen.messages.back().find("\n\nCote "), std::string::npos)
      << rated.screen.messages.back();

  // Cancelled: the board stays as it was.
  TestProgram u;
  u.load(own[4]);
  EXPECT_FALSE(LoadNotationRead(u.p, read));
  EXPECT_EQ(u.givens(), own[4]);
}

TEST(GridTransfer, WhenTheRulesDoNotDecideTheUserChoosesTheReading) {
  // A hexadecimal grid without any 0: the rules read it as ours; the user says hexadecimal.
  std::string puzzle = OwnGrid("own-givens125.txt", 0);
  // Emptying every 1 removes the only symbol that the hexadecimal text writes as '0'. Without a
  // '0', the text also reads as our alphabet.
  std::replace(puzzle.begin(), puzzle.end(), '1', '0');
  const NotationRead read = ReadNotation(Hex(puzzle));
  ASSERT_TRUE(read.ambiguous);
  TestProgram t;
  // Answer 1 is the second option, hexadecimal; answer 0 in the second program keeps the reading
  // as ours, which gives a different grid.
  t.screen.choiceAnswers = {1};
  ASSERT_TRUE(LoadNotationRead(t.p, read));
  EXPECT_EQ(t.givens(), puzzle);
  ASSERT_EQ(t.screen.choices.size(), 1u);
  EXPECT_EQ(t.screen.choices[0],
            (std::vector<std::string>{
                "Ce texte peut se lire de deux façons. Dans quelle notation est-il écrit ?",
                "symboles 1 à 9 et A à G, une ligne de 256",
                "hexadécimale (0 à 9 et A à F), une ligne de 256"}));
  TestProgram ours;
  ours.screen.choiceAnswers = {0};
  ASSERT_TRUE(LoadNotationRead(ours.p, read));
  EXPECT_NE(ours.givens(), puzzle);
}

TEST(GridTransfer, OpeningAFileTakesEveryNotationButAGridFileStaysAGridFile) {
  namespace fs = std::filesystem;
  // The folder is named after the process id so that concurrent runs do not share files.
  const fs::path dir = fs::temp_directory_path() / ("tavelo-transfer-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string puzzle = OwnGrid("own-givens140.txt", 3);
  const auto write = [&](const std::string& name, const std::string& text) {
    std::ofstream((dir / name).string(), std::ios::binary) << text;
    return (dir / name).string();
  };
  TestProgram t;
  OpenGridFile(t.p, write("ligne.txt", puzzle + "\n"));
  EXPECT_EQ(t.givens(), puzzle);
  // The same line in a file named as a grid file is refused as it always was.
  TestProgram u;
  // The same text refused under the .tvl16 name shows that the file name, not the content, decides
  // between the strict grid file format and the notation reader.
  OpenGridFile(u.p, write("ligne.tvl16", puzzle + "\n"));
  EXPECT_EQ(u.screen.messages.back().rfind("Ce fichier n'est pas une grille : la case 1 contient", 0), 0u);
  OpenGridFile(u.p, write("lettre.txt", "Cher ami,\n"));
  EXPECT_EQ(u.screen.messages.back(),
            "Ce fichier n'est pas une grille : la ligne 1 contient « r », qui n'est ni un symbole "
            "ni une case vide.");
  // Both refusals leave the board at 256 '0' characters, because neither file loaded anything.
  EXPECT_EQ(u.givens(), std::string(256, '0'));
  fs::remove_all(dir);
}

TEST(GridTransfer, ExportWritesTheChosenNotation) {
  namespace fs = std::filesystem;
  const std::string path = (fs::temp_directory_path() / ("tavelo-export-" + std::to_string(getpid()) + ".txt")).string();
  const std::string puzzle = OwnGrid("own-givens140.txt", 4);
  // One export per entry of ExportChoices. The answer index picks the entry and the save dialog
  // answer gives the path; the file must equal WriteNotation for that entry's alphabet and layout.
  for (std::size_t i = 0; i < ExportChoices().size(); ++i) {
    TestProgram t;
    t.load(puzzle);
    t.screen.choiceAnswers = {static_cast<int>(i)};
    t.screen.saveAnswers = {path};
    ExporterClick(t.p);
    std::ifstream in(path, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    const ExportChoice& c = ExportChoices()[i];
    EXPECT_EQ(text, WriteNotation(Cells(puzzle), c.alphabet, c.layout)) << c.label;
    const NotationRead back = ReadNotation(text);
    ASSERT_EQ(back.grids.size(), 1u) << c.label;
    // A text that can be read two ways counts as correct when either reading is the exported grid.
    EXPECT_EQ(back.ambiguous && back.grids[0] != Cells(puzzle) ? back.other[0] : back.grids[0], Cells(puzzle));
  }
  fs::remove(path);
  // Cancelled at the list or at the dialog: nothing written.
  TestProgram t;
  t.load(puzzle);
  t.screen.saveAnswers = {path};
  ExporterClick(t.p);
  t.screen.choiceAnswers = {0};
  t.screen.saveAnswers = {std::nullopt};
  ExporterClick(t.p);
  EXPECT_FALSE(fs::exists(path));
}

}  // namespace
}  // namespace tavelo
