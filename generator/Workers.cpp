#include "Workers.h"

#include <new>
#include <system_error>

namespace tavelo {

Workers::Workers(int count, const std::function<void()>& work) {
  try {
    threads_.reserve(static_cast<std::size_t>(count > 0 ? count : 0));
  } catch (const std::bad_alloc&) {
    return;
  }
  for (int k = 0; k < count; ++k) {
    try {
      threads_.emplace_back(work);
    } catch (const std::system_error&) {
      // Past the first refusal the others would be refused too.
      break;
    }
  }
}

void Workers::join() {
  for (std::thread& t : threads_)
    if (t.joinable()) t.join();
}

}  // namespace tavelo
