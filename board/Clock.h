#pragma once
#include <string>

#include "model/Program.h"

namespace tavelo {

// The stopwatch of the panel Temps: Depart starts and stops it, Repos ("Pause") pauses it. A
// pause shows the exact time it holds; on a stopped clock it holds the time of the stop, and
// unticking it makes the clock go on from there.
void DepartClick(Program& p);
void ReposClick(Program& p);
// Each second while the clock runs.
void TimerTimer(Program& p);
// Starts or stops the clock's ticking (the window's timer runs exactly then).
void SetClockRunning(Program& p, bool running);

// The most the clock counts: 9999:59:59. A game is timed in hours, sometimes over days, never
// for a year.
inline constexpr long kMaxClockSeconds = 9999L * 3600 + 59 * 60 + 59;

// The whole seconds of a span of days, hours past a day kept, at most kMaxClockSeconds. A
// negative span is one read across midnight on a clock of the time of day: the days it lacks
// are added back.
long ClockSeconds(double days);
// Seconds as "hh:mm:ss", hours past 24 kept ("100:00:00").
std::string FormatClockSeconds(long seconds);
// A span of days as the clock shows it.
std::string FormatClock(double days);

}  // namespace tavelo
