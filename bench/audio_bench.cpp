// One frame's mix of the real park ("Level1") with every sound source in it playing (the
// attractions', the vehicles', the menu's coin wallet's), against a floor that does the same
// work the plainest way: find the screen's camera among the objects, work out each source's
// ears from its place, and sum its clip sample by sample into the block, then make the 16-bit
// frames. What the engine's mixer adds over that is the ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "bench_rounds.h"
#include "content/scenes.h"
#include "content/sounds.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/render.h"
#include "engine/store.h"

namespace {

constexpr size_t kFrames = eng::kSampleRate / 60;

struct Quiet : eng::AudioListener {
  int64_t sum = 0;
  void heard(const int16_t* s, size_t frames) override { sum += s[0] + s[2 * frames - 1]; }
};

// Every source of the park, its object and the objects above it switched on, looping and playing.
std::vector<eng::SoundSource*> playEverything(eng::Engine& e) {
  std::vector<eng::SoundSource*> all = e.findAll<eng::SoundSource>(true);
  for (eng::SoundSource* s : all)
    for (eng::Object* o = &s->object(); o; o = o->parent()) o->setActive(true);
  all = e.findAll<eng::SoundSource>(true);
  std::vector<eng::SoundSource*> playing;
  for (eng::SoundSource* s : all) {
    if (s->object().isTemplate()) continue;
    if (!s->clip) s->clip = content::soundClip("WaterAmbience");
    s->loop = true;
    s->play();
    if (s->playing()) playing.push_back(s);
  }
  return playing;
}

struct Floor {
  std::vector<float> left, right;
  std::vector<int16_t> out;
  std::vector<int64_t> cursors;
};

void floorMix(eng::Engine& e, const std::vector<eng::SoundSource*>& sources, Floor& f) {
  eng::Camera* camera = nullptr;
  for (const auto& o : e.objects())
    if (o->activeInHierarchy())
      for (const auto& c : o->components())
        if (auto* cam = dynamic_cast<eng::Camera*>(c.get()))
          if (cam->enabled() && cam->target.slot() == 0 && (!camera || cam->depth >= camera->depth)) camera = cam;
  std::fill(f.left.begin(), f.left.end(), 0.0f);
  std::fill(f.right.begin(), f.right.end(), 0.0f);
  for (size_t v = 0; v < sources.size(); ++v) {
    const eng::SoundSource& s = *sources[v];
    float gl = s.volume * eng::listenerVolume(), gr = gl;
    if (s.spatial && camera) {
      const eng::Vec3 d = s.object().position() - camera->object().position();
      const float dist = d.length();
      const float att = dist > s.maxDistance ? 0.0f : dist <= s.minDistance ? 1.0f : s.minDistance / dist;
      const float pan = dist > 1e-4f ? std::clamp(eng::dot(d, camera->object().right()) / dist, -1.0f, 1.0f) : 0;
      const float angle = (pan + 1) * std::numbers::pi_v<float> / 4;
      gl *= att * std::cos(angle);
      gr *= att * std::sin(angle);
    }
    const std::span<const float> clip = s.clip->samples();
    int64_t& cursor = f.cursors[v];
    for (size_t i = 0; i < kFrames; ++i) {
      const float x = clip.empty() ? 0.0f : clip[static_cast<size_t>(cursor)];
      f.left[i] += x * gl;
      f.right[i] += x * gr;
      cursor = (cursor + 1) % s.clip->frames();
    }
  }
  for (size_t i = 0; i < kFrames; ++i) {
    f.out[2 * i] = static_cast<int16_t>(std::lrint(std::clamp(f.left[i], -1.0f, 1.0f) * 32767.0f));
    f.out[2 * i + 1] = static_cast<int16_t>(std::lrint(std::clamp(f.right[i], -1.0f, 1.0f) * 32767.0f));
  }
  benchmark::DoNotOptimize(f.out.data());
  benchmark::ClobberMemory();
}

// The mixer's frames and the floor's are timed in alternating rounds and the fastest round of
// each is kept, so a moment of load on the machine slows neither side alone.
void BM_ParkMixVsFloor(benchmark::State& state) {
  eng::log::clear();
  eng::installStore(eng::Store::inMemory());
  auto engine = std::make_unique<eng::Engine>();
  content::registerGameScenes(*engine);
  engine->loadSceneNow("Level1");
  engine->stepFrames(2);
  const std::vector<eng::SoundSource*> sources = playEverything(*engine);
  Quiet listener;
  eng::Mixer& mixer = eng::mixer();
  mixer.addListener(listener);
  Floor floor{std::vector<float>(kFrames), std::vector<float>(kFrames), std::vector<int16_t>(2 * kFrames),
              std::vector<int64_t>(sources.size(), 0)};
  for (int i = 0; i < 10; ++i) {
    mixer.mix(kFrames);  // the clips are made on their first hearing
    floorMix(*engine, sources, floor);
  }
  const bench::RoundTimes t = bench::timeAgainstFloor(
      state, [&] { mixer.mix(kFrames); },
      [&](int64_t frames) {
        const auto start = std::chrono::steady_clock::now();
        for (int64_t f = 0; f < frames; ++f) floorMix(*engine, sources, floor);
        return bench::secondsSince(start);
      });
  state.counters["mix_us"] = t.work * 1e6;  // goal: at most 30
  state.counters["floor_us"] = t.floor * 1e6;
  state.counters["ratio_vs_floor"] = t.work / t.floor;
  state.counters["allocs_per_frame"] =
      static_cast<double>(t.allocations) / static_cast<double>(state.iterations());  // goal: 0
  state.counters["sources"] = static_cast<double>(sources.size());
  state.counters["voices"] = static_cast<double>(mixer.voices());
  mixer.removeListener(listener);
  engine.reset();
}
BENCHMARK(BM_ParkMixVsFloor)->Iterations(5000);

}  // namespace
