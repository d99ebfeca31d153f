/*
 * Runs one task at a time on a single worker thread, with at most one more waiting. Start replaces
 * the waiting task and flags the running one, loop takes the waiting task under the mutex, and a
 * result goes back through post. The shared counter rises once per start and falls once per task,
 * however it ends.
 */
#include "ThreadBackground.h"

namespace tavelo {

ThreadBackground::ThreadBackground(std::function<void(std::function<void()>)> post)
    : post_(std::move(post)), thread_([this] { loop(); }) {}

ThreadBackground::~ThreadBackground() {
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
    if (current_) *current_->cancelled = true;
    pending_.reset();
  }
  wake_.notify_all();
  thread_.join();
}

void ThreadBackground::start(std::function<void(const std::atomic<bool>& cancelled)> work,
                             std::function<void()> done) {
  auto task = std::make_shared<Task>();
  task->work = std::move(work);
  task->done = std::move(done);
  {
    std::lock_guard lock(mutex_);
    if (current_) *current_->cancelled = true;
    if (pending_) --*outstanding_;  // replaced before it began
    pending_ = std::move(task);
    ++*outstanding_;
  }
  wake_.notify_all();
}

void ThreadBackground::cancel() {
  std::lock_guard lock(mutex_);
  if (current_) *current_->cancelled = true;
  if (pending_) --*outstanding_;
  pending_.reset();
}

void ThreadBackground::loop() {
  for (;;) {
    std::shared_ptr<Task> task;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return quit_ || pending_; });
      if (quit_) return;
      task = std::move(pending_);
      current_ = task;
    }
    task->work(*task->cancelled);
    // A flagged task ends here without posting, so its count falls on the worker thread.
    if (*task->cancelled) {
      --*outstanding_;
      continue;
    }
    // The flag is read again on the event loop: a newer task may come before `done` runs there.
    post_([task, outstanding = outstanding_] {
      if (!*task->cancelled) task->done();
      // The counter is reached through the lambda's own shared_ptr copy, so this still works after
      // the ThreadBackground is gone.
      --*outstanding;
    });
  }
}

}  // namespace tavelo
