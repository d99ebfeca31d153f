#pragma once
#include <functional>
#include <thread>
#include <vector>

namespace tavelo {

// Threads for work that the caller shares out among them (each runs `work` until it finds none
// left). The system may refuse some (a limit on processes, no memory for a stack): the ones
// that started do the work, and started() tells how many, so that the caller can do without
// the others, on its own thread when none started, and say so. Joined when it goes.
class Workers {
 public:
  Workers(int count, const std::function<void()>& work);
  ~Workers() { join(); }
  Workers(const Workers&) = delete;
  Workers& operator=(const Workers&) = delete;

  int started() const { return static_cast<int>(threads_.size()); }
  // Waits for every thread to end its work.
  void join();

 private:
  std::vector<std::thread> threads_;
};

}  // namespace tavelo
