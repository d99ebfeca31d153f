#include "Clock.h"

#include <cmath>
#include <cstdio>

namespace tavelo {

std::string FormatClock(double dayFraction) {
  double f = dayFraction - std::floor(dayFraction);  // across midnight, and past a whole day
  long seconds = std::lround(std::floor(f * 86400.0 + 1e-6)) % 86400;
  char text[16];
  std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", seconds / 3600, seconds / 60 % 60,
                seconds % 60);
  return text;
}

void TimerTimer(Program& p) {
  p.screen.setText(Ctl::Temps, FormatClock(p.platform.timeOfDay() - p.state.StartTime));
}

void DepartClick(Program& p) {
  Screen& ui = p.screen;
  const bool running = !ui.enabled(Ctl::Timer);
  ui.setEnabled(Ctl::Timer, running);
  if (running) {
    p.state.PauseTime = p.platform.timeOfDay();
    p.state.StartTime = p.state.PauseTime;
  }
  ui.setText(Ctl::Temps, FormatClock(0.0));
  if (ui.checked(Ctl::Repos)) {
    ui.setChecked(Ctl::Repos, false);
    ReposClick(p);
  }
}

void ReposClick(Program& p) {
  Screen& ui = p.screen;
  State& s = p.state;
  if (ui.checked(Ctl::Repos)) {
    if (!ui.enabled(Ctl::Timer)) {
      // A stopped clock has nothing to pause: "Pause" stays unticked, so that unticking it can
      // never resume a time nobody played. Ticked means paused, for the saved game too.
      ui.setChecked(Ctl::Repos, false);
      return;
    }
    ui.setEnabled(Ctl::Timer, false);
    s.PauseTime = p.platform.timeOfDay();
  } else {
    ui.setEnabled(Ctl::Timer, true);
    s.StartTime += p.platform.timeOfDay() - s.PauseTime;
  }
}

}  // namespace tavelo
