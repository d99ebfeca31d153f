#include "Program.h"

#include "BoardState.h"

namespace tavelo {

Program::Program(Screen& screen_, Platform& platform_, Background& background_)
    : screen(screen_), platform(platform_), background(background_) {
  for (int i = 0; i < kCells; ++i) grand.WorkGrid[i].view = &screen.cellView(i);
  // The clock counts from the start of the program until its first start; a pause before that
  // holds a time of zero.
  state.StartTime = platform.timeOfDay();
  state.PauseTime = state.StartTime;
}

Program::~Program() = default;

namespace {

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

}  // namespace tavelo
