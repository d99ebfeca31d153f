#include "Series.h"
#include "Workers.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>

namespace tavelo {

namespace {

// SplitMix64's finaliser: nearby inputs give unrelated outputs.
std::uint64_t Mix(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

}  // namespace

std::uint64_t SeriesSeed(std::uint64_t seed, int index, int retry) {
  if (index == 0 && retry == 0) return seed;
  return Mix(Mix(seed ^ Mix(static_cast<std::uint64_t>(index))) + static_cast<std::uint64_t>(retry));
}

std::vector<std::string> MakeSeries(int count, int jobs, std::uint64_t seed, const GridMaker& make,
                                    std::atomic<bool>& stop,
                                    const std::function<void(const SeriesProgress&)>& progress) {
  if (count <= 0) return {};
  jobs = std::max(1, std::min(jobs, count));
  std::vector<std::optional<std::string>> grids(static_cast<std::size_t>(count));
  std::atomic<int> next{0};
  std::mutex mutex;
  std::condition_variable changed;
  int done = 0;
  int running = 0;

  auto work = [&] {
    for (;;) {
      const int k = next.fetch_add(1);
      if (k >= count || stop) break;
      std::optional<std::string> grid = make(SeriesSeed(seed, k), stop);
      std::lock_guard lock(mutex);
      grids[static_cast<std::size_t>(k)] = std::move(grid);
      ++done;
      changed.notify_all();
    }
    std::lock_guard lock(mutex);
    --running;
    changed.notify_all();
  };
  // The system may refuse threads (a limit on processes, no memory for a stack): the series
  // goes on with those that started, or on this thread when none did; it is the same series.
  running = jobs;
  Workers workers(jobs, work);
  const int started = workers.started();
  {
    std::lock_guard lock(mutex);
    running -= jobs - started;
  }
  if (progress) progress({0, count, std::max(started, 1), jobs});
  if (started == 0) {
    running = 1;
    work();
  }
  {
    std::unique_lock lock(mutex);
    while (running > 0) {
      changed.wait_for(lock, std::chrono::milliseconds(250));
      if (progress) {
        const SeriesProgress now{done, count, std::max(started, 1), jobs};
        lock.unlock();
        progress(now);
        lock.lock();
      }
    }
  }
  workers.join();

  // In index order, so that which grid is made again does not depend on the threads.
  std::vector<std::string> series;
  std::set<std::string> seen;
  for (int k = 0; k < count && !stop; ++k) {
    std::optional<std::string>& grid = grids[static_cast<std::size_t>(k)];
    for (int retry = 1; grid && seen.count(*grid) && !stop; ++retry)
      grid = make(SeriesSeed(seed, k, retry), stop);
    if (!grid) break;
    seen.insert(*grid);
    series.push_back(std::move(*grid));
  }
  if (progress) progress({static_cast<int>(series.size()), count, std::max(started, 1), jobs});
  return series;
}

}  // namespace tavelo
