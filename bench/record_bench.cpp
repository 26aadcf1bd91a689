// Building the park's frame record at High, a frame at a time, against a floor that walks the
// same renderers the plainest way: each active renderer placed from its object's world
// placement, tested against the view's box, the draw distance and the sun's box, put in a list
// of draws or of shadow casters, the draws sorted by distance, and every figure posed whole
// into one stream. The park plays between the frames (untimed), so its rides move as they do
// in the window; the record and the floor are timed on the same frames, in alternating order,
// and the fastest round of each is kept. Heap allocations are counted for the record alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <unordered_map>
#include <vector>

#include "bench_alloc.h"
#include "bench_park.h"
#include "bench_rounds.h"
#include "engine/figure.h"
#include "engine/figure_meshes.h"
#include "engine/frame_builder.h"
#include "engine/frame_record.h"
#include "engine/mat4.h"
#include "engine/render.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kHigh = 4;
constexpr int kWarmUpFrames = 240;
// The record settles in before it is counted: its still scenery merged, its lists grown, and
// every ride once started, run at full speed and stopped, so each batch a ride forms (the
// slowest takes about 1,050 frames round) has been formed once and is formed again in the
// room it left.
constexpr int kSettleFrames = 1500;

struct PlainDraw {
  eng::Mat4 model;
  const eng::Mesh* mesh;
  float distance;
};

// What the floor knows before its clock starts: each mesh's bounds, each figure model's whole
// mesh.
struct FloorKnows {
  struct Bounds {
    eng::Vec3 middle;
    float radius = 0;
  };
  std::unordered_map<const eng::Mesh*, Bounds> meshes;
  std::unordered_map<const eng::FigureModel*, eng::FigureMesh> figures;
  std::vector<PlainDraw> draws, casters;
  eng::FigureStream stream, shadows;

  void learn(const eng::Engine& e) {
    for (const auto& o : e.objects()) {
      if (const auto* r = o->get<eng::MeshRenderer>()) {
        const eng::Mesh& m = r->drawnMesh();
        if (meshes.count(&m)) continue;
        eng::Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
        for (const auto& v : m.vertices) {
          lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
          hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
        }
        meshes[&m] = {(lo + hi) * 0.5f, eng::distance(lo, hi) * 0.5f};
      }
      if (const auto* f = o->get<eng::Figure>(); f && f->model && !figures.count(f->model.get()))
        figures[f->model.get()].build(f->model->parts);
    }
    draws.reserve(4096);
    casters.reserve(4096);
  }
};

[[gnu::noinline]] void floorFrame(const eng::Engine& e, FloorKnows& k, const eng::Camera& camera) {
  const eng::RenderQuality q = eng::renderQuality(kHigh);
  const eng::Vec3 eye = camera.object().position();
  const eng::Quat look = camera.object().rotation();
  const float aspect = static_cast<float>(kWidth) / static_cast<float>(kHeight);
  const float far = std::min(camera.farClip, q.drawDistance);
  const eng::Mat4 viewProj =
      eng::perspective(camera.fieldOfView, aspect, camera.nearClip, far) * eng::viewMatrix(eye, look);
  const eng::Quat sun = eng::Quat::lookRotation(eng::Vec3{-0.35f, -1, 0.45f}.normalized());
  const eng::Mat4 lightViewProj = eng::orthographic(q.shadowReach, q.shadowReach, 1, 400) *
                                  eng::viewMatrix(eye - sun.forward() * 200, sun);
  const eng::Frustum view(viewProj), light(lightViewProj);
  k.draws.clear();
  k.casters.clear();
  k.stream.clear();
  k.shadows.clear();
  for (const auto& obj : e.objects()) {
    const eng::Object& o = *obj;
    if (!o.activeInHierarchy()) continue;
    if (const auto* r = o.get<eng::MeshRenderer>(); r && r->enabled()) {
      const eng::Mesh& mesh = r->drawnMesh();
      const FloorKnows::Bounds& b = k.meshes[&mesh];
      const eng::Mat4 model = eng::placement(o.position(), o.rotation(), o.lossyScale()) *
                              eng::translation(r->center) * eng::scaling(r->size);
      const eng::Vec3 middle = eng::transformPoint(model, b.middle);
      const float radius = b.radius * eng::largestAxis(model);
      const float distance = eng::distance(middle, eye);
      if (distance - radius < far && view.touches(middle, radius)) k.draws.push_back({model, &mesh, distance});
      if (light.touches(middle, radius)) k.casters.push_back({model, &mesh, distance});
    }
    if (const auto* f = o.get<eng::Figure>(); f && f->enabled() && f->model) {
      eng::Pose rest;
      const eng::FigurePlacement at = f->placement(rest);
      const eng::Object& owner = *at.owner;
      const eng::Mat4 place = eng::placement(owner.position(), owner.rotation(), owner.lossyScale());
      const eng::FigureMesh& m = k.figures[f->model.get()];
      m.poseInto(k.stream, place, *at.pose);
      m.poseInto(k.shadows, place, *at.pose);
    }
  }
  std::sort(k.draws.begin(), k.draws.end(), [](const PlainDraw& a, const PlainDraw& b) { return a.distance < b.distance; });
  benchmark::ClobberMemory();
}

