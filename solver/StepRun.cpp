#include "StepRun.h"

#include <array>
#include <new>

namespace tavelo {

namespace {

// Frames by size class of 64 bytes up to 4 KiB; larger ones (none of the techniques' today) go
// to the heap each time.
constexpr std::size_t kGrain = 64;
constexpr std::size_t kClasses = 64;

struct FreeFrame {
  FreeFrame* next;
};

struct FramePool {
  std::array<FreeFrame*, kClasses> free{};
  ~FramePool() {
    for (FreeFrame*& head : free)
      while (head) ::operator delete(std::exchange(head, head->next));
  }
};

thread_local FramePool pool;

std::size_t ClassOf(std::size_t size) { return (size + kGrain - 1) / kGrain; }

}  // namespace

void* AllocateRunFrame(std::size_t size) {
  const std::size_t c = ClassOf(size);
  if (c >= kClasses) return ::operator new(size);
  if (FreeFrame* f = pool.free[c]) {
    pool.free[c] = f->next;
    return f;
  }
  return ::operator new(c * kGrain);
}

void FreeRunFrame(void* frame, std::size_t size) noexcept {
  const std::size_t c = ClassOf(size);
  if (c >= kClasses) {
    ::operator delete(frame);
    return;
  }
  auto* f = static_cast<FreeFrame*>(frame);
  f->next = pool.free[c];
  pool.free[c] = f;
}

}  // namespace tavelo
