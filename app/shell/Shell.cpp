#include "Shell.h"

#include "Help.h"

#include "generator/Fabrication.h"
#include "model/Modes.h"
#include "solver/Givens.h"

namespace tavelo {

void FormActivate(Program& p, ShellState& shell) {
  if (shell.activated) return;
  shell.activated = true;
  RememberTitle(p);
  BringTabToFront(p, kTabResolution);
}

bool FormCloseQuery(Program& p) {
  p.state.StepDisplayOn = false;
  p.state.HoldStep = false;
  p.state.GeneratorStop = true;  // a generator run ends at its next pump, so the window can go
  return true;
}

void MenuChanging(Program& p) {
  p.state.HoldStep = false;
  VoirClick(p);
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
  p.screen.setItemIndex(Ctl::Menu, page);
  if (old == kTabFabrication) TabFabHide(p);
  if (page == kTabFabrication) TabFabShow(p);
  MenuChange(p);
}

void DebloqueMouseUp(Program& p, ShiftState shift) {
  if (!(shift.ctrl && shift.alt)) return;
  p.screen.setVisible(Ctl::Attente, false);
  p.screen.setText(Ctl::Attente, kAttenteCaption);
  p.screen.setEnabled(Ctl::TabFab, true);
}

}  // namespace tavelo
