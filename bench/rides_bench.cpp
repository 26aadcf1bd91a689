// A steady frame of the fair: the nine ride animators, the radar over fifteen attractions and
// the cameras, against a plain loop that writes the same rotations and takes the same sines
// on the same objects; and the heap allocations of that frame, which should be none.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_rounds.h"
#include "characters/CameraTarget.h"
#include "characters/MyCameraRotator.h"
#include "characters/RadarScript.h"
#include "characters/SmoothFollow.h"
#include "characters/camerarotate.h"
#include "characters/camerazoom.h"
#include "content/fair_rides.h"
#include "engine/engine.h"

namespace {

// Stepped before anything is measured, so that work done once at the start, such as filling the
// Icons object, stays out of the time and the allocation count.
constexpr int kWarmUpFrames = 120;
using eng::Object;
using eng::Quat;
using eng::Vec3;

// The names given here are a contract with plainOf, which finds the rides, the radar, the walker
// and the cameras again by name or path.
void buildFair(eng::Engine& e) {
  Object& fair = e.create("Fair");
  content::fair::autoscooterRide(e, fair, {0, 0, 0});
  content::fair::breakdancerRide(e, fair, {16, 0, 0});
  content::fair::dampfkarussellRide(e, fair, {32, 0, 0});
  content::fair::flyawayRide(e, fair, {48, 0, 0});
  content::fair::frisbeeRide(e, fair, {64, 0, 0});
  content::fair::octopusRide(e, fair, {80, 0, 0});
  content::fair::schiffschaukelRide(e, fair, {96, 0, 0});
  content::fair::topscanRide(e, fair, {112, 0, 0});
  content::fair::topspinRide(e, fair, {128, 0, 0});

  Object& walker = e.create("Walker");
  walker.setPosition({60, 0, -20});
  Object& help = e.create("RadarPoint", &walker);
  help.localPosition = {0, 2, 0};
  Object& rig = e.create("Radar");
  e.create("Arrow", &rig);
  auto& radar = rig.add<RadarScript>();
  Object& icon = e.createTemplate("Icon");
  radar.radarTemplateSwing = radar.radarTemplateLift = radar.radarTemplateAnimal = radar.radarTemplateBoat =
      radar.radarTemplateCar = icon;
  radar.radarParent = e.create("Icons");
  radar.switchDistance = 40;
  radar.Arrow = rig.find("Arrow");
  for (int i = 0; i < RadarScript::kTracked; ++i) {
    Object& a = e.create("Attraction" + std::to_string(i));
    // The radar point stands at (60, 2, -20), so attractions 6 to 9 are within the switch distance
    // of 40 and the other eleven beyond it: number 9 is at x = 78, about 35 units away, number 10
    // at x = 90, about 42.5.
    a.setPosition({12.0f * static_cast<float>(i) - 30, 0, 10});  // some near, some far
    radar.trackedObjects.push_back(a);
  }
  RadarScript::helpTransform = help;

  Object& orbit = e.create("OrbitCam");
  orbit.add<MyCameraRotator>().target = walker;
  Object& chase = e.create("ChaseCam");
  chase.add<SmoothFollow>().target = walker;
  Object& look = e.create("LookCam");
  look.add<CameraTarget>().m_TargetOffset = e.find("Fair")->find("Topspin/rotationsarm_achse/gondel");
  Object& hand = e.create("HandCam");
  hand.add<camerarotate>();
  hand.add<camerazoom>();
}

// The same work as plainly as it goes: every moved piece's rotation written from Euler angles
// with the sines the laws take, the radar's distances, rim placements and its one turn, the
// cameras' poses.
struct Plain {
  std::vector<Object*> spun;  // one write, no sine
  // Pieces that take the same angles (the Flyaway's gondolas, the crosses of the Breakdancer
  // and of the Octopus): one conversion for the group, one write each.
  std::vector<std::vector<Object*>> spunTogether;
  std::vector<Object*> swung;    // one write, one sine
  std::vector<Object*> gondola;  // the Breakdancer's: one write, three sines
  std::vector<Object*> icons;
  std::vector<Object*> borders;
  Object* help = nullptr;
  Object* rig = nullptr;
  std::vector<Object*> cams;
  Object* target = nullptr;
  float t = 0;
};

// Resolves every path once, so that plainFrame spends no time on lookups. The scene must have been
// loaded and stepped before, since buildFair leaves Icons without children and thirty are read
// here. The pointers are borrowed: the engine has to outlive the result, and each path has to
// match a built object.
Plain plainOf(eng::Engine& e) {
  Plain p;
  Object& fair = *e.find("Fair");
  auto at = [&](const std::string& path) { return fair.find(path); };
  p.spun = {at("Autoscooter/wagen_center"),
            at("Breakdancer/plattform_typ_01a/teller_null/teller"),
            at("Dampfkarussell/teller"),
            at("Flyaway/plattform/arm"),
            at("Flyaway/plattform/arm/teller"),
            at("Frisbee/arm/gondel"),
            at("Octopus/dreharm"),
            at("Topscan/arm"),
            at("Topscan/arm/kreuz"),
            at("Topspin/rotationsarm_achse")};
  // Group 0 holds the four Breakdancer crosses, group 1 the four Octopus crosses and group 2 the
  // eighteen Flyaway gondolas.
  p.spunTogether.resize(3);
  for (int k = 1; k <= 4; ++k) {
    const std::string cross = "Breakdancer/plattform_typ_01a/teller_null/teller/kreuz_0" + std::to_string(k);
    p.spunTogether[0].push_back(at(cross));
    p.spunTogether[1].push_back(at("Octopus/dreharm/arm_" + std::to_string(k) + "/kreuz"));
    p.swung.push_back(at("Octopus/dreharm/arm_" + std::to_string(k)));
    for (int j = 1; j <= 4; ++j) p.gondola.push_back(at(cross + "/gondel" + std::to_string(j)));
  }
  char path[64];
  for (int i = 1; i <= 18; ++i) {
    std::snprintf(path, sizeof path, "Flyaway/plattform/arm/teller/teller_arm_%02d/gondel", i);
    p.spunTogether[2].push_back(at(path));
  }
  for (int k = 1; k <= 6; ++k) p.swung.push_back(at("Topscan/arm/kreuz/gondel_" + std::to_string(k)));
  p.swung.push_back(at("Frisbee/arm"));
  p.swung.push_back(at("Schiffschaukel/plattform/staender/gondel_arm"));
  p.swung.push_back(at("Topspin/rotationsarm_achse/gondel"));
  Object& icons = *e.find("Icons");
  // Relies on the order of the children, fifteen icons and then their fifteen borders, so child 3
  // goes with child 18.
  for (size_t i = 0; i < 15; ++i) p.icons.push_back(icons.children()[i]);
  for (size_t i = 15; i < 30; ++i) p.borders.push_back(icons.children()[i]);
  p.help = e.find("RadarPoint");
  p.rig = e.find("Radar");
  p.cams = {e.find("OrbitCam"), e.find("ChaseCam"), e.find("LookCam"), e.find("HandCam")};
  p.target = e.find("Walker");
  return p;
}

// Kept out of line so that the compiler cannot merge the frame into the timing loop; the
// ClobberMemory at its end keeps the writes from being dropped as unread.
[[gnu::noinline]] void plainFrame(Plain& p) {
  const float dt = 1.0f / 60.0f;
  p.t += dt;
  for (Object* o : p.spun) o->localRotation = Quat::euler(0, eng::wrap360(p.t * 50), 0);
  for (const auto& group : p.spunTogether) {
    // One conversion serves the whole group, so the 26 grouped pieces cost three conversions.
    const Quat q = Quat::euler(0, eng::wrap360(p.t * 50), 0);
    for (Object* o : group) o->localRotation = q;
  }
  for (Object* o : p.swung) o->localRotation = Quat::euler(0, 0, 40 * std::sin(p.t));
  // At p.t = pi/2 the three sines are 1, 0 and -1, which gives (360 - 450) / 3.5, about -25.7
  // degrees. The sum cannot pass 1020 / 3.5, about 291, in either direction, so it goes in without
  // wrap360.
  for (Object* o : p.gondola)
    o->localRotation =
        Quat::euler(0, (360 * std::sin(p.t) + 210 * std::sin(p.t * 2) + 450 * std::sin(p.t * 3)) / 3.5f, 0);
  const Vec3 from = p.help->position();
  p.rig->setPosition(from);
  Object* facing = nullptr;
  for (size_t i = 0; i < p.icons.size(); ++i) {
    const Vec3 to = p.icons[i]->position();
    // An icon more than 40 units off gets its border on the same line at 40 from the rig, so one
    // at 60 is marked at 40. The last such icon in the list becomes facing, which leaves a single
    // turn per frame, or none when all are near.
    if (eng::distance(to, from) > 40) {
      p.borders[i]->setPosition(p.rig->position() + (to - from).normalized() * 40);
      facing = p.icons[i];
    }
  }
  if (facing) p.help->lookAt(facing->position());
  const Vec3 target = p.target->position();
  for (Object* c : p.cams) {
    // The position comes first because the direction to the target depends on it. With the walker
    // at (60, 0, -20) each camera lands at (60, 2, -25).
    c->setPosition(target + Vec3{0, 2, -5});
    c->lookAt(target);
  }
  benchmark::ClobberMemory();
}

using bench::secondsSince;

// Times the engine for as many frames as the library asks for, then plainFrame for the same
// number. The plain loop comes second because it needs that count and the pieces the engine has
// built.
void BM_FairFrameVsPlainWrites(benchmark::State& state) {
  eng::Engine engine;
  engine.addScene("Fair", buildFair);
  engine.loadSceneNow("Fair");
  engine.stepFrames(kWarmUpFrames);

  long long allocations = 0;
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    const long long before = bench::allocationsSoFar();
    engine.step();
    allocations += bench::allocationsSoFar() - before;
  }
  const double engineSeconds = secondsSince(start);

  Plain plain = plainOf(engine);
  const int64_t n = state.iterations();
  start = std::chrono::steady_clock::now();
  for (int64_t f = 0; f < n; ++f) plainFrame(plain);
  const double plainSeconds = secondsSince(start);

  state.counters["frame_us"] = engineSeconds * 1e6 / static_cast<double>(n);
  state.counters["plain_us"] = plainSeconds * 1e6 / static_cast<double>(n);
  // Both times cover n frames, so this is also the ratio per frame: 2 means the engine takes twice
  // as long as the plain loop.
  state.counters["ratio_vs_plain"] = engineSeconds / plainSeconds;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(n);
  // The total comes to 65 pieces: 10 spun, 26 in groups, 13 swung and 16 gondolas.
  size_t together = 0;
  for (const auto& group : plain.spunTogether) together += group.size();
  state.counters["pieces_written"] =
      static_cast<double>(plain.spun.size() + together + plain.swung.size() + plain.gondola.size());
}
BENCHMARK(BM_FairFrameVsPlainWrites);

}  // namespace
