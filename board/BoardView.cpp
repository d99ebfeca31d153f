/*
 * Handlers of the board's own controls, and the drawing of WorkGrid onto the 256 cell views. The
 * mode group sets the ink that empty views take, the "Voir les" list shades cells by what they
 * hold, and DrawBoard writes values and, when asked, candidates. EffaceClick is the common reset:
 * it abandons a waiting solve before touching any cell, empties every cell and the technique
 * record, then returns the mode group to setup through SetChoix, which runs ChoixClick only on a
 * change.
 */
#include "BoardView.h"

#include "Highlight.h"
#include "board/HintHandlers.h"
#include "model/GridOperations.h"
#include "model/PlayRecords.h"
#include "board/StepHandlers.h"
#include "board/SolveRun.h"

namespace tavelo {

std::string CellHint(int cell) {
  // Cells are numbered row by row, 16 to a row: cell 165 is row 10, column 5, shown as "C 6  L
  // 11".
  const int row = cell / 16, column = cell % 16;
  return "C " + std::to_string(column + 1) + "  L " + std::to_string(row + 1) + "\n   R " +
         std::to_string(RegionNumber(row, column));
}

void CCChange(Program& p) {
  const int m = p.screen.itemIndex(Ctl::CC);
  const char symbol = SymbolChar(m);
  for (int i = 0; i < kCells; ++i) {
    // Item 0, or an item with no symbol, highlights nothing, so every cell goes back to plain.
    const bool holds =
        m != 0 && symbol &&
        (Work(p)[i].value == symbol || (ShowsPencilMarks(p, i) && SmallPrintHolds(p, i, symbol)));
    SetShade(p, i, holds ? Shade::Highlight : Shade::Plain);
  }
}

void ChoixClick(Program& p) {
  TakeModeFromControl(p, Ctl::Choix);
  Screen& ui = p.screen;
  ui.clearLog();
  EnableCommand(p, Ctl::Candidat, true);
  ui.setVisible(Ctl::Solution, true);
  SelectDirect(p);
  const bool solving = SolvingMode(p);
  for (int i = 0; i < kCells; ++i) {
    // Views that already show text keep their ink; only empty ones take the mode's ink for the
    // next symbol typed.
    if (!TextOf(p, i).empty()) continue;
    if (solving) {
      SetInk(p, i, Ink::Player);
    } else {
      SetInk(p, i, Ink::Given);
      SetPrint(p, i, Print::Value);
    }
  }
}

void CandidatClick(Program& p) { TakeModeFromControl(p, Ctl::Candidat); }

void AvanceesClick(Program& p) {
  p.prefs.advancedTechniques = p.screen.checked(Ctl::Avancees);
}

void SetChoix(Program& p, int item) {
  // Ends early when the item is already selected, so the log is not cleared again.
  if (ModeGroupItem(p) == item) return;
  SetModeGroupItem(p, item);
  ChoixClick(p);
}

void DrawBoard(Program& p, bool showCandidates) {
  for (int i = 0; i < kCells; ++i) {
    const Cell& c = p.grand.WorkGrid[i];
    if (c.value) {
      // A symbol already in red keeps who placed it; any other is the solver's.
      const Ink ink = p.grand.ThirdGrid[i].value   ? Ink::Given
                      : IsPlayedInk(p.look[i].ink) ? p.look[i].ink
                                                   : Ink::Solver;
      ShowValue(p, i, c.value, ink);
    } else if (showCandidates) {
      ShowCandidates(p, i, c.candidateString.view());
    }
  }
}

void EffaceClick(Program& p) {
  // A solve waiting for "Suite" must not go on over the new board ("Charger", a download and
  // the generator reset the board here too).
  AbandonSolves(p);
  for (int i = 0; i < kCells; ++i) {
    Cell& c = p.grand.WorkGrid[i];
    ClearCell(p, i);
    OpenCellToAllCandidates(c);
    ShowText(p, i, "");
    CellLook look = p.look[i];
    look.shade = Shade::Plain;
    look.ink = Ink::Given;
    look.marks = SymbolText();
    Paint(p, i, look);
  }
  p.state.TechniquesUsed.fill(false);
  Screen& ui = p.screen;
  ui.setItemIndex(Ctl::CC, 0);
  EnableSolveButtons(p, false);
  SetChoix(p, kChoixSetup);
  ui.clearLog();
  ForgetHints(p);
  ui.setText(Ctl::Indication, "");
  ui.setVisible(Ctl::Indication, false);
  NoteBoardRestarted(p);
}

}  // namespace tavelo
