/*
 * Places every single of the position the player sees, checked first against the known solution.
 * FindSingles sorts the position into one kind; each kind but Found ends with a message or a
 * yes/no question, and changes the board only if the player agrees to a check or to see the wrong
 * marks. Found places the singles in hint ink, trims the other cells' small print, shows the count
 * line and counts a hint.
 */
#include "board/Evidences.h"

#include <string>

#include "board/BoardView.h"
#include "board/HintHandlers.h"
#include "model/GridOperations.h"
#include "model/PlayRecords.h"
#include "solver/Singles.h"

namespace tavelo {

namespace {

// An empty text hides the line rather than showing a blank one.
void SetIndication(Program& p, const std::string& text) {
  p.screen.setText(Ctl::Indication, text);
  p.screen.setVisible(Ctl::Indication, !text.empty());
}

constexpr const char* kCaption = "Placer les évidences";

}  // namespace

void EvidencesClick(Program& p) {
  if (p.solve || p.state.GeneratorRunning || p.state.AdjustRunning || p.state.FabricationShown)
    return;
  Screen& ui = p.screen;
  ForgetHint(p);
  KnownSolutionCount(p);
  const PlayerPosition seen = PlayerSeenPosition(p);
  const Singles singles = FindSingles(seen, p.state.Solution);
  switch (singles.kind) {
    case Singles::Kind::Found:
      break;
    case Singles::Kind::None:
      SetIndication(p, kSinglesNone);
      return;
    case Singles::Kind::Complete:
      ui.showMessage(kHintSolved);
      return;
    case Singles::Kind::Wrong:
      if (ui.askYesNo(std::string(kHintWrong) + "\n\n" + kMsgOfferCheck, kCaption))
        VerifierClick(p);
      return;
    case Singles::Kind::WrongMarks: {
      Hint marks;
      marks.cells = singles.cells;
      if (ui.askYesNo(
              WrongMarksText(marks) + (marks.cells.size() == 1 ? "\n\nVoulez-vous la voir ?"
                                                               : "\n\nVoulez-vous les voir ?"),
              kCaption))
        for (int cell : marks.cells) SetShade(p, cell, Shade::Wrong);
      return;
    }
    case Singles::Kind::AgainstGiven: {
      Hint against;
      against.cells = singles.cells;
      ui.showMessage(AgainstGivenText(against, seen.givens, seen.entries));
      return;
    }
    case Singles::Kind::Contradiction:
      ui.showMessage(kSinglesContradiction);
      return;
  }

  // Bits, built with SymbolBit, of the symbols just placed among each cell's peers; the other
  // cells' small print loses exactly these.
  std::array<std::uint32_t, kCells> taken{};  // what each cell's peers now hold, of the new
  for (const auto& [cell, symbol] : singles.placed) {
    PlaceSymbol(Work(p)[cell], symbol);
    ShowValue(p, cell, symbol, Ink::Hint);
    if (LookOf(p, cell).shade == Shade::Wrong) SetShade(p, cell, Shade::Plain);
    for (int peer : Work(p)[cell].peers) taken[peer] |= SymbolBit(symbol);
  }
  for (int i = 0; i < kCells; ++i) {
    const std::uint32_t shown = seen.shown[i];
    // Skipped: cells with no small print, cells holding a value, and cells whose small print
    // shares no bit with taken; the rest keep shown minus taken.
    if (!shown || Work(p)[i].value || !(shown & taken[i])) continue;
    ShowLeftInSmallPrint(p, i, shown & ~taken[i]);
  }
  SetIndication(p, SinglesText(singles));
  CCChange(p);
  NoteHelp(p, Help::Hint);
}

}  // namespace tavelo
