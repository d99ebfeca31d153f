// Undo and redo on the headless screen: every kind of step brings back exactly the board
// before it, and goes forward again to exactly the board after it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "app/shell/Shell.h"
#include "app/shell/Undo.h"
#include "board/BoardView.h"
#include "board/CellEntry.h"
#include "board/Evidences.h"
#include "board/Fabrication.h"
#include "board/Givens.h"
#include "board/Highlight.h"
#include "board/HintHandlers.h"
#include "board/PencilMarks.h"
#include "board/SolveHandlers.h"
#include "board/StepHandlers.h"
#include "files/FileHandlers.h"
#include "generator/Generator.h"
#include "model/BoardState.h"
#include "online/Download.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/OnlineTesting.h"
#include "tests/support/TestProgram.h"

namespace tavelo {
namespace {

using testing::OwnGrid;
using testing::TestProgram;

class Undo : public ::testing::Test {
 public:  // the table of steps below works on it
  // An entry in a cell, with the history told of its key as the window tells it.
  void entry(int cell, std::string_view text) {
    EntryKeyDown(p, history);
    t.type(cell, text);
    EntryKeyUp(p, history);
  }
  // F2 pressed and released in a cell.
  void f2(int cell) {
    EntryKeyDown(p, history);
    t.press(cell, Key::F2, ui.cell(cell).text());
    EntryKeyUp(p, history);
  }
  void step(const std::function<void()>& operation) { RunAsStep(p, history, operation); }
  // The first cells that are empty in the puzzle.
  int emptyCell(int n) const {
    for (int i = 0; i < kCells; ++i)
      if (puzzle[i] == '0' && n-- == 0) return i;
    return -1;
  }
  // A game under way: the puzzle, two of its cells solved by the player, pencil marks in a
  // third.
  void play() {
    t.load(puzzle);
    entry(emptyCell(0), std::string(1, solution[emptyCell(0)]));
    entry(emptyCell(1), std::string(1, solution[emptyCell(1)]));
    entry(emptyCell(2), "5C");
  }

