#include "Givens.h"

#include "model/GridOperations.h"
#include "view/CellView.h"

namespace tavelo {

void VoirClick(Program& p) {
  const bool quiet = p.state.QuietPlacement;
  p.state.QuietPlacement = true;
  for (int i = 0; i < kCells; ++i) {
    Cell& c = p.grand.WorkGrid[i];
    CellLook look = p.look[i];
    look.shade = Shade::Plain;
    look.marks = SymbolText();
    if (const char given = p.grand.ThirdGrid[i].value) {
      PlaceSymbol(c, given);  // the candidate list in step with the string
      ShowText(p, i, std::string_view(&given, 1));
      look.ink = Ink::Given;
    } else {
      // The candidate lists stay stale with a count of 16: every solve starts by resetting them.
      OpenCell(c);
      ShowText(p, i, "");
      look.ink = Ink::Player;
    }
    Paint(p, i, look);
  }
  p.state.QuietPlacement = quiet;
}

}  // namespace tavelo
