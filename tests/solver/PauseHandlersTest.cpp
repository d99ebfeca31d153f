// While a shown step waits, any handler of the window may run and change the grid under the
// technique that waits: the user types into the cell about to lose a candidate, erases it, or
// a handler stops the search. The techniques must go on from the grid as it then is, without
// reading or writing past the candidates in use (the sanitizers of the test build watch that),
// and the solve must come to an end.

#include <gtest/gtest.h>

#include "model/GridOperations.h"
#include "board/SolveHandlers.h"
#include "board/StepHandlers.h"
#include "tests/support/TestProgram.h"

namespace tavelo {
namespace {

using testing::TestProgram;

enum class Change { Erase, Type, Reopen, Stop, Nothing };

// What the cell entry leaves in a cell: an erased cell keeps its texts but counts 16 again;
// a typed symbol solves it; a new grid opens it fully.
void Apply(Program& p, int cell, Change change) {
  Cell& c = p.grand.WorkGrid[cell];
  switch (change) {
    case Change::Erase:
      c.value = 0;
      c.candidateCount = 16;
      break;
    case Change::Type:
      PlaceSymbol(c, c.candidateString.empty() ? '1' : c.candidateString[0]);
      break;
    case Change::Reopen:
      c.value = 0;
      c.candidateCount = 16;
      c.candidateString = SymbolAlphabet;
      for (int j = 0; j < 16; ++j) c.candidates[j] = SymbolAlphabet[j];
      break;
    case Change::Stop:
      p.state.StopSearch = true;
      break;
    case Change::Nothing:
      break;
  }
}

TEST(PauseHandlers, ChangesDuringAShownStepAreSurvived) {
  int solves = 0, changed = 0;
  for (const char* file : {"own-givens110.txt", "own-givens100.txt"}) {
    const auto puzzles = testing::OwnGrids(file);
    for (std::size_t n = 0; n < puzzles.size(); ++n) {
      for (Change change : {Change::Erase, Change::Type, Change::Reopen, Change::Stop}) {
        SCOPED_TRACE(std::string(file) + ":" + std::to_string(n));
        TestProgram t;
        t.load(puzzles[n]);
        t.selectStepByStep();
        Button1Click(t.p);
        // At the 7th, 14th and 21st step of the eight techniques, the cell that waits to change
        // (or, for the hidden pairs and sets, the first cause) is changed during the pause.
        int shown = 0;
        t.screen.onWait = [&] {
          const std::string& line = t.screen.log.back();
          const bool simple =
              line.starts_with("ELIMINATION SIMPLE") || line.starts_with("CANDIDAT ISOLE");
          if (!simple && ++shown % 7 == 0 && shown <= 21) {
            int target = -1;
            for (int i = 0; i < kCells && target < 0; ++i)
              if (t.screen.cell(i).background() == clAqua) target = i;
            for (int i = 0; i < kCells && target < 0; ++i)
              if (t.screen.cell(i).background() == clYellow) target = i;
            if (target >= 0) {
              Apply(t.p, target, change);
              ++changed;
            }
          }
          SuivantClick(t.p);
        };
        Go(t.p);
        ++solves;
        // The solve ended and gave the buttons back.
        EXPECT_TRUE(t.screen.enabled(Ctl::Go));
        for (const Cell& c : t.p.grand.WorkGrid) {
          EXPECT_GE(c.candidateCount, 1);
          EXPECT_LE(c.candidateCount, 16);
        }
      }
    }
  }
  EXPECT_EQ(solves, 80);
  EXPECT_GT(changed, 100);
}

}  // namespace
}  // namespace tavelo
