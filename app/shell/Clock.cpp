/*
 * Keeps the on-screen clock: times of day are fractions of a day, the shown time is the current
 * time minus StartTime, and a pause is later removed by moving StartTime forward by its length.
 */
#include "Clock.h"

#include <cmath>
#include <cstdio>

namespace tavelo {

std::string FormatClock(double dayFraction) {
  double f = dayFraction - std::floor(dayFraction);  // across midnight, and past a whole day
  // The small epsilon keeps a value landing a hair under a whole second from losing that second;
  // 0.5 gives 43200 seconds, shown "12:00:00".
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
    s.ClockPaused = ui.enabled(Ctl::Timer);
    if (!s.ClockPaused) return;  // a stopped clock stays stopped, at "00:00:00"
    ui.setEnabled(Ctl::Timer, false);
    s.PauseTime = p.platform.timeOfDay();
  } else {
    // Resuming a clock that was stopped would show a time nobody played.
    if (!s.ClockPaused) return;
    s.ClockPaused = false;
    ui.setEnabled(Ctl::Timer, true);
    // Moving the start forward by the pause's length leaves the shown time where it stopped.
    s.StartTime += p.platform.timeOfDay() - s.PauseTime;
  }
}

}  // namespace tavelo
