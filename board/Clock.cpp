#include "Clock.h"

#include <cmath>
#include <cstdio>

namespace tavelo {

long ClockSeconds(double days) {
  double seconds = std::floor(days * 86400.0 + 1e-6);
  if (seconds < 0) seconds += 86400.0 * std::ceil(-seconds / 86400.0);
  if (!(seconds < static_cast<double>(kMaxClockSeconds))) return kMaxClockSeconds;  // NaN too
  return static_cast<long>(seconds);
}

std::string FormatClockSeconds(long seconds) {
  if (seconds < 0) seconds = 0;
  if (seconds > kMaxClockSeconds) seconds = kMaxClockSeconds;
  char text[24];
  std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", seconds / 3600, seconds / 60 % 60,
                seconds % 60);
  return text;
}

std::string FormatClock(double days) { return FormatClockSeconds(ClockSeconds(days)); }

void TimerTimer(Program& p) {
  p.screen.setText(Ctl::Temps, FormatClock(p.platform.timeOfDay() - p.state.StartTime));
}

void SetClockRunning(Program& p, bool running) {
  p.state.ClockRunning = running;
  p.screen.setEnabled(Ctl::Timer, running);
}

void DepartClick(Program& p) {
  Screen& ui = p.screen;
  const bool running = !p.state.ClockRunning;
  SetClockRunning(p, running);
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
    if (s.ClockRunning) {
      SetClockRunning(p, false);
      s.PauseTime = now;
    }
    ui.setText(Ctl::Temps, FormatClock(s.PauseTime - s.StartTime));
  } else {
    SetClockRunning(p, true);
    s.StartTime += now - s.PauseTime;
    ui.setText(Ctl::Temps, FormatClock(now - s.StartTime));
  }
}

}  // namespace tavelo
