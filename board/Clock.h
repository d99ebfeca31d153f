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

// A time as "hh:mm:ss". A span that crosses midnight is counted across it; the hours wrap
// after a day.
std::string FormatClock(double dayFraction);

}  // namespace tavelo
