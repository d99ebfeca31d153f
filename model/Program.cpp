/*
 * Builds the program around its screen and platform, reads its starting modes from the controls
 * and starts the clock. It also keeps the commands' flags in step with the controls they enable,
 * and takes the mode controls' states into Program::modes.
 */
#include "Program.h"

#include "BoardState.h"
#include "Modes.h"

namespace tavelo {

Program::Program(Screen& screen_, Platform& platform_, Background& background_,
                 Background& reports_)
    : screen(screen_), platform(platform_), background(background_), reports(reports_) {
  // Runs before anything reads the modes, so they start as the controls were designed.
  TakeModesFromControls(*this);
  // The clock counts from the start of the program until its first start; a pause before that
  // holds a time of zero.
  state.StartTime = platform.timeOfDay();
  state.PauseTime = state.StartTime;
}

Program::~Program() = default;

namespace {

// Null for any control without a flag in Commands; EnableCommand then only changes the screen.
bool* CommandFlag(Program::Commands& c, Ctl command) {
  switch (command) {
    case Ctl::Go:
      return &c.go;
    case Ctl::Aller:
      return &c.aller;
    case Ctl::Info:
      return &c.info;
    case Ctl::Ajustage:
      return &c.ajustage;
    case Ctl::Candidat:
      return &c.candidat;
    default:
      return nullptr;
  }
}

}  // namespace

void EnableCommand(Program& p, Ctl command, bool enabled) {
  if (bool* flag = CommandFlag(p.commands, command)) *flag = enabled;
  p.screen.setEnabled(command, enabled);
}

void TakeModesFromControls(Program& p) {
  // Every control that shows a mode, each read once.
  for (Ctl c : {Ctl::Choix, Ctl::Candidat, Ctl::PaP, Ctl::Direct, Ctl::NivFab, Ctl::NivExact,
                Ctl::Symetrie, Ctl::Menu})
    TakeModeFromControl(p, c);
}

void TakeModeFromControl(Program& p, Ctl control) {
  const Screen& ui = p.screen;
  Modes& m = p.modes;
  switch (control) {
    case Ctl::Choix: m.choix = ui.itemIndex(control); break;
    case Ctl::Candidat: m.pencilMarks = ui.checked(control); break;
    case Ctl::PaP:
    // PaP and Direct both reread the two buttons, since a click on one changes the other.
    case Ctl::Direct:
      // Two radio buttons: a click on one unticks the other.
      m.stepByStep = ui.checked(Ctl::PaP);
      m.direct = ui.checked(Ctl::Direct);
      break;
    case Ctl::NivFab: m.level = ui.itemIndex(control); break;
    case Ctl::NivExact: m.exactLevel = ui.checked(control); break;
    case Ctl::Symetrie: m.symmetry = ui.itemIndex(control); break;
    case Ctl::Menu: m.tab = ui.itemIndex(control); break;
    default: break;
  }
}

}  // namespace tavelo
