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
  // A start counts from now; a stop remembers when, so that a pause taken on the stopped clock
  // holds the time it had, and unticking it goes on from there.
  p.state.PauseTime = p.platform.timeOfDay();
  if (running) p.state.StartTime = p.state.PauseTime;
  ui.setText(Ctl::Temps, FormatClock(0.0));
  if (ui.checked(Ctl::Repos)) {
    ui.setChecked(Ctl::Repos, false);
    ReposClick(p);
  }
}

void ReposClick(Program& p) {
  Screen& ui = p.screen;
  State& s = p.state;
  const double now = p.platform.timeOfDay();
  if (ui.checked(Ctl::Repos)) {
    // Paused at the exact time, not at the last second the display showed. A stopped clock
    // pauses at the time of its stop (PauseTime already holds it).
    if (ui.enabled(Ctl::Timer)) {
      ui.setEnabled(Ctl::Timer, false);
      s.PauseTime = now;
    }
    ui.setText(Ctl::Temps, FormatClock(s.PauseTime - s.StartTime));
  } else {
    ui.setEnabled(Ctl::Timer, true);
    s.StartTime += now - s.PauseTime;
    ui.setText(Ctl::Temps, FormatClock(now - s.StartTime));
  }
}

}  // namespace tavelo
