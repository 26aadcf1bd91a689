// Posing every figure of the park: the walking character, the display figure seated on the
// swing carousel and the riders around it, each evaluated into a pose, handed to its rig's IK
// pass and solved, as a frame of the engine does. The time is per frame for all of them, and
// the heap allocations per frame (goal: 0).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench_alloc.h"
#include "bench_park.h"
#include "content/scenes.h"
#include "engine/animation.h"
#include "engine/engine.h"
#include "engine/store.h"
#include "engine/ui.h"

namespace {

bool press(eng::Engine& e, const char* name) {
  eng::Object* o = e.find(name);
  auto* b = o ? o->get<eng::Button>() : nullptr;
  return b && b->press();
}

void BM_PoseEveryFigureOfThePark(benchmark::State& state) {
  auto e = bench::freshPark();
  if (eng::Object* zone = e->find("SwingCorselZone"))
    if (eng::Object* walker = e->find("Toby(Clone)")) walker->setPosition(zone->position());
  e->stepFrames(3);
  press(*e, "BuyTicketButton");
  e->stepFrames(120);
  // Every figure of the park, the walking character included while it is hidden.
  std::vector<eng::Animator*> figures;
  std::vector<eng::Behaviour*> rigs;
  for (const auto& o : e->objects())
    for (const auto& c : o->components()) {
      if (auto* a = dynamic_cast<eng::Animator*>(c.get()); a && a->humanoid()) figures.push_back(a);
      auto* b = dynamic_cast<eng::Behaviour*>(c.get());
      if (b && b->enabled() && o->activeInHierarchy() && (b->eventMask() & eng::eventBit(eng::Event::Ik)))
        rigs.push_back(b);
    }
  const float dt = e->clock.frameTime;
  long long allocations = 0;
  for (auto _ : state) {
    const long long before = bench::allocationsSoFar();
    for (eng::Animator* a : figures) {
      a->resetGoals();
      a->evaluate(dt);
    }
    for (eng::Behaviour* r : rigs) r->ikPass();
    for (eng::Animator* a : figures) a->solve();
    allocations += bench::allocationsSoFar() - before;
    benchmark::ClobberMemory();
  }
  state.counters["figures"] = static_cast<double>(figures.size());
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations) / static_cast<double>(state.iterations());  // goal: 0
  e.reset();
}
BENCHMARK(BM_PoseEveryFigureOfThePark)->Unit(benchmark::kMicrosecond);  // goal: at most 20 us

}  // namespace
