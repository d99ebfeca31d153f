#include "Givens.h"

#include "view/CellView.h"

namespace tavelo {

void VoirClick(Program& p) {
  const bool quiet = p.state.QuietPlacement;
  p.state.QuietPlacement = true;
  for (int i = 0; i < kCells; ++i) {
    Cell& c = p.grand.WorkGrid[i];
    CellView& view = *c.view;
    if (const char given = p.grand.ThirdGrid[i].value) {
      c.value = given;
      c.candidateString.assign(given);
      c.candidates[0] = given;  // keeps the cell's candidate list in step with its string
      view.setText(std::string_view(&given, 1));
      view.setTextColor(clBlack);
      c.candidateCount = 1;
    } else {
      // The candidate lists stay stale with a count of 16: every solve starts by resetting them.
      c.value = 0;
      view.setText("");
      view.setTextColor(clRed);
      c.candidateCount = 16;
    }
    view.setBackground(clCream);
  }
  p.state.QuietPlacement = quiet;
}

}  // namespace tavelo
