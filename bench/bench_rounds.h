#pragma once
// Timing a piece of game work against its floor (the same work done the plainest way) in one
// run: the two are timed in alternating rounds and the fastest round of each is kept, so a
// moment of load on the machine slows neither side alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "bench_alloc.h"

namespace bench {

inline double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct RoundTimes {
  double work = 0, floor = 0;  // the fastest round's seconds a frame
  long long allocations = 0;   // the work's, in all frames
};

// Runs `work()` once in each of the benchmark's iterations; after each of `rounds` rounds,
// `floor(n)` does the floor's `n` frames and gives the seconds they took (what it prepares
// before starting its clock is not counted).
template <class Work, class Floor>
RoundTimes timeAgainstFloor(benchmark::State& state, Work work, Floor floor, int64_t rounds = 10) {
  RoundTimes t;
  const int64_t perRound = std::max<int64_t>(1, state.max_iterations / rounds);
  int64_t inRound = 0;
  auto start = std::chrono::steady_clock::now();
  auto closeRound = [&] {
    const double perFrame = secondsSince(start) / static_cast<double>(inRound);
    if (t.work == 0 || perFrame < t.work) t.work = perFrame;
    const double floorPerFrame = floor(inRound) / static_cast<double>(inRound);
    if (t.floor == 0 || floorPerFrame < t.floor) t.floor = floorPerFrame;
    inRound = 0;
  };
  for (auto _ : state) {
    const long long before = allocationsSoFar();
    work();
    t.allocations += allocationsSoFar() - before;
    if (++inRound == perRound) {
      state.PauseTiming();
      closeRound();
      state.ResumeTiming();
      start = std::chrono::steady_clock::now();
    }
  }
  if (inRound > 0) closeRound();
  return t;
}

}  // namespace bench
