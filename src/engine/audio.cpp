#include "engine/audio.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/engine.h"
#include "engine/inspect.h"
#include "engine/render.h"

namespace eng {

namespace {

// Room for more one-shots than quick pickups ever overlap; past it the oldest gives way.
constexpr size_t kMaxOneShots = 64;
// Only an initial reservation; unlike the one-shot limit, the playing list may grow past it.
constexpr size_t kPlayingRoom = 256;

// A mixed value as a 16-bit sample, rounded to the nearest with halves to even as lrint rounds
// in the default mode, without a call into the maths library per sample (which it needs while
// it may have to set errno). Added to 1.5 x 2^23 a value of at most 2^22 lands where floats are
// whole numbers, so the sum is the value rounded, and taking the constant away again is exact.
inline int16_t toSample(float v) {
  constexpr float kRound = 12582912.0f;
  const float scaled = clampf(v, -1, 1) * 32767.0f;
  return static_cast<int16_t>(static_cast<int>((scaled + kRound) - kRound));
}

// Frames of the mix that the frame clock has reached.
uint64_t dueFrames(const Clock& c) { return static_cast<uint64_t>(std::llround(c.unscaledTime * kSampleRate)); }

}  // namespace

// Made when something first plays: the mix begins at the frame clock's present, not at its start.
class AudioService : public Service {
 public:
  AudioService() { mixer.mixed_ = dueFrames(Engine::current().clock); }
  void viewDecided(const Camera* view) override { mixer.hearFrom(view); }
  void frameEnds() override {
    const uint64_t due = dueFrames(Engine::current().clock);
    mixer.mix(due > mixer.mixed_ ? static_cast<size_t>(due - mixer.mixed_) : 0);
  }
  Mixer mixer;
};

SoundClip::SoundClip(std::string clipName, float seconds, Maker maker)
    : name(std::move(clipName)),
      length(seconds),
      maker_(std::move(maker)),
      frames_(std::max<int64_t>(0, std::llround(static_cast<double>(seconds) * kSampleRate))) {}

// Without a maker the span stays empty while frames() keeps the length, so the mixer still spends
// the clip's time in silence.
std::span<const float> SoundClip::samples() const {
  if (!made_) {
    made_ = true;
    if (maker_) {
      samples_.assign(static_cast<size_t>(frames_), 0.0f);
      maker_(samples_);
    }
  }
  return samples_;
}

void SoundSource::play() {
  ++plays;
  if (!enabled() || !object().activeInHierarchy() || object().isTemplate()) return;
  state_.cursor = 0;
  // A restart takes its target gains at once instead of ramping from where the earlier playback
  // left off.
  state_.fresh = true;
  // The flag keeps the source listed once in the mixer; a restart only rewinds the cursor of the
  // existing entry.
  if (!state_.playing) {
    state_.playing = true;
    mixer().started(*this);
  }
}

void SoundSource::playFrom(double seconds) {
  play();
  if (!state_.playing || !clip || clip->frames() <= 0) return;
  const auto at = static_cast<int64_t>(std::max(0.0, seconds) * kSampleRate);
  state_.cursor = loop ? at % clip->frames() : std::min(at, clip->frames());
}

void SoundSource::stop() {
  ++stops;
  if (!state_.playing) return;
  state_.playing = false;
  mixer().stopped(*this);
}

void SoundSource::playOneShot(std::shared_ptr<const SoundClip> c, float volumeScale) {
  ++oneShotCount;
  static const std::string kNoClip;
  const std::string& name = c ? c->name : kNoClip;
  if (oneShots.size() < kRecentOneShots) {
    if (oneShots.capacity() < kRecentOneShots) oneShots.reserve(kRecentOneShots);
    oneShots.push_back(name);
  } else {
    // Brings the oldest name to the back, where its string's storage is reused for the new one.
    std::rotate(oneShots.begin(), oneShots.begin() + 1, oneShots.end());
    oneShots.back().assign(name);
  }
  // The volume product is fixed here, so later changes to the source's volume leave this one-shot
  // alone, though its panning and distance are worked out anew each block.
  if (c && enabled() && object().activeInHierarchy() && !object().isTemplate())
    mixer().oneShot(*this, std::move(c), volume * volumeScale);
}

void SoundSource::whenEnabled() {
  if (playWhenEnabled) play();
}

void SoundSource::whenDisabled() {
  state_.playing = false;
  mixer().silence(*this);
}

void SoundSource::inspect(Inspector& in) const {
  in.field("clip", clip ? clip->name : std::string());
  in.field("playing", state_.playing);
  in.field("time", time());
  in.field("volume", volume);
  in.field("loop", loop);
  in.field("spatial", spatial);
  in.field("plays", plays);
  in.field("stops", stops);
  in.field("oneShots", oneShotCount);
}

void Mixer::addListener(AudioListener& l) {
  // A listener added twice would otherwise receive every block twice.
  if (std::find(listeners_.begin(), listeners_.end(), &l) == listeners_.end()) listeners_.push_back(&l);
}

void Mixer::removeListener(AudioListener& l) { std::erase(listeners_, &l); }

void Mixer::started(SoundSource& s) {
  if (playing_.capacity() == 0) playing_.reserve(kPlayingRoom);
  playing_.emplace_back(&s);
}

void Mixer::stopped(SoundSource& s) {
  auto it = std::find(playing_.begin(), playing_.end(), Handle<SoundSource>(&s));
  if (it != playing_.end()) playing_.erase(it);
}

void Mixer::oneShot(SoundSource& s, std::shared_ptr<const SoundClip> c, float v) {
  if (oneShots_.capacity() == 0) oneShots_.reserve(kMaxOneShots);
  if (oneShots_.size() == kMaxOneShots) oneShots_.erase(oneShots_.begin());
  oneShots_.push_back({Handle<SoundSource>(&s), std::move(c), v});
}

void Mixer::silence(SoundSource& s) {
  stopped(s);
  const Handle<SoundSource> h(&s);
  std::erase_if(oneShots_, [&](const OneShot& o) { return o.source == h; });
}

size_t Mixer::voices() const { return playing_.size() + oneShots_.size(); }

void Mixer::hearFrom(const Camera* view) {
  ear_ = view ? Ear{true, view->object().position(), view->object().right()} : Ear{};
}

Mixer::Gains Mixer::gainsFor(const SoundSource& s, float v, const Ear& e) const {
  v *= muted ? 0.0f : volume;
  if (!s.spatial || !e.present) return {v, v};
  const Vec3 d = s.object().position() - e.position;
  const float dist = d.length();
  // Keeps the division below away from zero when minDistance is 0 or negative.
  const float near = std::max(s.minDistance, 1e-3f);
  if (dist > std::max(s.maxDistance, near)) return {0, 0};
  // With minDistance 2, a source 8 away plays at 2 / 8 = 0.25 of its volume.
  const float attenuation = dist <= near ? 1.0f : near / dist;
  // Almost on top of the ear there is no usable direction, so the sound is centred.
  const float pan = dist > 1e-4f ? clampf(dot(d, e.right) / dist, -1, 1) : 0.0f;
  // Equal power across the two ears: a sound straight ahead is as loud as one hard to a side.
  const float angle = (pan + 1) * std::numbers::pi_v<float> / 4;
  // Pan 0 gives an angle of π/4 and about 0.707 in each ear; pan 1 gives π/2, so left 0 and right
  // 1.
  return {v * attenuation * std::cos(angle), v * attenuation * std::sin(angle)};
}

bool Mixer::render(const SoundClip* clip, bool loop, int64_t& cursor, float* gain, bool& fresh, Gains to,
                   size_t frames) {
  // A source without a clip plays nothing until it is stopped.
  if (!clip) return true;
  const int64_t n = clip->frames();
  if (n <= 0) return loop;
  std::span<const float> data;
  Gains from = to;
  if (hearing_) {
    data = clip->samples();
    if (!fresh) from = {gain[0], gain[1]};
    gain[0] = to.left;
    gain[1] = to.right;
    fresh = false;
  } else {
    fresh = true;
  }
  const bool audible = !data.empty() && (from.left != 0 || from.right != 0 || to.left != 0 || to.right != 0);
  const bool ramp = from.left != to.left || from.right != to.right;
  const float stepL = (to.left - from.left) / static_cast<float>(frames);
  const float stepR = (to.right - from.right) / static_cast<float>(frames);
  size_t done = 0;
  while (done < frames) {
    const size_t k = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(frames - done), n - cursor));
    if (audible) {
      // The clip and the two halves of the block never overlap: told so, the compiler sums
      // both ears from one load of each sample, several samples at once.
      const float* __restrict src = data.data() + cursor;
      float* __restrict l = left_.data() + done;
      float* __restrict r = right_.data() + done;
      if (ramp) {
        const float baseL = from.left + stepL * static_cast<float>(done);
        const float baseR = from.right + stepR * static_cast<float>(done);
        for (size_t i = 0; i < k; ++i) {
          const float t = static_cast<float>(i);
          l[i] += src[i] * (baseL + stepL * t);
          r[i] += src[i] * (baseR + stepR * t);
        }
      } else {
        for (size_t i = 0; i < k; ++i) {
          l[i] += src[i] * to.left;
          r[i] += src[i] * to.right;
        }
      }
    }
    cursor += static_cast<int64_t>(k);
    done += k;
    if (cursor >= n) {
      if (!loop) return false;
      cursor = 0;
    }
  }
  return true;
}

