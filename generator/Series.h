#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tavelo {

// Many grids at once. Grid k of a series is made from a seed derived from the series' seed and
// k alone, whatever thread makes it, so the same seed makes the same series with any number of
// threads; the first grid's seed is the series' seed itself, so a series of one is the grid
// that one run with that seed makes.
std::uint64_t SeriesSeed(std::uint64_t seed, int index, int retry = 0);

// Makes one grid from a seed (256 characters, '0' for an empty cell); nullopt when `stop`
// became true. Called on several threads at once: each call works on an engine of its own.
using GridMaker =
    std::function<std::optional<std::string>(std::uint64_t seed, const std::atomic<bool>& stop)>;

struct SeriesProgress {
  int done = 0;
  int count = 0;
  int threads = 1;      // the threads at work: fewer than asked when the system refused some
  int threadsAsked = 1;  // the jobs asked for, no more than the grids
};

// `count` distinct grids made on `jobs` threads, in the order of their index. A grid equal to
// an earlier one of the series is made again from the next seed of its index. Stops early,
// with the grids made so far, when `stop` becomes true. `progress` runs on the calling thread:
// once the threads are started, a few times a second, and once at the end. Threads the system
// refuses to start are done without: the series is the same.
std::vector<std::string> MakeSeries(int count, int jobs, std::uint64_t seed, const GridMaker& make,
                                    std::atomic<bool>& stop,
                                    const std::function<void(const SeriesProgress&)>& progress = {});

}  // namespace tavelo