void BM_ParkRecordAtHighVsFloor(benchmark::State& state) {
  auto e = bench::freshPark();
  e->stepFrames(kWarmUpFrames);
  eng::FrameBuilder builder;
  eng::FrameRecord record;
  const eng::RenderQuality high = eng::renderQuality(kHigh);
  FloorKnows floor;
  floor.learn(*e);
  for (int f = 0; f < kSettleFrames; ++f) {
    e->step();
    builder.build(record, *e, eng::screenCamera(*e), kWidth, kHeight, high);
    floorFrame(*e, floor, *eng::screenCamera(*e));
  }
  using Clock = std::chrono::steady_clock;
  constexpr int64_t kRounds = 10;
  const int64_t perRound = std::max<int64_t>(1, state.max_iterations / kRounds);
  double work = 0, plain = 0, bestWork = 0, bestPlain = 0;
  long long allocations = 0;
  int64_t inRound = 0, frame = 0;
  for (auto _ : state) {
    state.PauseTiming();
    e->step();
    const eng::Camera* camera = eng::screenCamera(*e);
    state.ResumeTiming();
    auto timeRecord = [&] {
      const long long before = bench::allocationsSoFar();
      const auto start = Clock::now();
      builder.build(record, *e, camera, kWidth, kHeight, high);
      work += bench::secondsSince(start);
      allocations += bench::allocationsSoFar() - before;
    };
    auto timeFloor = [&] {
      const auto start = Clock::now();
      if (camera) floorFrame(*e, floor, *camera);
      plain += bench::secondsSince(start);
    };
    if (++frame % 2) {
      timeRecord();
      timeFloor();
    } else {
      timeFloor();
      timeRecord();
    }
    if (++inRound == perRound) {
      const double n = static_cast<double>(inRound);
      if (bestWork == 0 || work / n < bestWork) bestWork = work / n;
      if (bestPlain == 0 || plain / n < bestPlain) bestPlain = plain / n;
      work = plain = 0;
      inRound = 0;
    }
  }
  state.counters["record_us"] = bestWork * 1e6;
  state.counters["floor_us"] = bestPlain * 1e6;
  state.counters["ratio_vs_floor"] = bestPlain > 0 ? bestWork / bestPlain : 0;  // goal: at most 1
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations) / static_cast<double>(state.iterations());  // goal: 0
  state.counters["draws"] = static_cast<double>(record.items.size());
  state.counters["floor_draws"] = static_cast<double>(floor.draws.size());
  state.counters["batches"] = static_cast<double>(record.batches.size());
  state.counters["culled"] = static_cast<double>(record.culled.size());
  e.reset();
}
BENCHMARK(BM_ParkRecordAtHighVsFloor)->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
