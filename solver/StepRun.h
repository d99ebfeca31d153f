#pragma once
// A run of the solver that can stop at a step for someone to see it, and go on later from
// exactly there. The techniques are coroutines: each `co_yield`s the step it is about to make
// when a step is wanted, and `co_await`s the runs it starts inside itself (simple elimination
// inside every other technique, the techniques inside the cascade, the cascade inside a
// solve). Whoever owns the outermost run resumes it: the window shows the step it stopped at
// and goes back to its own event loop until "Suite"; a headless consumer resumes it at once.
// A run dropped while it stands at a step ends there: its frames go, nothing of it runs again.

#include <coroutine>
#include <cstddef>
#include <exception>
#include <functional>
#include <utility>

#include "solver/Step.h"

namespace tavelo {

// What a run stops at: the step it is about to make, or nothing when the run has shown
// something of its own (the proposal of a guess) and only waits.
struct WaitHere {};

// The frames of the runs come and go thousands of times a solve: they are kept for reuse by
// the thread that made them rather than given back to the heap.
void* AllocateRunFrame(std::size_t size);
void FreeRunFrame(void* frame, std::size_t size) noexcept;

namespace run_detail {

// Shared by every run of one outermost run: the innermost run under way, which resuming the
// outermost resumes, and what it stopped at. Runs never resume one another: a run that starts
// or ends another only says which is next and returns here, so that the stack stays flat
// however many runs start and end (a chain of direct resumptions grows it unless the compiler
// makes every one a tail call, which a sanitized build does not).
struct Root {
  std::coroutine_handle<> leaf;
  const Step* step = nullptr;
  bool stopped = false;
};

struct PromiseBase {
  Root own;
  Root* root = &own;
  std::coroutine_handle<> parent;
  std::exception_ptr error;

  std::suspend_always initial_suspend() noexcept { return {}; }
  void unhandled_exception() noexcept { error = std::current_exception(); }
  std::suspend_always yield_value(const Step& step) noexcept {
    root->step = &step;
    root->stopped = true;
    return {};
  }
  std::suspend_always yield_value(WaitHere) noexcept {
    root->step = nullptr;
    root->stopped = true;
    return {};
  }
  static void* operator new(std::size_t size) { return AllocateRunFrame(size); }
  static void operator delete(void* frame, std::size_t size) noexcept { FreeRunFrame(frame, size); }
};

// At its end a run hands over to the run that awaits it, if any.
struct FinalAwaiter {
  bool await_ready() const noexcept { return false; }
  template <typename Promise>
  void await_suspend(std::coroutine_handle<Promise> done) noexcept {
    PromiseBase& promise = done.promise();
    if (promise.parent) promise.root->leaf = promise.parent;
  }
  void await_resume() const noexcept {}
};

}  // namespace run_detail

template <typename T>
class [[nodiscard]] StepRun {
 public:
  struct promise_type : run_detail::PromiseBase {
    T value{};
    StepRun get_return_object() {
      return StepRun(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    run_detail::FinalAwaiter final_suspend() noexcept { return {}; }
    template <typename U>
    void return_value(U&& v) {
      value = std::forward<U>(v);
    }
  };
  using Handle = std::coroutine_handle<promise_type>;

  // A run that is over before it starts: a technique with nothing to show answers at once,
  // without a frame.
  static StepRun Done(T value) {
    StepRun r;
    r.ready_ = std::move(value);
    return r;
  }

  StepRun(StepRun&& other) noexcept
      : handle_(std::exchange(other.handle_, {})), ready_(std::move(other.ready_)) {}
  StepRun& operator=(StepRun&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
      ready_ = std::move(other.ready_);
    }
    return *this;
  }
  StepRun(const StepRun&) = delete;
  StepRun& operator=(const StepRun&) = delete;
  ~StepRun() {
    if (handle_) handle_.destroy();
  }

  // Goes on to the next stop or to the end: true when the run stopped (step() says at what),
  // false when it is over (result() says how). An exception inside comes out here.
  bool resume() {
    if (done()) return false;
    run_detail::Root& root = handle_.promise().own;
    if (!root.leaf) root.leaf = handle_;
    root.step = nullptr;
    root.stopped = false;
    // The next run, again and again, until one stops at a step or the outermost ends.
    while (!root.stopped && !handle_.done()) root.leaf.resume();
    if (root.stopped) return true;
    if (handle_.promise().error) std::rethrow_exception(handle_.promise().error);
    return false;
  }
  bool done() const { return !handle_ || handle_.done(); }
  // The step the run stopped at; null when it only waits.
  const Step* step() const { return handle_ ? handle_.promise().own.step : nullptr; }
  T& result() { return handle_ ? handle_.promise().value : ready_; }

  // Inside another run: `co_await Technique(p)` runs it there, its stops being the caller's.
  struct Awaiter {
    StepRun& run;
    bool await_ready() const noexcept { return !run.handle_; }
    template <typename Promise>
    void await_suspend(std::coroutine_handle<Promise> caller) noexcept {
      promise_type& inner = run.handle_.promise();
      inner.parent = caller;
      inner.root = caller.promise().root;
      inner.root->leaf = run.handle_;
    }
    T await_resume() {
      if (!run.handle_) return std::move(run.ready_);
      if (run.handle_.promise().error) std::rethrow_exception(run.handle_.promise().error);
      return std::move(run.handle_.promise().value);
    }
  };
  Awaiter operator co_await() && noexcept { return Awaiter{*this}; }

 private:
  StepRun() = default;
  explicit StepRun(Handle h) : handle_(h) {}
  Handle handle_;
  T ready_{};
};

using Steps = StepRun<bool>;

// Runs to its end, going on at once from every stop: for those who show no step.
template <typename T>
T RunToEnd(StepRun<T>&& run) {
  while (run.resume()) {
  }
  return std::move(run.result());
}
// The same, `between` running at each stop: what the window's loop would do between two
// stretches of a long run, for those who want its outcome at once (the command line, the
// tests, a bench).
template <typename T>
T RunToEnd(StepRun<T>&& run, const std::function<void()>& between) {
  while (run.resume())
    if (between) between();
  return std::move(run.result());
}

}  // namespace tavelo
