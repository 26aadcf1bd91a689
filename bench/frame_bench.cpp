// The cost of a frame: the engine walking 1,000 per-frame steps against the same calls in a
// plain loop, and the heap allocations of a steady frame, which should be none.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "bench_rounds.h"
#include "engine/behaviour.h"
#include "engine/engine.h"
#include "engine/sequence.h"

// Every allocation of the bench binary goes through these, so a frame's allocations can be
// counted. The other forms of new and delete of the standard library forward to them.
namespace {

using bench::secondsSince;
std::atomic<long long> gAllocations{0};

void* allocate(std::size_t n) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}

void* allocateAligned(std::size_t n, std::align_val_t al) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  const auto a = static_cast<std::size_t>(al);
  if (void* p = std::aligned_alloc(a, (n + a - 1) / a * a)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t n) { return allocate(n); }
void* operator new[](std::size_t n) { return allocate(n); }
void* operator new(std::size_t n, std::align_val_t a) { return allocateAligned(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return allocateAligned(n, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

// Objects and components come from a heap of their own, which counts what it makes.
long long bench::allocationsSoFar() {
  return gAllocations.load(std::memory_order_relaxed) + eng::Thing::allocations();
}

namespace {

constexpr int kBehaviours = 1000;
constexpr int kWarmUpFrames = 120;

class Spinner : public eng::Behaviour {
 public:
  float angle = 0;
  void everyFrame() override { angle += 0.5f; }
};

// The floor: the same step as a virtual call through a vector of pointers.
struct PlainStep {
  virtual ~PlainStep() = default;
  virtual void step() = 0;
};
struct PlainSpinner : PlainStep {
  float angle = 0;
  void step() override { angle += 0.5f; }
};

// A sequence that wakes on a timer, and a call that schedules itself again when it runs.
class Ticker : public eng::Behaviour {
 public:
  Ticker() { op("Tick", &Ticker::Tick); }
  int ticks = 0;
  int resumes = 0;
  void Tick() {
    ++ticks;
    callLater("Tick", 0.1f);
  }
  eng::Sequence Pulse(float every) {
    for (;;) {
      co_await eng::seconds(every);
      ++resumes;
    }
  }
};

// The compiler sees every class of the floor and would otherwise turn the virtual call into
// the inlined addition, which is not the work a frame does.
[[gnu::noinline, gnu::optimize("no-devirtualize", "no-devirtualize-speculatively")]] void plainFrame(
    const std::vector<PlainStep*>& steps) {
  for (PlainStep* s : steps) s->step();
  benchmark::ClobberMemory();
}

void buildSpinners(eng::Engine& e) {
  for (int i = 0; i < kBehaviours; ++i) e.create("Spinner").add<Spinner>();
}

// Steps one frame and adds what it allocated to `allocations`.
void countedStep(eng::Engine& engine, long long& allocations) {
  const long long before = gAllocations.load(std::memory_order_relaxed);
  engine.step();
  allocations += gAllocations.load(std::memory_order_relaxed) - before;
}

void BM_FrameOf1000StepsVsPlainLoop(benchmark::State& state) {
  eng::Engine engine;
  engine.addScene("Spinners", buildSpinners);
  engine.loadSceneNow("Spinners");
  engine.stepFrames(kWarmUpFrames);

  long long allocations = 0;
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) countedStep(engine, allocations);
  const double engineSeconds = secondsSince(start);

  std::vector<std::unique_ptr<PlainStep>> owned;
  std::vector<PlainStep*> steps;
  for (int i = 0; i < kBehaviours; ++i) {
    owned.push_back(std::make_unique<PlainSpinner>());
    steps.push_back(owned.back().get());
  }
  const int64_t n = state.iterations();
  start = std::chrono::steady_clock::now();
  for (int64_t f = 0; f < n; ++f) plainFrame(steps);
  const double plainSeconds = secondsSince(start);
  benchmark::DoNotOptimize(steps);

  state.counters["frame_us"] = engineSeconds * 1e6 / static_cast<double>(n);
  state.counters["plain_us"] = plainSeconds * 1e6 / static_cast<double>(n);
  state.counters["ratio_vs_plain"] = engineSeconds / plainSeconds;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(n);
}
BENCHMARK(BM_FrameOf1000StepsVsPlainLoop);

// Behaviours without a per-frame step cost a frame nothing: 1,000 of them against none.
class Idle : public eng::Behaviour {
 public:
  int started = 0;
  void whenStarted() override { ++started; }
};

void BM_FrameOf1000IdleBehavioursVsEmptyScene(benchmark::State& state) {
  eng::Engine idle;
  idle.addScene("Idle", [](eng::Engine& e) {
    for (int i = 0; i < kBehaviours; ++i) e.create("Idle").add<Idle>();
  });
  idle.loadSceneNow("Idle");
  idle.stepFrames(kWarmUpFrames);
  long long allocations = 0;
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) countedStep(idle, allocations);
  const double idleSeconds = secondsSince(start);

  eng::Engine empty;
  empty.stepFrames(kWarmUpFrames);
  const int64_t n = state.iterations();
  start = std::chrono::steady_clock::now();
  for (int64_t f = 0; f < n; ++f) empty.step();
  const double emptySeconds = secondsSince(start);

  state.counters["frame_ns"] = idleSeconds * 1e9 / static_cast<double>(n);
  state.counters["empty_ns"] = emptySeconds * 1e9 / static_cast<double>(n);
  state.counters["ratio_vs_empty"] = idleSeconds / emptySeconds;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(n);
}
BENCHMARK(BM_FrameOf1000IdleBehavioursVsEmptyScene);

// A steady frame with sequences waiting on seconds (some resuming every few frames, one far
// off) and delayed calls pending (one re-arming itself, one far off).
void BM_SteadyFrameWithSequencesAndCalls(benchmark::State& state) {
  eng::Engine engine;
  engine.addScene("Busy", [](eng::Engine& e) {
    buildSpinners(e);
    for (int i = 0; i < 20; ++i) e.create("Ticker").add<Ticker>();
  });
  engine.loadSceneNow("Busy");
  std::vector<Ticker*> tickers = engine.findAll<Ticker>();
  for (size_t i = 0; i < tickers.size(); ++i)
    tickers[i]->startSequence(tickers[i]->Pulse(0.05f + 0.01f * static_cast<float>(i)));
  tickers[0]->startSequence(tickers[0]->Pulse(1e6f));
  tickers[0]->callLater("Tick", 0.1f);
  tickers[1]->callLater("Tick", 1e6f);
  engine.stepFrames(kWarmUpFrames);

  long long allocations = 0;
  const int before = tickers[0]->resumes + tickers[0]->ticks;
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) countedStep(engine, allocations);
  const double seconds = secondsSince(start);
  const double n = static_cast<double>(state.iterations());

  state.counters["frame_us"] = seconds * 1e6 / n;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / n;
  // Proof that the waits and the call did come due during the measured frames.
  state.counters["wakes_per_frame"] = (tickers[0]->resumes + tickers[0]->ticks - before) / n;
}
BENCHMARK(BM_SteadyFrameWithSequencesAndCalls);

}  // namespace
