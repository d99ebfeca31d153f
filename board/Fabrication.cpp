/*
 * Show and hide handlers of the Fabrication tab, its level and option controls, and the player's
 * game kept aside while the tab is shown. Showing releases a held step, sets FabricationShown and
 * construction mode and puts the board back to its givens; hiding clears both flags.
 * BringTabToFront runs the old page's hide before the new page's show.
 */
#include "Fabrication.h"

#include "board/BoardView.h"
#include "model/BoardState.h"
#include "model/GridOperations.h"
#include "model/Modes.h"
#include "board/SolveHandlers.h"
#include "board/Givens.h"
#include "board/StepHandlers.h"

namespace tavelo {

void TabFabShow(Program& p) {
  ResetCandidates(p);
  p.state.HoldStep = false;  // a step still waiting for "Suite" goes on
  ChoixClick(p);
  p.state.FabricationShown = true;
  SetConstructionMode(p, true);
  SelectDirect(p);
  VoirClick(p);
  SetChoix(p, kChoixSetup);
}

void TabFabHide(Program& p) {
  SetChoix(p, kChoixSetup);
  p.state.BuildingGivens = false;
  p.state.FabricationShown = false;
  SetConstructionMode(p, false);
  p.screen.setVisible(Ctl::Attente, false);
}

void NivFabClick(Program& p) {
  TakeModeFromControl(p, Ctl::NivFab);
  SetConstructionMode(p, true);
  p.screen.setEnabled(Ctl::Bcandidats, true);
  p.screen.setEnabled(Ctl::Auto, true);
}

void SetNivFab(Program& p, int item) {
  // As with SetChoix, an unchanged level runs no handler.
  if (ConstructionLevel(p) == item) return;
  SetConstructionLevel(p, item);
  NivFabClick(p);
}

void NivExactClick(Program& p) { TakeModeFromControl(p, Ctl::NivExact); }
void SymetrieChange(Program& p) { TakeModeFromControl(p, Ctl::Symetrie); }

void BcandidatsClick(Program& p) {
  SolveToEnd(p);
  DrawBoard(p, true);
}

void PutGameAside(Program& p) { p.gameAside = std::make_unique<BoardState>(Capture(p)); }

void GiveGameBack(Program& p, std::unique_ptr<BoardState> aside) {
  // A null aside or changed givens means a new puzzle: the board then only shows its givens.
  if (aside && SameGivens(*aside, p)) {
    Restore(p, *aside);
  } else {
    VoirClick(p);
  }
}

void BringTabToFront(Program& p, int page) {
  const int old = FrontTab(p);
  if (old == page) return;
  SetFrontTab(p, page);
  if (old == kTabFabrication) {
    TabFabHide(p);
    p.gameAside.reset();
  }
  if (page == kTabFabrication) TabFabShow(p);
}

}  // namespace tavelo