void Mixer::mix(size_t frames) {
  hearing_ = !listeners_.empty();
  outFrames_ = frames;
  if (frames == 0) return;
  if (hearing_) {
    if (left_.size() < frames) {
      left_.resize(frames);
      right_.resize(frames);
      out_.resize(frames * kChannels);
    }
    std::fill_n(left_.begin(), frames, 0.0f);
    std::fill_n(right_.begin(), frames, 0.0f);
  }
  const Ear e = hearing_ ? ear_ : Ear{};
  const bool paused = timeScale() == 0;
  for (size_t i = 0; i < playing_.size();) {
    SoundSource* s = playing_[i].get();
    if (!s || !s->state_.playing) {
      playing_.erase(playing_.begin() + static_cast<long>(i));
      continue;
    }
    SoundSource::State& st = s->state_;
    if (paused && s->loop && !s->playsWhilePaused) {
      // Held where it stands; it fades back in from silence when the game resumes.
      st.gain[0] = st.gain[1] = 0;
      st.fresh = false;
      ++i;
      continue;
    }
    const Gains g = hearing_ ? gainsFor(*s, s->volume, e) : Gains{};
    if (render(s->clip.get(), s->loop, st.cursor, st.gain, st.fresh, g, frames)) {
      ++i;
    } else {
      st.playing = false;
      st.cursor = 0;
      playing_.erase(playing_.begin() + static_cast<long>(i));
    }
  }
  for (size_t i = 0; i < oneShots_.size();) {
    OneShot& o = oneShots_[i];
    const SoundSource* s = o.source.get();
    const Gains g = hearing_ && s ? gainsFor(*s, o.volume, e) : Gains{};
    if (s && render(o.clip.get(), false, o.cursor, o.gain, o.fresh, g, frames))
      ++i;
    else
      oneShots_.erase(oneShots_.begin() + static_cast<long>(i));
  }
  mixed_ += frames;
  if (!hearing_) return;
  const float* l = left_.data();
  const float* r = right_.data();
  int16_t* out = out_.data();
  for (size_t i = 0; i < frames; ++i) {
    out[2 * i] = toSample(l[i]);
    out[2 * i + 1] = toSample(r[i]);
  }
  for (AudioListener* l : listeners_) l->heard(out_.data(), frames);
}

Mixer& mixer() { return Engine::current().service<AudioService>().mixer; }
float listenerVolume() { return mixer().volume; }
// Takes effect with the next block, where voices already sounding ramp to the new level.
void setListenerVolume(float v) { mixer().volume = clampf(v, 0, 1); }

}  // namespace eng
