#include "LongRun.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace tavelo {

namespace {

struct LongRuns : Kept {
  // The latest last; by pointer, since a run may start another while it executes.
  std::vector<std::unique_ptr<Steps>> runs;
  std::function<void()> ended;
  bool ending = false;
  // A run executes now (a box of it may be open): nothing resumes a run then.
  bool executing = false;
};

LongRuns* Current(const Program& p) { return static_cast<LongRuns*>(p.longRuns.get()); }

LongRuns& Own(Program& p) {
  if (!p.longRuns) p.longRuns = std::make_unique<LongRuns>();
  return *Current(p);
}

// The run goes to its next pause; once over it leaves the list, and when it was the last one,
// whoever waited for the end hears of it.
// (A run that throws is over too.)
void Stretch(Program& p, Steps* run) {
  LongRuns& runs = *Current(p);
  auto leave = [&] {
    std::erase_if(runs.runs, [&](const auto& r) { return r.get() == run; });
    if (!runs.runs.empty()) return;
    std::function<void()> ended = std::move(runs.ended);
    runs.ended = nullptr;
    if (ended) ended();
  };
  bool paused = false;
  runs.executing = true;
  try {
    paused = run->resume();
  } catch (...) {
    runs.executing = false;
    leave();
    throw;
  }
  runs.executing = false;
  if (!paused) leave();
}

}  // namespace

void StartLongRun(Program& p, Steps run) {
  LongRuns& runs = Own(p);
  runs.runs.push_back(std::make_unique<Steps>(std::move(run)));
  Stretch(p, runs.runs.back().get());
}

bool LongRunWaiting(const Program& p) {
  const LongRuns* runs = Current(p);
  return runs && !runs->runs.empty();
}

void GoOnWithLongRun(Program& p) {
  if (!LongRunWaiting(p) || Current(p)->executing) return;
  Stretch(p, Current(p)->runs.back().get());
}

void WhenLongRunsEnd(Program& p, std::function<void()> ended) {
  if (LongRunWaiting(p)) Current(p)->ended = std::move(ended);
}

void EndLongRuns(Program& p) {
  if (!LongRunWaiting(p)) return;
  p.state.GeneratorStop = true;
  p.state.BatchStop = true;
  LongRuns& runs = *Current(p);
  runs.ending = true;
  if (runs.executing) return;  // under one of its boxes: the close comes back once it returns
  while (LongRunWaiting(p)) GoOnWithLongRun(p);
  runs.ending = false;
}

bool LongRunsEnding(const Program& p) {
  const LongRuns* runs = Current(p);
  return runs && runs->ending;
}

}  // namespace tavelo
