#include "Shell.h"

#include "Help.h"

#include "board/Fabrication.h"
#include "model/BoardState.h"
#include "board/HintHandlers.h"
#include "model/Modes.h"
#include "board/Givens.h"
#include "board/StepHandlers.h"
#include "board/LongRun.h"
#include "board/SolveRun.h"

namespace tavelo {

void FormActivate(Program& p, ShellState& shell) {
  if (shell.activated) return;
  shell.activated = true;
  RememberTitle(p, shell.title);
  BringTabToFront(p, kTabResolution);
}

bool FormCloseQuery(Program& p) {
  p.state.StepDisplayOn = false;
  p.state.HoldStep = false;
  // Every run ends quietly, so that the window can go without a further box: a solve waiting
  // at a step at once (one showing a box when the box returns), a generator run, a download or
  // a batch between two stretches at once, from where it paused (one showing a box when the
  // box returns, at its next pause).
  AbandonSolves(p);
  EndLongRuns(p);
  return true;
}

void MenuChanging(Program& p) {
  p.state.HoldStep = false;
  AbandonSolves(p);  // the solve of the old tab ends here: no step of it runs afterwards
  // The board itself stays: a tab is no reason to lose a game. Only what pointed at it for the
  // old tab goes (a hint, a step's or a highlight's colours).
  ForgetHint(p);
  for (int i = 0; i < kCells; ++i) SetShade(p, i, Shade::Plain);
}

void MenuChange(Program& p) {
  const int page = FrontTab(p);
  if (page == kTabResolution || page == kTabFabrication)
    p.screen.setVisible(Ctl::ChampProxy, false);
  p.screen.setItemIndex(Ctl::CC, 0);
}

void MenuUserSwitch(Program& p, int page) {
  const int old = FrontTab(p);
  if (old == page) return;
  MenuChanging(p);
  std::unique_ptr<BoardState> aside = std::move(p.gameAside);
  SetFrontTab(p, page);
  if (old == kTabFabrication) TabFabHide(p);
  if (page == kTabFabrication) {
    PutGameAside(p);
    TabFabShow(p);
  }
  MenuChange(p);
  if (old == kTabFabrication) GiveGameBack(p, std::move(aside));
}

void DebloqueMouseUp(Program& p, ShiftState shift) {
  if (!(shift.ctrl && shift.alt)) return;
  p.screen.setVisible(Ctl::Attente, false);
  p.screen.setText(Ctl::Attente, kAttenteCaption);
  p.screen.setEnabled(Ctl::TabFab, true);
}

}  // namespace tavelo
