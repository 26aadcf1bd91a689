// A steady frame of the real park ("Level1") in five states (the walker standing, walking, and
// riding the bumper cars, the carousel and the car), against a floor of the same game work
// done the plainest way (below, "the floor"), with the floor's pieces in the output. Then the
// park's attractions copied 1, 10 and 100 times far apart, to show the frame grows with the
// content and no faster.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench_rounds.h"
#include "bench_park.h"
#include "content/scenes.h"
#include "engine/animation.h"
#include "engine/behaviour.h"
#include "engine/character.h"
#include "engine/cycles.h"
#include "engine/skeleton.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/physics_bench.h"
#include "engine/store.h"
#include "engine/tween_bench.h"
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

enum class ParkState { Standing, Walking, BumperCars, Carousel, Car };

void holdSteering() {
  eng::input().setVirtualAxis("Vertical", 1);
  eng::input().setVirtualAxis("Horizontal", 0.3f);  // round in a wide circle
}

std::unique_ptr<eng::Engine> parkIn(ParkState s) {
  auto e = bench::freshPark();
  switch (s) {
    case ParkState::Standing:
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
  if (s != ParkState::Standing) holdSteering();
  e->stepFrames(kWarmUpFrames);
  // The logs of the warm-up are not the frame's work.
  eng::log::clear();
  return e;
}

// ---------------------------------------------------------------- the floor
// The same game work as the engine's frame, each piece the plainest way it can be done, and
// timed on its own so the output reads where a frame goes:
//   walker     the walking character moved by its stick and held on the ground by one query
//              of the terrain under it, with one capsule sweep along a walk for what it meets;
//   pairs      only the pairs the game reads: each collider of a body against each zone, by
//              their bounds and then their exact shapes, once a physics step (and the Bullet
//              step itself only when a free body is in the world to be solved);
//   figures    every figure's gesture, placement and IK (limb goals, seat points, the look-at,
//              bone rotations) by the same maths on plain arrays, but for one parked out of sight;
//   behaviours every live behaviour's own steps (their arithmetic), called from plain lists,
//              the walking character's controller left out (the walker piece does its work);
//   tweens     what the running tweens turn and move (the swings swinging), each by its eased
//              fraction of the run, written to its object.
// What the engine adds (its event lists, placing what moved for the physics world, the
// contacts told, the tweens' bookkeeping, paths, timers and sequences, the controller's and
// the animator's bookkeeping) is the ratio.

struct PlainFigure {
  eng::Animator* animator;  // read for the goals the rigs set in the IK pass, and nothing else
  const eng::Object* figure;
  const eng::Skeleton* skeleton;
  const eng::Seat* seat;  // its points pull the limbs no rig pins while it sits
  eng::MotionInput in;
  eng::Pose target, pose;
};

struct PlainCollider {
  const eng::Collider* c;
  const eng::Object* body;  // the object of the body it belongs to, or null
  eng::Vec3 lo, hi;
  // Where its object stood when the bounds were taken: they are taken again only after a move.
  eng::Vec3 at{NAN, 0, 0};
  eng::Quat turned;
};

struct PlainWalker {
  eng::Object* o = nullptr;
  const eng::CharacterController* settings = nullptr;
  float speed = 0, turn = 0;
};

struct Floor {
  std::vector<eng::Behaviour*> physics, frame, ik, after;
  std::vector<PlainFigure> figures;
  std::vector<PlainCollider> bodies, zones;
  std::vector<std::pair<const eng::Collider*, const eng::Collider*>> touching;
  std::vector<eng::TweenNow> tweens;
  PlainWalker walker;
  bool freeBodies = false;
  double accumulator = 0;
  // Seconds spent in each piece, summed over the frames of a round.
  double walkerSeconds = 0, pairsSeconds = 0, figuresSeconds = 0, behavioursSeconds = 0, tweensSeconds = 0;
};

eng::Motion motionOf(const eng::Animator& a) {
  if (!a.controller) return eng::Motion::Standing;
  for (const eng::AnimState& st : a.controller->states)
    if (st.name == a.stateName()) return st.motion;
  return eng::Motion::Standing;
}

eng::Gesture gestureOf(eng::Motion m) {
  switch (m) {
    case eng::Motion::Locomotion: return eng::Gesture::Gait;
    case eng::Motion::Standing: return eng::Gesture::Stand;
    case eng::Motion::Jump: return eng::Gesture::Jump;
    case eng::Motion::Seated: return eng::Gesture::Sit;
    case eng::Motion::Cheering: return eng::Gesture::Cheer;
  }
  return eng::Gesture::Stand;
}

const eng::Object* bodyOf(const eng::Collider& c) {
  for (const eng::Object* o = &c.object(); o; o = o->parent())
    if (const auto* b = o->get<eng::Body>(); b && b->enabled()) return o;
  return nullptr;
}

Floor gather(const eng::Engine& e) {
  Floor f;
  for (const auto& o : e.objects()) {
    if (!o->activeInHierarchy()) continue;
    for (const auto& c : o->components()) {
      auto* b = dynamic_cast<eng::Behaviour*>(c.get());
      if (!b || !b->enabled()) continue;
      if (auto* a = dynamic_cast<eng::Animator*>(b); a && a->humanoid()) {
        PlainFigure fig{a, &a->object(), &a->avatar->skeleton, a->object().getInParent<eng::Seat>(), {}, a->pose(),
                        a->pose()};
        fig.in.gesture = gestureOf(motionOf(*a));
        fig.in.seat = fig.seat ? fig.seat->kind : eng::SeatKind::Bench;
        // A seated figure on no seat is parked out of sight: nobody sees it, nobody poses it.
        const bool sits = fig.in.gesture == eng::Gesture::Sit || fig.in.gesture == eng::Gesture::Cheer;
        if (!sits || fig.seat) f.figures.push_back(fig);
      }
      if (auto* body = dynamic_cast<eng::Body*>(b); body && !body->kinematic) f.freeBodies = true;
      if (auto* col = dynamic_cast<eng::Collider*>(b)) {
        if (col->isZone)
          f.zones.push_back({col, bodyOf(*col), {}, {}, {NAN, 0, 0}, {}});
        else if (const eng::Object* owner = bodyOf(*col))
          f.bodies.push_back({col, owner, {}, {}, {NAN, 0, 0}, {}});
      }
      if (auto* walker = dynamic_cast<eng::CharacterController*>(b)) {
        f.walker = {&walker->object(), walker, 0, 0};
        continue;  // the walker piece does its work
      }
      uint32_t m = b->eventMask();
      if (m & eng::eventBit(eng::Event::Physics)) f.physics.push_back(b);
      if (m & eng::eventBit(eng::Event::Frame)) f.frame.push_back(b);
      if (m & eng::eventBit(eng::Event::Ik)) f.ik.push_back(b);
      if (m & eng::eventBit(eng::Event::AfterFrame)) f.after.push_back(b);
    }
  }
  // Zones that belong to a body meet the other bodies' colliders as those meet them.
  for (const PlainCollider& z : f.zones)
    if (z.body) f.bodies.push_back(z);
  f.touching.reserve(f.bodies.size() * 4);
  f.tweens = eng::tweensNow();
  return f;
}

template <class F>
void plainCall(F&& f) {
  try {
    f();
  } catch (...) {
  }
}

// The pieces are timed in runs of their own, so the floor's total pays for no clock reads.
template <bool Pieces, class F>
void timed(double& seconds, F&& f) {
  if constexpr (!Pieces) {
    f();
  } else {
    const auto start = std::chrono::steady_clock::now();
    f();
    seconds += bench::secondsSince(start);
  }
}

// The walking character: turned and moved by its stick, one capsule sweep along the walk for
// what stands in its way, and its height from one query of the terrain under it.
void plainWalker(PlainWalker& w, float dt) {
  if (!w.o || !w.o->activeInHierarchy()) return;
  const float turn = eng::input().virtualAxis("Horizontal"), forward = eng::input().virtualAxis("Vertical");
  eng::Object& o = *w.o;
  if (turn != 0) o.rotateLocal({0, turn * w.settings->turnSpeed * dt, 0});
  eng::Vec3 at = o.position();
  if (forward != 0) {
    eng::Vec3 move = o.forward() * (forward * w.settings->walkSpeed * dt);
    move.y = 0;
    eng::Capsule c;
    c.ignore = &o;
    c.radius = 0.25f;
    c.height = 1.2f;
    const eng::Vec3 lifted = at + eng::Vec3{0, 0.02f, 0};
    if (auto hit = eng::sweepCapsule(c, lifted, lifted + move)) move = move * hit->fraction;
    at += move;
  }
  if (auto ground = eng::raycastPast(o, at + eng::Vec3{0, 0.5f, 0}, {0, -1, 0}, 1.0f)) at.y = ground->point.y;
  o.setPosition(at);
}

// A running tween: its time goes on, a loop folds back at the end of a run (a ping-pong turns
// round), and its object is put at the eased fraction; one that does not loop ends there.
void plainTween(eng::TweenNow& t, double dt) {
  if (!t.target) return;
  t.elapsed += dt;
  if (t.elapsed >= t.time) switch (t.loop) {
      case eng::Loop::None: t.elapsed = t.time; break;
      case eng::Loop::Restart: t.elapsed = std::fmod(t.elapsed, t.time); break;
      case eng::Loop::PingPong: {
        const double runs = std::floor(t.elapsed / t.time);
        t.elapsed -= runs * t.time;
        if (std::fmod(runs, 2.0) != 0) t.backwards = !t.backwards;
        break;
      }
    }
  const float u = static_cast<float>(t.elapsed / t.time);
  const float f = eng::ease(t.easing, t.backwards ? 1 - u : u);
  if (t.turn)
    t.target->localRotation = (t.startRot * eng::Quat::euler(t.amount * f)).normalized();
  else
    t.target->localPosition = eng::Vec3{static_cast<float>(t.base[0] + static_cast<double>(t.shift.x) * f),
                                        static_cast<float>(t.base[1] + static_cast<double>(t.shift.y) * f),
                                        static_cast<float>(t.base[2] + static_cast<double>(t.shift.z) * f)};
  if (t.loop == eng::Loop::None && t.elapsed >= t.time) t.target = nullptr;
}

// Each collider of a body against each zone: their bounds first, their exact shapes where
// the bounds meet.
void takeBounds(PlainCollider& c) {
  const eng::Object& o = c.c->object();
  const eng::Vec3 at = o.position();
  const eng::Quat turned = o.rotation();
  if (at == c.at && eng::sameTransformValue(turned, c.turned)) return;
  c.at = at;
  c.turned = turned;
  c.c->bounds(c.lo, c.hi);
}

void plainPairs(Floor& f) {
  for (PlainCollider& c : f.bodies) takeBounds(c);
  for (PlainCollider& z : f.zones) takeBounds(z);
  f.touching.clear();
  for (const PlainCollider& c : f.bodies)
    for (const PlainCollider& z : f.zones) {
      if (c.c == z.c || c.body == z.body) continue;
      if (c.lo.x > z.hi.x || z.lo.x > c.hi.x || c.lo.y > z.hi.y || z.lo.y > c.hi.y || c.lo.z > z.hi.z ||
          z.lo.z > c.hi.z)
        continue;
      if (c.c->overlaps(*z.c)) f.touching.emplace_back(c.c, z.c);
    }
  benchmark::DoNotOptimize(f.touching.data());
}

// The animator's poles, as plain maths: elbows out and down behind the hands, knees forward.
eng::Vec3 plainPole(eng::Limb l, const eng::Skeleton& s, const eng::Pose& p) {
  const float h = s.measures.height;
  const eng::Vec3 root = p.position[eng::boneIndex(eng::limbBones(l).upper)];
  switch (l) {
    case eng::Limb::LeftHand: return root + eng::Vec3{-0.5f, -0.6f, -0.4f} * h;
    case eng::Limb::RightHand: return root + eng::Vec3{0.5f, -0.6f, -0.4f} * h;
    case eng::Limb::LeftFoot: return root + eng::Vec3{-0.12f, 0.1f, 1.0f} * h;
    case eng::Limb::RightFoot: return root + eng::Vec3{0.12f, 0.1f, 1.0f} * h;
  }
  return root;
}

void plainGesture(PlainFigure& g, float dt) {
  const eng::Skeleton& s = *g.skeleton;
  g.in.speed = g.animator->speed();
  g.in.time += dt;
  g.in.phase += eng::gaitCadence(s, g.in.speed) * dt;
  g.in.phase -= std::floor(g.in.phase);
  eng::poseGesture(s, g.in, g.target);
  g.pose.local = g.target.local;
  g.pose.hipsShift = g.target.hipsShift;
  g.pose.place(s);
}

void plainSolve(PlainFigure& g) {
  const eng::Skeleton& s = *g.skeleton;
  const eng::Animator& a = *g.animator;
  // World to the figure's own axes, from its placement as plain numbers.
  const eng::Vec3 origin = g.figure->position(), scale = g.figure->lossyScale();
  const eng::Quat back = g.figure->rotation().inverse();
  auto toModel = [&](eng::Vec3 p) {
    const eng::Vec3 l = back * (p - origin);
    return eng::Vec3{l.x / scale.x, l.y / scale.y, l.z / scale.z};
  };
  const bool sitting = g.in.gesture == eng::Gesture::Sit || g.in.gesture == eng::Gesture::Cheer;
  for (eng::Limb l : {eng::Limb::LeftHand, eng::Limb::RightHand, eng::Limb::LeftFoot, eng::Limb::RightFoot}) {
    const eng::IkGoal& goal = a.ik(l);
    if (goal.positionWeight <= 0 && sitting && g.seat)
      if (const eng::Object* p = g.seat->point(l).get())
        eng::reachWithLimb(s, g.pose, l, toModel(p->position()), plainPole(l, s, g.pose), 1);
    if (goal.positionWeight > 0)
      eng::reachWithLimb(s, g.pose, l, toModel(goal.position), plainPole(l, s, g.pose), goal.positionWeight);
    if (goal.rotationWeight > 0) {
      const eng::Bone end = eng::limbBones(l).end;
      const eng::Quat want = (back * goal.rotation).normalized();
      g.pose.setModelRotation(end, eng::slerp(g.pose.rotation[eng::boneIndex(end)], want, goal.rotationWeight));
      g.pose.placeFrom(s, end);
    }
  }
  if (a.lookAtWeight > 0) eng::lookTowards(s, g.pose, toModel(a.lookAtPosition), a.lookAtWeight);
  for (int i = 0; i < eng::kBoneCount; ++i)
    if (const eng::Quat* q = a.boneLocalRotation(eng::boneAt(i))) {
      g.pose.local[static_cast<size_t>(i)] = *q;
      g.pose.placeFrom(s, eng::boneAt(i));
    }
  benchmark::DoNotOptimize(g.pose.position.data());
}

// One frame of the floor: the physics steps the clock allows, then the per-frame steps, the
// walker, the figures with the IK pass between their gestures and their solve, and the
// after-update steps.
template <bool Pieces>
[[gnu::noinline]] void floorFrame(eng::Engine& e, Floor& f) {
  eng::Clock& c = e.clock;
  f.accumulator += static_cast<double>(c.frameTime) * c.timeScale;
  while (f.accumulator + eng::kTimeEps >= c.physicsStep) {
    f.accumulator -= c.physicsStep;
    c.inPhysics = true;
    timed<Pieces>(f.behavioursSeconds, [&] {
      for (eng::Behaviour* b : f.physics) plainCall([b] { b->physicsStep(); });
    });
    timed<Pieces>(f.pairsSeconds, [&] {
      plainPairs(f);
      if (f.freeBodies) eng::stepBulletWorldOnly(c.physicsStep);
    });
    c.inPhysics = false;
  }
  const float dt = c.frameTime * c.timeScale;
  timed<Pieces>(f.behavioursSeconds, [&] {
    for (eng::Behaviour* b : f.frame) plainCall([b] { b->everyFrame(); });
  });
  timed<Pieces>(f.tweensSeconds, [&] {
    for (eng::TweenNow& t : f.tweens) plainTween(t, dt);
  });
  timed<Pieces>(f.walkerSeconds, [&] { plainWalker(f.walker, dt); });
  timed<Pieces>(f.figuresSeconds, [&] {
    for (PlainFigure& g : f.figures) {
      g.animator->resetGoals();  // what the rigs set holds for one frame
      plainGesture(g, dt);
    }
  });
  timed<Pieces>(f.behavioursSeconds, [&] {
    for (eng::Behaviour* b : f.ik) plainCall([b] { b->ikPass(); });
  });
  timed<Pieces>(f.figuresSeconds, [&] {
    for (PlainFigure& g : f.figures) plainSolve(g);
  });
  timed<Pieces>(f.behavioursSeconds, [&] {
    for (eng::Behaviour* b : f.after) plainCall([b] { b->afterFrame(); });
  });
  benchmark::ClobberMemory();
}

// The engine's frames and the floor's are timed in alternating rounds and the fastest round of
// each is kept, so a moment of load on the machine slows neither side alone; the floor's
// pieces are those of its fastest round.
void BM_ParkFrameVsFloor(benchmark::State& state) {
  const auto s = static_cast<ParkState>(state.range(0));
  auto engine = parkIn(s);
  Floor best;
  double bestSeconds = 0;
  const bench::RoundTimes t = bench::timeAgainstFloor(
      state, [&] { engine->step(); },
      [&](int64_t frames) {
        Floor f = gather(*engine);
        f.accumulator = engine->clock.physicsAccumulator;
        const auto start = std::chrono::steady_clock::now();
        for (int64_t n = 0; n < frames; ++n) floorFrame<false>(*engine, f);
        const double seconds = bench::secondsSince(start);
        if (bestSeconds == 0 || seconds / static_cast<double>(frames) < bestSeconds) {
          bestSeconds = seconds / static_cast<double>(frames);
          for (int64_t n = 0; n < frames; ++n) floorFrame<true>(*engine, f);
          const double k = 1e6 / static_cast<double>(frames);
          best = std::move(f);
          best.walkerSeconds *= k;
          best.pairsSeconds *= k;
          best.figuresSeconds *= k;
          best.behavioursSeconds *= k;
          best.tweensSeconds *= k;
        }
        return seconds;
      });
  const int64_t n = state.iterations();
  state.counters["frame_us"] = t.work * 1e6;
  state.counters["floor_us"] = t.floor * 1e6;
  state.counters["ratio_vs_floor"] = t.work / t.floor;  // goal: at most 1.2 standing and walking
  state.counters["allocs_per_frame"] = static_cast<double>(t.allocations) / static_cast<double>(n);  // goal: 0
  state.counters["floor_walker_us"] = best.walkerSeconds;
  state.counters["floor_pairs_us"] = best.pairsSeconds;
  state.counters["floor_figures_us"] = best.figuresSeconds;
  state.counters["floor_behaviours_us"] = best.behavioursSeconds;
  state.counters["floor_tweens_us"] = best.tweensSeconds;
  state.counters["tweens"] = static_cast<double>(best.tweens.size());
  state.counters["figures"] = static_cast<double>(best.figures.size());
  state.counters["behaviours"] =
      static_cast<double>(best.physics.size() + best.frame.size() + best.ik.size() + best.after.size());
  engine.reset();
}
BENCHMARK(BM_ParkFrameVsFloor)
    ->ArgName("state")
    ->Arg(static_cast<int>(ParkState::Standing))
    ->Arg(static_cast<int>(ParkState::Walking))
    ->Arg(static_cast<int>(ParkState::BumperCars))
    ->Arg(static_cast<int>(ParkState::Carousel))
    ->Arg(static_cast<int>(ParkState::Car))
    ->Iterations(3000);

// The park's placed world (attractions, water park, coins, zones) copied `copies` times, each
// copy 2 km from the last so no two share a contact, and the park's own world switched off, so
// the one and the hundred hold the same copies: a copy made after the park started keeps on
// what the park manager switched off in its own world (the riders of every attraction), and
// would weigh more than the world it was copied from. The walker walks on the park's ground.
// The frame is timed over `rounds` runs of `frames` frames and the fastest run is kept: a
// frame of a large world is easily slowed by what else the machine is doing, and the fastest
// run is the one nearest to the frame's own cost, for the small world and the large one alike.
double frameSecondsWithCopies(int copies, int rounds, int frames, size_t& objects) {
  auto engine = parkIn(ParkState::Walking);
  eng::Object* world = engine->find("World");
  for (int k = 1; k <= copies && world; ++k)
    engine->copy(*world, world->position() + eng::Vec3{2000.0f * static_cast<float>(k), 0, 0}, world->rotation());
  if (world) world->setActive(false);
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
  state.counters["ratio_100x_over_1x"] = hundred / one;  // goal: at most 105
  state.counters["objects_100x"] = static_cast<double>(objects100);
}
BENCHMARK(BM_ParkAttractionsCopied1x10x100x)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