  TestProgram t;
  Program& p = t.p;
  HeadlessScreen& ui = t.screen;
  History history;
  const std::string puzzle = OwnGrid("own-givens125.txt", 0);
  const std::string solution = [this] {
    TestProgram s;
    s.load(puzzle);
    Go(s.p);
    return s.grid();
  }();
  testing::TempConfig config;  // the download reads the settings: never the user's own
};

struct StepCase {
  const char* name;
  std::function<void(Undo&)> prepare;
  std::function<void(Undo&)> act;
};

class EachStep : public Undo, public ::testing::WithParamInterface<StepCase> {};

TEST_P(EachStep, UndoAndRedoRestoreTheBoardExactly) {
  const StepCase& c = GetParam();
  c.prepare(*this);
  ui.messages.clear();
  const std::size_t before = history.size();
  const BoardState board = Capture(p);
  const StepControls controls = TakeStepControls(p, board);
  c.act(*this);
  const BoardState boardAfter = Capture(p);
  const StepControls controlsAfter = TakeStepControls(p, boardAfter);
  ASSERT_NE(boardAfter, board) << "the step changed nothing";
  ASSERT_EQ(history.size(), before + 1);
  EXPECT_TRUE(ui.enabled(Ctl::Annuler));
  EXPECT_FALSE(ui.enabled(Ctl::Retablir));

  const std::size_t messages = ui.messages.size();
  const std::size_t logLines = ui.log.size();
  AnnulerClick(p, history);
  EXPECT_EQ(Capture(p), board);
  EXPECT_EQ(TakeStepControls(p, Capture(p)), controls);
  EXPECT_TRUE(ui.enabled(Ctl::Retablir));
  RetablirClick(p, history);
  EXPECT_EQ(Capture(p), boardAfter);
  EXPECT_EQ(TakeStepControls(p, Capture(p)), controlsAfter);
  AnnulerClick(p, history);
  EXPECT_EQ(Capture(p), board);
  // Neither boxes nor the log are replayed.
  EXPECT_EQ(ui.messages.size(), messages);
  EXPECT_EQ(ui.log.size(), logLines);
}

const StepCase kSteps[] = {
    {"a symbol", [](Undo& u) { u.t.load(u.puzzle); },
     [](Undo& u) { u.entry(u.emptyCell(0), std::string(1, u.solution[u.emptyCell(0)])); }},
    {"pencil marks", [](Undo& u) { u.t.load(u.puzzle); },
     [](Undo& u) { u.entry(u.emptyCell(3), "3A7"); }},
    {"a lone pencil mark with F2's box ticked",
     [](Undo& u) {
       u.t.load(u.puzzle);
       SetPencilMarkMode(u.p, true);
     },
     [](Undo& u) { u.entry(u.emptyCell(3), "9"); }},
    {"an erasure", [](Undo& u) { u.play(); }, [](Undo& u) { u.entry(u.emptyCell(0), ""); }},
    {"a clash refused",
     [](Undo& u) {
       u.play();
       u.entry(u.emptyCell(4), "5C");
     },
     [](Undo& u) {
       // The symbol of a given of the same row: the entry is refused and the cell emptied.
       const int cell = u.emptyCell(4);
       for (int j = 0; j < 16; ++j) {
         const char given = u.puzzle[16 * (cell / 16) + j];
         if (given != '0') {
           u.entry(cell, std::string(1, given));
           ASSERT_EQ(u.ui.messages.size(), 1u);
           return;
         }
       }
     }},
    {"F2 in a cell", [](Undo& u) { u.play(); }, [](Undo& u) { u.f2(u.emptyCell(0)); }},
    {"Résoudre", [](Undo& u) { u.play(); }, [](Undo& u) { u.step([&] { Go(u.p); }); }},
    {"Refaire",
     [](Undo& u) {
       u.play();
       u.step([&] { Go(u.p); });
     },
     [](Undo& u) { u.step([&] { RefaireClick(u.p); }); }},
    {"the deduction of a hint",
     [](Undo& u) {
       // Played, without the pencil marks of play(), which the hint would start from.
       u.t.load(u.puzzle);
       for (int n : {0, 1}) u.entry(u.emptyCell(n), std::string(1, u.solution[u.emptyCell(n)]));
       for (int press = 0; press < 3; ++press) u.step([&] { IndiceClick(u.p); });
     },
     [](Undo& u) { u.step([&] { IndiceClick(u.p); }); }},
    {"the singles placed at once",
     [](Undo& u) {
       // Played, without the pencil marks of play(), which may lack the cell's symbol.
       u.t.load(u.puzzle);
       for (int n : {0, 1}) u.entry(u.emptyCell(n), std::string(1, u.solution[u.emptyCell(n)]));
     },
     [](Undo& u) { u.step([&] { EvidencesClick(u.p); }); }},
    {"Chiffres", [](Undo& u) { u.play(); }, [](Undo& u) { u.step([&] { VoirClick(u.p); }); }},
    {"Candidats", [](Undo& u) { u.play(); },
     [](Undo& u) { u.step([&] { BcandidatsClick(u.p); }); }},
    {"Nouvelle grille", [](Undo& u) { u.play(); },
     [](Undo& u) { u.step([&] { EffaceClick(u.p); }); }},
    {"Charger une grille", [](Undo& u) { u.play(); },
     [](Undo& u) {
       const std::string path = ::testing::TempDir() + "/undo-autre.tvl16";
       const GridRead other = ParseGridLine(OwnGrid("own-givens200.txt", 2));
       ASSERT_TRUE(WriteGridFile(path, *other.cells, nullptr));
       u.step([&] { OpenGridFile(u.p, path); });
     }},
    {"a download", [](Undo& u) { u.play(); },
     [](Undo& u) {
       u.config.writeNoProxy();
       u.config.writeSettings("site=http://127.0.0.1:9\n");
       auto http = std::make_shared<testing::ScriptedHttpClient>();
       http->answers.push_back(
           HttpResponse{true, 200, testing::AnswerPage(OwnGrid("own-givens200.txt", 3)), {}});
       Online online{http, std::make_shared<testing::MemorySecretStore>()};
       u.step([&] { SiteLogoClick(u.p, online); });  // its step ends with the download
       SettleLongRuns(u.p, u.t.screen);
       ASSERT_EQ(u.t.givens(), OwnGrid("own-givens200.txt", 3));
     }},
    {"a generation",
     [](Undo& u) {
       u.play();
       BringTabToFront(u.p, kTabFabrication);
       SetNivFab(u.p, 0);
     },
     [](Undo& u) {
       GeneratorRandom random(5);
       u.step([&] { AutoClick(u.p, random); });
     }},
    {"Ajustage",
     [](Undo& u) {
       u.t.load(u.puzzle);
       BringTabToFront(u.p, kTabFabrication);
       SetNivFab(u.p, 0);
     },
     [](Undo& u) {
       GeneratorRandom random(1);
       u.step([&] { AjustageClick(u.p, random); });
     }},
    {"the candidates filled in as pencil marks", [](Undo& u) { u.play(); },
     [](Undo& u) { u.step([&] { FillPencilMarks(u.p); }); }},
    {"a symbol that cleans the pencil marks around it",
     [](Undo& u) {
       u.p.prefs.autoClean = true;
       u.play();
       u.step([&] { FillPencilMarks(u.p); });
     },
     [](Undo& u) { u.entry(u.emptyCell(5), std::string(1, u.solution[u.emptyCell(5)])); }},
};

INSTANTIATE_TEST_SUITE_P(Steps, EachStep, ::testing::ValuesIn(kSteps),
                         [](const ::testing::TestParamInfo<StepCase>& info) {
                           std::string name;
                           for (const char* c = info.param.name; *c; ++c)
                             name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           return name;
                         });

// "Info grille" leaves the board as it is: it is no step to undo.
TEST_F(Undo, RefaireAndNouvelleGrilleComeBackOneAfterAnotherAndInfoIsNoStep) {
  play();
  const std::string played = t.grid();
  const BoardState game = Capture(p);
  step([&] { RefaireClick(p); });
  const std::size_t steps = history.size();
  step([&] { InfoClick(p); });
  EXPECT_EQ(history.size(), steps);
  step([&] { EffaceClick(p); });
  EXPECT_EQ(t.grid(), std::string(256, '0'));
  AnnulerClick(p, history);
  AnnulerClick(p, history);
  EXPECT_EQ(Capture(p), game);
  EXPECT_EQ(t.grid(), played);
  // Going on undoes the entries one by one, back to the grid as loaded.
  for (int i = 0; i < 3; ++i) AnnulerClick(p, history);
  EXPECT_EQ(t.grid(), puzzle);
  EXPECT_FALSE(ui.enabled(Ctl::Annuler));
  EXPECT_FALSE(history.undo(p));
}

// Whose each cell is — a symbol the player's, marks the player's even when they equal the
// cell's candidate list, small print the logic's — survives undo, redo, a save and an open.
TEST_F(Undo, EachCellStaysWhoseItIsThroughUndoRedoSaveAndOpen) {
  play();
  const int played = emptyCell(0), marks = emptyCell(2), sameAsList = emptyCell(3),
            logics = emptyCell(4);
  const std::string list(p.grand.WorkGrid[sameAsList].candidateString.view());
  ASSERT_GE(list.size(), 2u);
  entry(sameAsList, list);
  step([&] { ShowCandidates(p, logics, "9B"); });  // as the board's candidate display writes
  auto pencil = [&](int cell) { return (ComputeBoardMarks(p, -1)[cell] & kMarkPencil) != 0; };
  auto check = [&](const char* when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(LookOf(p, played).ink, Ink::Player);
    EXPECT_EQ(ui.cell(played).textColor(), clRed);
    EXPECT_TRUE(pencil(marks));
    EXPECT_TRUE(pencil(sameAsList));
    EXPECT_EQ(ui.cell(sameAsList).text(), list);
    EXPECT_FALSE(pencil(logics));
    EXPECT_EQ(ui.cell(logics).text(), "9B");
    EXPECT_EQ(ui.cell(logics).fontSize(), CandidateFontSize);
  };
  check("joué");
  for (int i = 0; i < 4; ++i) AnnulerClick(p, history);
  EXPECT_FALSE(pencil(marks));
  for (int i = 0; i < 4; ++i) RetablirClick(p, history);
  check("annulé puis rétabli");

  const std::filesystem::path dir = std::filesystem::path(config.root()) / "parties";
  std::filesystem::create_directories(dir);
  ui.saveAnswers.push_back((dir / "partie").string());
  SauveClick(p);
  EffaceClick(p);
  ui.openAnswers.push_back((dir / "partie.tvl16").string());
  OuvreClick(p);
  check("enregistré puis ouvert");
}

// The first press of a hint that makes the steps at a glance first is a step: undo takes the
// hint shown away, then those steps.
TEST_F(Undo, AHintsStepsAtAGlanceAreUndoneAfterTheHint) {
  t.load(OwnGrid("own-hard.txt", 0));
  const BoardState loaded = Capture(p);
  step([&] { IndiceClick(p); });
  ASSERT_TRUE(HintShowing(p));
  const std::string folded = t.grid();
  ASSERT_NE(folded, OwnGrid("own-hard.txt", 0));
  AnnulerClick(p, history);
  EXPECT_FALSE(HintShowing(p));
  EXPECT_EQ(t.grid(), folded);
  AnnulerClick(p, history);
  EXPECT_EQ(Capture(p), loaded);
  RetablirClick(p, history);
  EXPECT_EQ(t.grid(), folded);
}

TEST_F(Undo, ANewStepAfterAnUndoDropsTheStepsAhead) {
  play();
  AnnulerClick(p, history);
  AnnulerClick(p, history);
  EXPECT_TRUE(history.canRedo());
  entry(emptyCell(5), "12");
  EXPECT_FALSE(history.canRedo());
  EXPECT_FALSE(ui.enabled(Ctl::Retablir));
  EXPECT_EQ(history.size(), 2u);
}

TEST_F(Undo, KeysThatChangeNothingMakeNoStep) {
  t.load(puzzle);
  const int cell = emptyCell(0);
  EntryKeyDown(p, history);
  t.press(cell, Key::Right, "");
  EntryKeyUp(p, history);
  EntryKeyDown(p, history);
  t.press(cell, Key::Right, "", ShiftState{.shift = true});
  EntryKeyUp(p, history);
  // Ctrl and a keypad digit: a highlight, not a step.
  EntryKeyDown(p, history);
  t.press(cell, Key::Numpad0 + 3, "", ShiftState{.ctrl = true});
  EntryKeyUp(p, history);
  ASSERT_EQ(ui.itemIndex(Ctl::CC), 3);
  EXPECT_EQ(history.size(), 0u);
  EXPECT_FALSE(ui.enabled(Ctl::Annuler));
}

TEST_F(Undo, NothingIsUndoneWhileARunIsGoingOn) {
  play();
  t.selectStepByStep();
  Button1Click(p);
  const BoardState before = Capture(p);
  int waits = 0;
  ui.onWait = [&] {
    if (++waits == 1) {
      EXPECT_TRUE(history.running());
      EXPECT_FALSE(ui.enabled(Ctl::Annuler));
      EXPECT_FALSE(ui.enabled(Ctl::Retablir));
      const BoardState now = Capture(p);
      AnnulerClick(p, history);  // Ctrl+Z pressed while the step waits
      EXPECT_EQ(Capture(p), now);
      // An entry typed meanwhile belongs to the run's step.
      entry(emptyCell(6), "8E");
    }
    SuivantClick(p);
  };
  step([&] { Go(p); });
  ASSERT_GT(waits, 0);
  EXPECT_TRUE(ui.enabled(Ctl::Annuler));
  AnnulerClick(p, history);
  EXPECT_EQ(Capture(p), before);
}

TEST_F(Undo, TheHistoryKeepsTheLastThousandStepsInLittleMemory) {
  t.load(puzzle);
  const int a = emptyCell(0), b = emptyCell(1);
  for (int i = 0; i < 1100; ++i) entry(i % 2 ? a : b, i % 4 < 2 ? "12" : "34");
  EXPECT_EQ(history.size(), History::kMaxSteps);
  // An entry keeps the cells it changed, not the board.
  EXPECT_LT(history.bytes(), 1000u * 1024u);
  int undone = 0;
  while (history.undo(p)) ++undone;
  EXPECT_EQ(undone, 1000);
}

}  // namespace
}  // namespace tavelo
