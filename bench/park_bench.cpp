// A steady frame of the real park ("Level1") in four states, against a floor of the same game
// work written plainly: the same behaviours' steps called from plain lists, with the same
// Bullet world stepped directly. That world holds the park's solid scenery and ground, and the
// walking character's controller is one of the listed behaviours, so the floor makes the same
// capsule sweeps and overlap tests in it as the engine's frame does. What the engine adds (its event lists, placing
// what moved, finding and telling zone contacts, tweens, paths, animation, timers and sequences) is the ratio. Then the
// park's attractions copied 1, 10 and 100 times far apart, to show the frame grows with the content and no faster.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench_rounds.h"
#include "bench_park.h"
#include "content/scenes.h"
#include "engine/animation.h"
#include "engine/behaviour.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/physics_bench.h"
#include "engine/store.h"
#include "engine/ui.h"
#include "park/GameManagerScript.h"

namespace {

using bench::secondsSince;

constexpr int kWarmUpFrames = 240;

bool press(eng::Engine& e, const char* name) {
  eng::Object* o = e.find(name);
  auto* b = o ? o->get<eng::Button>() : nullptr;
  return b && b->press();
}

// Puts the walking character on the zone's volume, as a player walking in would.
void walkInto(eng::Engine& e, const char* zone) {
  eng::Object* z = e.find(zone);
  GameManagerScript* gm = GameManagerScript::instance.get();
  if (!z || !gm || !gm->SelectedCharacter) return;
  eng::Object& w = *gm->SelectedCharacter;
  auto* zc = z->get<eng::BoxCollider>();
  auto* wc = w.get<eng::BoxCollider>();
  if (zc && wc)
    w.setPosition(z->toWorld(zc->center) - (w.toWorld(wc->center) - w.position()));
  else
    w.setPosition(z->position() + eng::Vec3{0, 0.5f, 0});
  e.stepFrames(3);
}

enum class ParkState { Walking, BumperCars, Carousel, Car };

void holdSteering() {
  eng::input().setVirtualAxis("Vertical", 1);
  eng::input().setVirtualAxis("Horizontal", 0.3f);  // round in a wide circle
}

std::unique_ptr<eng::Engine> parkIn(ParkState s) {
  auto e = bench::freshPark();
  switch (s) {
    case ParkState::Walking: break;
    case ParkState::BumperCars:
      walkInto(*e, "ArenaEntrance");
      walkInto(*e, "BumperCarZone");
      press(*e, "BuyTicketButton");
      break;
    case ParkState::Carousel:
      walkInto(*e, "SwingCorselZone");
      press(*e, "BuyTicketButton");
      break;
    case ParkState::Car:
      walkInto(*e, "FreeCar");
      press(*e, "CarEnterButton");
      break;
  }
  holdSteering();
  e->stepFrames(kWarmUpFrames);
  // The logs of the warm-up are not the frame's work.
  eng::log::clear();
  return e;
}

// The floor's plain lists: every live behaviour that has the step, in the engine's order.
struct PlainLists {
  std::vector<eng::Behaviour*> physics, frame, ik, after;
  std::vector<eng::Animator*> figures;  // posed before the IK steps and solved after them
};

PlainLists gather(const eng::Engine& e) {
  PlainLists l;
  for (const auto& o : e.objects()) {
    if (!o->activeInHierarchy()) continue;
    for (const auto& c : o->components()) {
      auto* b = dynamic_cast<eng::Behaviour*>(c.get());
      if (!b || !b->enabled()) continue;
      if (auto* a = dynamic_cast<eng::Animator*>(b); a && a->humanoid()) l.figures.push_back(a);
      uint32_t m = b->eventMask();
      if (m & eng::eventBit(eng::Event::Physics)) l.physics.push_back(b);
      if (m & eng::eventBit(eng::Event::Frame)) l.frame.push_back(b);
      if (m & eng::eventBit(eng::Event::Ik)) l.ik.push_back(b);
      if (m & eng::eventBit(eng::Event::AfterFrame)) l.after.push_back(b);
    }
  }
  return l;
}

template <class F>
void plainCall(F&& f) {
  try {
    f();
  } catch (...) {
  }
}

// One frame of the floor: the physics steps the clock allows, each the behaviours' physics
// steps and one step of the Bullet world, then the per-frame, IK and after-update steps.
[[gnu::noinline]] void floorFrame(eng::Engine& e, const PlainLists& l, double& accumulator) {
  eng::Clock& c = e.clock;
  accumulator += static_cast<double>(c.frameTime) * c.timeScale;
  while (accumulator + eng::kTimeEps >= c.physicsStep) {
    accumulator -= c.physicsStep;
    c.inPhysics = true;
    for (eng::Behaviour* b : l.physics) plainCall([b] { b->physicsStep(); });
    eng::stepBulletWorldOnly(c.physicsStep);
    c.inPhysics = false;
  }
  for (eng::Behaviour* b : l.frame) plainCall([b] { b->everyFrame(); });
  const float dt = c.frameTime * c.timeScale;
  for (eng::Animator* a : l.figures) {
    a->resetGoals();
    a->evaluate(dt);
  }
  for (eng::Behaviour* b : l.ik) plainCall([b] { b->ikPass(); });
  for (eng::Animator* a : l.figures) a->solve();
  for (eng::Behaviour* b : l.after) plainCall([b] { b->afterFrame(); });
  benchmark::ClobberMemory();
}

// The engine's frames and the floor's are timed in alternating rounds and the fastest round of
// each is kept, so a moment of load on the machine slows neither side alone.
void BM_ParkFrameVsFloor(benchmark::State& state) {
  const auto s = static_cast<ParkState>(state.range(0));
  auto engine = parkIn(s);
  const bench::RoundTimes t = bench::timeAgainstFloor(
      state, [&] { engine->step(); },
      [&](int64_t frames) {
        const PlainLists lists = gather(*engine);
        double accumulator = engine->clock.physicsAccumulator;
        const auto start = std::chrono::steady_clock::now();
        for (int64_t f = 0; f < frames; ++f) floorFrame(*engine, lists, accumulator);
        return bench::secondsSince(start);
      });
  const int64_t n = state.iterations();
  const PlainLists lists = gather(*engine);

  state.counters["frame_us"] = t.work * 1e6;
  state.counters["floor_us"] = t.floor * 1e6;
  state.counters["ratio_vs_floor"] = t.work / t.floor;  // goal: at most 1.5
  state.counters["allocs_per_frame"] = static_cast<double>(t.allocations) / static_cast<double>(n);  // goal: 0
  state.counters["behaviours"] =
      static_cast<double>(lists.physics.size() + lists.frame.size() + lists.ik.size() + lists.after.size());
  engine.reset();
}
BENCHMARK(BM_ParkFrameVsFloor)
    ->ArgName("state")
    ->Arg(static_cast<int>(ParkState::Walking))
    ->Arg(static_cast<int>(ParkState::BumperCars))
    ->Arg(static_cast<int>(ParkState::Carousel))
    ->Arg(static_cast<int>(ParkState::Car))
    ->Iterations(3000);

// The park with its placed world (attractions, water park, coins, zones) copied `copies` times,
// each copy 2 km from the last so no two share a contact; the walker walks in the first. The
// frame is timed over `rounds` runs of `frames` frames and the fastest run is kept: a frame of a
// large world is easily slowed by what else the machine is doing, and the fastest run is the
// one nearest to the frame's own cost, for the small world and the large one alike.
double frameSecondsWithCopies(int copies, int rounds, int frames, size_t& objects) {
  auto engine = parkIn(ParkState::Walking);
  eng::Object* world = engine->find("World");
  for (int k = 1; k < copies && world; ++k)
    engine->copy(*world, world->position() + eng::Vec3{2000.0f * static_cast<float>(k), 0, 0}, world->rotation());
  engine->stepFrames(kWarmUpFrames);
  objects = engine->objects().size();
  double fastest = 0;
  for (int round = 0; round < rounds; ++round) {
    auto start = std::chrono::steady_clock::now();
    engine->stepFrames(frames);
    double seconds = secondsSince(start) / frames;
    if (round == 0 || seconds < fastest) fastest = seconds;
  }
  engine.reset();
  return fastest;
}

void BM_ParkAttractionsCopied1x10x100x(benchmark::State& state) {
  double one = 0, ten = 0, hundred = 0;
  size_t objects1 = 0, objects10 = 0, objects100 = 0;
  for (auto _ : state) {
    one = frameSecondsWithCopies(1, 7, 600, objects1);
    ten = frameSecondsWithCopies(10, 7, 120, objects10);
    hundred = frameSecondsWithCopies(100, 7, 30, objects100);
  }
  state.counters["frame_1x_us"] = one * 1e6;
  state.counters["frame_10x_us"] = ten * 1e6;
  state.counters["frame_100x_us"] = hundred * 1e6;
  state.counters["ratio_10x_over_1x"] = ten / one;
  state.counters["ratio_100x_over_1x"] = hundred / one;  // goal: at most 120
  state.counters["objects_100x"] = static_cast<double>(objects100);
}
BENCHMARK(BM_ParkAttractionsCopied1x10x100x)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
