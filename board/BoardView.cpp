#include "BoardView.h"

#include "Highlight.h"
#include "board/HintHandlers.h"
#include "model/GridOperations.h"
#include "board/StepHandlers.h"
#include "board/SolveRun.h"

namespace tavelo {

std::string CellHint(int cell) {
  const int row = cell / 16, column = cell % 16;
  return "C " + std::to_string(column + 1) + "  L " + std::to_string(row + 1) + "\n   R " +
         std::to_string(RegionNumber(row, column));
}

void CCChange(Program& p) {
  const int m = p.screen.itemIndex(Ctl::CC);
  const char symbol = SymbolChar(m);
  for (Cell& c : Work(p)) {
    const bool holds = m != 0 && symbol &&
                       (c.value == symbol ||
                        (ViewShowsPencilMarks(c, *c.view) && SmallPrintHolds(*c.view, symbol)));
    c.view->setBackground(holds ? clYellow : clCream);
  }
}

void ChoixClick(Program& p) {
  Screen& ui = p.screen;
  ui.clearLog();
  ui.setEnabled(Ctl::Candidat, true);
  ui.setVisible(Ctl::Solution, true);
  SelectDirect(p);
  const bool solving = SolvingMode(p);
  for (Cell& c : Work(p)) {
    CellView& view = *c.view;
    if (!view.text().empty()) continue;
    if (solving) {
      view.setTextColor(clRed);
    } else {
      view.setTextColor(clBlack);
      view.setFontSize(ValueFontSize);
    }
  }
}

void AvanceesClick(Program& p) {
  p.prefs.advancedTechniques = p.screen.checked(Ctl::Avancees);
}

void SetChoix(Program& p, int item) {
  if (ModeGroupItem(p) == item) return;
  p.screen.setItemIndex(Ctl::Choix, item);
  ChoixClick(p);
}

void DrawBoard(Program& p, bool showCandidates) {
  for (int i = 0; i < kCells; ++i) {
    const Cell& c = p.grand.WorkGrid[i];
    CellView& view = *c.view;
    if (c.value) {
      view.setFontSize(ValueFontSize);
      view.setText(std::string_view(&c.value, 1));
      view.setTextColor(p.grand.ThirdGrid[i].value ? clBlack : clRed);
    } else if (showCandidates) {
      view.setFontSize(CandidateFontSize);
      view.setTextColor(clRed);
      view.setText(c.candidateString.view());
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
    c.view->setText("");
    c.view->setBackground(clCream);
    c.view->setTextColor(clBlack);
  }
  p.state.TechniquesUsed.fill(false);
  Screen& ui = p.screen;
  ui.setItemIndex(Ctl::CC, 0);
  EnableSolveButtons(ui, false);
  SetChoix(p, kChoixSetup);
  ui.clearLog();
  ForgetHints(p);
  ui.setText(Ctl::Indication, "");
  ui.setVisible(Ctl::Indication, false);
}

}  // namespace tavelo
