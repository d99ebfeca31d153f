#pragma once
#include <functional>

class QWidget;

namespace tavelo {
struct Program;
}

namespace tavelo::qt {

// Runs the program's handlers in the window, and after each one the solve it released (a step
// waits for "Suite" in the window's own event loop, never inside a handler) and the next stretch
// of a long run (the generator's, a download's), taken up from the event loop until it ends.
// Handlers nest only under a box; a close asked for meanwhile waits until the outermost one
// returns, and a box open then is answered as cancelled, so that nothing holds the window open.
class HandlerRunner {
 public:
  // `afterEach` runs after every handler and every stretch of a long run (the board's marks).
  HandlerRunner(QWidget& window, std::function<void()> afterEach);

  void setProgram(Program& program) { program_ = &program; }
  // What the program says before the window closes (it keeps the game; see Wiring.cpp).
  void setCloseQuery(std::function<bool(Program&)> query) { closeQuery_ = std::move(query); }

  void run(const std::function<void(Program&)>& handler);
  bool running() const { return handlerDepth_ > 0; }

  // The window is asked to close: true when it may close now, false when a handler still runs
  // (it closes once the outermost one has returned).
  bool closeAsked();
  // The window manager asked to close the window while a box blocked it.
  void closeRequestedUnderBox();
  // The player asked to close the window while a handler runs: boxes are no longer shown.
  bool closing();

  // Stretches of a long run follow one another from the event loop until it ends.
  void goOnWithLongRuns();

 private:
  // The long run goes on, stretch after stretch, for a few tens of milliseconds.
  void stretch(Program& p);

  // The modal box open, if any, answered as cancelled.
  void dismissBox();

  QWidget& window_;
  std::function<void()> afterEach_;
  Program* program_ = nullptr;
  std::function<bool(Program&)> closeQuery_;
  int handlerDepth_ = 0;
  bool closePending_ = false;
  // A stretch of a long run is queued on the event loop.
  bool stretchQueued_ = false;
};

}  // namespace tavelo::qt
