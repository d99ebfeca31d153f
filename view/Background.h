#pragma once
#include <atomic>
#include <functional>

namespace tavelo {

// Work the program does beside the window's event loop, one task at a time: a newer task
// cancels the one still running. `work` runs away from the event loop and touches nothing of the
// program's (`cancelled` turns true when it should give up); `done` then runs on the event loop,
// unless the task was cancelled first. The window runs the work on a thread of its own;
// ImmediateBackground runs both at once, in order, so that the tests and the command-line tool
// stay deterministic.
class Background {
 public:
  virtual ~Background() = default;
  virtual void start(std::function<void(const std::atomic<bool>& cancelled)> work,
                     std::function<void()> done) = 0;
  // The task still running, if any, is dropped: its `done` will not run.
  virtual void cancel() = 0;
};

class ImmediateBackground final : public Background {
 public:
  void start(std::function<void(const std::atomic<bool>& cancelled)> work,
             std::function<void()> done) override {
    const std::atomic<bool> never{false};
    work(never);
    done();
  }
  void cancel() override {}
};

// One ImmediateBackground for the whole process.
Background& DefaultBackground();

}  // namespace tavelo
