#pragma once
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "view/Background.h"

namespace tavelo {

// The window's Background: one worker thread that runs the latest task, and a way back to the
// event loop for what follows it. A newer task raises the older one's flag (its work gives up
// at its next look, its `done` is dropped even if already on its way).
class ThreadBackground final : public Background {
 public:
  // `post` hands a function to the event loop, to run there later.
  explicit ThreadBackground(std::function<void(std::function<void()>)> post);
  ~ThreadBackground() override;
  ThreadBackground(const ThreadBackground&) = delete;
  ThreadBackground& operator=(const ThreadBackground&) = delete;

  void start(std::function<void(const std::atomic<bool>& cancelled)> work,
             std::function<void()> done) override;
  void cancel() override;
  // A task is waiting, being worked on, or has its `done` on the way to the event loop.
  bool busy() const { return *outstanding_ > 0; }

 private:
  struct Task {
    std::function<void(const std::atomic<bool>&)> work;
    std::function<void()> done;
    std::shared_ptr<std::atomic<bool>> cancelled = std::make_shared<std::atomic<bool>>(false);
  };
  void loop();

  std::function<void(std::function<void()>)> post_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::shared_ptr<Task> pending_;  // waiting for the thread
  std::shared_ptr<Task> current_;  // being worked on, or with its `done` on the way
  bool quit_ = false;
  // Tasks started and not yet ended (done run or dropped); shared with the `done`s posted.
  std::shared_ptr<std::atomic<int>> outstanding_ = std::make_shared<std::atomic<int>>(0);
  std::thread thread_;
};

}  // namespace tavelo
