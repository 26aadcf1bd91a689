// One frame's mix of the real park ("Level1") with every sound source in it playing (the
// attractions', the vehicles', the menu's coin wallet's), against a floor that is a plain C
// loop over plain arrays: for each source its two gains worked out from its place and the
// view, its clip summed run by run into the block, then the block made 16-bit frames. The
// floor mixes the same sources from the same places to the same bits (the benchmark checks
// it, block for block), compiled with the project's own flags; what the engine's mixer adds
// over that (its lists of sources and one-shots, the handles, the ramps it has no need of in a
// steady block) is the ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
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

// Every source of the park, its object and the objects above it switched on, looping and playing,
// in the order of the list it returns (the order the mixer sums them in).
std::vector<eng::SoundSource*> playEverything(eng::Engine& e) {
  std::vector<eng::SoundSource*> all = e.findAll<eng::SoundSource>(true);
  for (eng::SoundSource* s : all)
    for (eng::Object* o = &s->object(); o; o = o->parent()) o->setActive(true);
  all = e.findAll<eng::SoundSource>(true);
  for (eng::SoundSource* s : all) s->stop();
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

// The floor's plain data: what a C programmer would hand a mixing loop.
struct PlainSource {
  const float* samples;
  long long length, cursor;
  float volume;
  int spatial;
  float x, y, z;  // where it is
  float nearest, farthest;
};
struct PlainEar {
  int present;
  float x, y, z;     // where the view is
  float rx, ry, rz;  // its right
};
struct PlainMix {
  std::vector<PlainSource> sources;
  PlainEar ear;
  float master;
  std::vector<float> left, right;
  std::vector<int16_t> out;
};

[[gnu::noinline]] void plainMix(PlainMix& m, size_t frames) {
  float* l = m.left.data();
  float* r = m.right.data();
  std::memset(l, 0, frames * sizeof(float));
  std::memset(r, 0, frames * sizeof(float));
  for (PlainSource& s : m.sources) {
    float gl = s.volume * m.master, gr = gl;
    if (s.spatial && m.ear.present) {
      const float dx = s.x - m.ear.x, dy = s.y - m.ear.y, dz = s.z - m.ear.z;
      const float dist = std::sqrt(dx * dx + dy * dy + dz * dz);
      const float nearest = std::max(s.nearest, 1e-3f);
      if (dist > std::max(s.farthest, nearest)) {
        gl = gr = 0;
      } else {
        const float attenuation = dist <= nearest ? 1.0f : nearest / dist;
        const float pan =
            dist > 1e-4f ? std::clamp((dx * m.ear.rx + dy * m.ear.ry + dz * m.ear.rz) / dist, -1.0f, 1.0f) : 0.0f;
        const float angle = (pan + 1) * std::numbers::pi_v<float> / 4;
        gl = gl * attenuation * std::cos(angle);
        gr = gr * attenuation * std::sin(angle);
      }
    }
    size_t done = 0;
    while (done < frames) {
      const size_t k = static_cast<size_t>(std::min<long long>(static_cast<long long>(frames - done), s.length - s.cursor));
      if (gl != 0 || gr != 0) {
        const float* x = s.samples + s.cursor;
        for (size_t i = 0; i < k; ++i) {
          l[done + i] += x[i] * gl;
          r[done + i] += x[i] * gr;
        }
      }
      s.cursor += static_cast<long long>(k);
      done += k;
      if (s.cursor >= s.length) s.cursor = 0;
    }
  }
  // Rounded to the nearest, halves to even, with no call per sample: the quickest exact way.
  const float kRound = 12582912.0f;
  for (size_t i = 0; i < frames; ++i) {
    m.out[2 * i] = static_cast<int16_t>(static_cast<int>((std::clamp(l[i], -1.0f, 1.0f) * 32767.0f + kRound) - kRound));
    m.out[2 * i + 1] =
        static_cast<int16_t>(static_cast<int>((std::clamp(r[i], -1.0f, 1.0f) * 32767.0f + kRound) - kRound));
  }
  benchmark::ClobberMemory();
}

PlainMix plainCopy(const std::vector<eng::SoundSource*>& sources, const eng::Camera* view, float master) {
  PlainMix m;
  for (const eng::SoundSource* s : sources) {
    const std::span<const float> clip = s->clip->samples();
    const eng::Vec3 at = s->object().position();
    m.sources.push_back({clip.data(), static_cast<long long>(clip.size()), 0, s->volume, s->spatial, at.x, at.y, at.z,
                         s->minDistance, s->maxDistance});
  }
  m.ear = {0, 0, 0, 0, 0, 0, 0};
  if (view) {
    const eng::Vec3 p = view->object().position(), r = view->object().right();
    m.ear = {1, p.x, p.y, p.z, r.x, r.y, r.z};
  }
  m.master = master;
  m.left.resize(kFrames);
  m.right.resize(kFrames);
  m.out.resize(2 * kFrames);
  return m;
}

// The mixer's frames and the floor's are timed in alternating rounds and the fastest round of
// each is kept, so a moment of load on the machine slows neither side alone.
void BM_ParkMixVsPlainLoop(benchmark::State& state) {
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
  const eng::Camera* view = eng::screenCamera(*engine);
  mixer.hearFrom(view);
  // Both start where every clip starts and mix block for block from there, so each block of
  // the one can be held against the other's.
  mixer.mix(kFrames);
  PlainMix plain = plainCopy(sources, view, mixer.volume);
  plainMix(plain, kFrames);
  bool same = std::equal(plain.out.begin(), plain.out.end(), mixer.block().begin(), mixer.block().end());
  for (int i = 0; i < 10; ++i) {
    mixer.mix(kFrames);
    plainMix(plain, kFrames);
    same = same && std::equal(plain.out.begin(), plain.out.end(), mixer.block().begin(), mixer.block().end());
  }
  const bench::RoundTimes t = bench::timeAgainstFloor(
      state, [&] { mixer.mix(kFrames); },
      [&](int64_t frames) {
        const auto start = std::chrono::steady_clock::now();
        for (int64_t f = 0; f < frames; ++f) plainMix(plain, kFrames);
        return bench::secondsSince(start);
      });
  // The two took as many blocks in the timing: they still stand at the same place.
  same = same && std::equal(plain.out.begin(), plain.out.end(), mixer.block().begin(), mixer.block().end());
  state.counters["mix_us"] = t.work * 1e6;
  state.counters["plain_us"] = t.floor * 1e6;
  state.counters["ratio_vs_plain"] = t.work / t.floor;  // goal: at most 1.1
  state.counters["same_bits"] = same ? 1 : 0;           // must be 1
  state.counters["allocs_per_frame"] =
      static_cast<double>(t.allocations) / static_cast<double>(state.iterations());  // goal: 0
  state.counters["sources"] = static_cast<double>(sources.size());
  state.counters["voices"] = static_cast<double>(mixer.voices());
  if (!same) state.SkipWithError("the mixer and the plain loop made different samples");
  mixer.removeListener(listener);
  engine.reset();
}
BENCHMARK(BM_ParkMixVsPlainLoop)->Iterations(5000);

}  // namespace
