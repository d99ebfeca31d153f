#pragma once
#include <time.h>

namespace tavelo::bench {

// CPU time of the whole process, in seconds: what a run costs, whatever else the shared
// machine is doing.
inline double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace tavelo::bench
