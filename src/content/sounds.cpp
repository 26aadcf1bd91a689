/*
 * Builds sounds by arithmetic: oscillators and noise run through filters, are shaped by envelopes
 * and written into a buffer of samples. A name passed to soundClip is sought first among the clips
 * already made, then in the recipe table, which pairs a length in seconds with the function that
 * fills the buffer; an unknown name gets a soft tone. Many recipes add to the buffer instead of
 * assigning, so they count on it arriving filled with zeros. Loudness is settled last by
 * normalise, so amplitudes inside a recipe matter only relative to each other. Noise comes from
 * fixed seeds, so a clip repeats exactly between runs.
 */
#include "content/sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>
#include <set>
#include <span>

#include "engine/log.h"

namespace content {

namespace {

using Out = std::span<float>;
constexpr float kRate = static_cast<float>(eng::kSampleRate);
constexpr float kTau = 2 * std::numbers::pi_v<float>;

float seconds(size_t i) { return static_cast<float>(i) / kRate; }
// Negative times are clamped because converting a negative float to size_t is undefined. The
// fraction is cut off, so the sample at(start) may lie just before `start`, and the local time
// computed from it can be slightly below zero; strike and hump answer 0 there.
size_t at(float t) { return static_cast<size_t>(std::max(0.0f, t) * kRate); }
// Note 69 is 440 Hz and twelve notes double it, so 81 gives 880 Hz.
float midi(int note) { return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f); }

// The same noise on every run: each clip seeds its own.
class Noise {
 public:
  // A state of zero would stay zero through every shift and xor, so a zero seed is replaced by 1.
  explicit Noise(uint32_t seed) : s_(seed ? seed : 1) {}
  float operator()() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    // Dividing the 32-bit state by 2^31 gives 0 to 2, and taking 1 away centres it on zero, from
    // -1 to 1.
    return static_cast<float>(s_) / 2147483648.0f - 1.0f;
  }
  // Takes one number from the same sequence as the noise samples, so an added or removed draw
  // changes everything the recipe draws afterwards.
  float uniform(float lo, float hi) { return lo + (hi - lo) * ((*this)() + 1) / 2; }

 private:
  uint32_t s_;
};

// A resonant filter (two integrators in a loop), read as low pass or band pass.
class Filter {
 public:
  // Sets only the coefficients and leaves low_ and band_ alone, so a recipe can retune at every
  // sample and the sound glides without a jump. `q` must not be zero; a larger one means less
  // damping and a sharper resonance.
  void tune(float hz, float q) {
    // The cap at a sixth of the sample rate holds f_ to 2 * sin(pi / 6) = 1 at most, because a
    // larger coefficient brings the loop nearer to running away.
    f_ = 2 * std::sin(std::numbers::pi_v<float> * std::min(hz, kRate / 6) / kRate);
    damp_ = 1 / q;
  }
  // Both band and low advance the filter by one sample, so call just one of them per input sample;
  // calling both would feed the same input twice.
  float band(float in) {
    step(in);
    return band_;
  }
  float low(float in) {
    step(in);
    return low_;
  }

 private:
  void step(float in) {
    // low_ moves first and the new value is used for `high`. With the old value the loop would
    // gain energy whenever damp_ is smaller than f_, and the output would grow without end.
    low_ += f_ * band_;
    const float high = in - low_ - damp_ * band_;
    band_ += f_ * high;
  }
  float f_ = 0.1f, damp_ = 1, low_ = 0, band_ = 0;
};

// An oscillator whose frequency may change from sample to sample.
class Phase {
 public:
  float next(float hz) {
    // The phase is accumulated rather than computed from time, so a changing frequency bends the
    // wave without a break. Wrapping it to one cycle also keeps the float precise in long clips.
    p_ += hz / kRate;
    p_ -= std::floor(p_);
    return p_;
  }
  float sine(float hz) { return std::sin(kTau * next(hz)); }
  float saw(float hz) { return 2 * next(hz) - 1; }
  float square(float hz) { return next(hz) < 0.5f ? 1.0f : -1.0f; }
  float triangle(float hz) {
    const float p = next(hz);
    // Phase 0 gives 1, a quarter gives 0 and a half gives -1, so the wave starts at its top.
    return 4 * std::fabs(p - 0.5f) - 1;
  }

 private:
  float p_ = 0;
};

// Rises over `attack`, then falls away with time constant `decay`.
float strike(float t, float attack, float decay) {
  // Times before the start are silent, so callers may pass a shifted time without checking it.
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  // Continues from exactly 1 where the attack ends. With attack 0.005 and decay 0.22, the level at
  // 0.225 s is exp(-1), about 0.37.
  return std::exp(-(t - attack) / decay);
}

// A smooth hump from 0 to `length`.
float hump(float t, float length) {
  // Zero outside the span, also for a zero length, which keeps the division below from ever seeing
  // it. The peak of 1 lies at half the length.
  if (t <= 0 || t >= length) return 0;
  return std::sin(std::numbers::pi_v<float> * t / length);
}

// Scales the whole buffer so that its loudest sample lands on `peak`. It has to run after the last
// layer is added, or that layer would escape the scaling.
void normalise(Out out, float peak) {
  float top = 0;
  for (float s : out) top = std::max(top, std::fabs(s));
  // A silent buffer is left as it is, since there is nothing to divide by.
  if (top > 0)
    for (float& s : out) s *= peak / top;
}

// A loop whose end runs into its start: the clip is made a little longer, and the part past
// the end fades in over the start as the start itself fades up.
template <class Make>
void seamless(Out out, Make make) {
  // The crossfade takes a quarter of a second, or a quarter of the clip when that is shorter, so
  // it never reaches past the clip's first quarter.
  const size_t fade = std::min<size_t>(out.size() / 4, at(0.25f));
  std::vector<float> longer(out.size() + fade, 0.0f);
  // `make` is given the longer buffer, so it must take its length from the span it receives and
  // not from the final clip.
  make(Out(longer));
  for (size_t i = 0; i < out.size(); ++i) out[i] = longer[i];
  for (size_t i = 0; i < fade; ++i) {
    const float w = static_cast<float>(i) / static_cast<float>(fade);
    // At i = 0 the weight is 0 and the sample is longer[out.size()], the one that follows the
    // clip's last sample, so the jump back to the start is no break. By the end of the fade the
    // clip's own start has taken over.
    out[i] = longer[i] * w + longer[out.size() + i] * (1 - w);
  }
}

// A bell-like note: a few partials (one of them not harmonic) dying away.
void bell(Out out, float start, float hz, float amp, float decay) {
  const float partials[][2] = {{1, 1}, {2, 0.4f}, {3, 0.18f}, {4.2f, 0.1f}};
  for (size_t i = at(start); i < out.size(); ++i) {
    const float t = seconds(i) - start;
    float s = 0;
    // Each partial decays faster in proportion to its ratio: with decay 0.12, the one at 4.2 has a
    // time constant of about 0.029 s, so the note starts bright and ends nearly pure.
    for (const auto& p : partials) s += p[1] * std::sin(kTau * hz * p[0] * t) * std::exp(-t * p[0] / decay);
    // The 2 ms ramp softens the onset. The note is added and rings to the end of the buffer, so
    // later notes overlap it.
    out[i] += amp * s * std::min(1.0f, t / 0.002f);
  }
}

// A voice: a buzzing source through two formants that move from one vowel to the next.
struct Vowel {
  float f1, f2;
};
// `pitch` receives the fraction of the call that has passed, 0 to 1, not seconds. It is a plain
// function pointer, so the lambdas passed in cannot capture anything. `length` must be above zero.
void voice(Out out, float start, float length, float (*pitch)(float), Vowel from, Vowel to, float amp) {
  Phase glottis, wobble;
  Filter a, b;
  for (size_t i = at(start); i < std::min(out.size(), at(start + length)); ++i) {
    const float t = seconds(i) - start;
    const float k = t / length;
    // The two resonances glide in a straight line from one vowel to the other, which is what makes
    // the buzz sound like speech.
    a.tune(from.f1 + (to.f1 - from.f1) * k, 6);
    b.tune(from.f2 + (to.f2 - from.f2) * k, 8);
    // The wobble moves the pitch by 2 percent either way, 5.5 times a second.
    const float hz = pitch(k) * (1 + 0.02f * wobble.sine(5.5f));
    const float src = glottis.saw(hz);
    out[i] += amp * hump(t, length) * (a.band(src) + 0.6f * b.band(src));
  }
}

void coinChime(Out out) {
  bell(out, 0, 987.8f, 0.5f, 0.12f);      // B5
  bell(out, 0.07f, 1318.5f, 0.6f, 0.2f);  // E6
  normalise(out, 0.6f);
}

void splash(Out out) {
  Noise n(11);
  Filter f;
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = seconds(i);
    f.tune(6000 * std::exp(-t * 3) + 500, 0.8f);
    out[i] = f.low(n()) * strike(t, 0.005f, 0.22f);
  }
  // Bubbles rising after the splash.
  for (int k = 0; k < 14; ++k) {
    // These draws continue the sequence used by the loop above, so changing the clip's length also
    // moves the bubbles.
    const float start = n.uniform(0.08f, 0.8f), hz = n.uniform(350, 1100);
    Phase p;
    for (size_t i = at(start); i < std::min(out.size(), at(start + 0.05f)); ++i) {
      const float t = seconds(i) - start;
      // The pitch climbs by 1 + 6 * 0.05 = 1.3 times over a bubble. Bubbles are added, so this
      // loop must follow the one that assigns the samples.
      out[i] += 0.25f * p.sine(hz * (1 + 6 * t)) * hump(t, 0.05f);
    }
  }
  normalise(out, 0.7f);
}

void slideWhoosh(Out out) {
  seamless(out, [](Out o) {
    Noise n(12);
    Filter band, rumble;
    for (size_t i = 0; i < o.size(); ++i) {
      const float t = seconds(i);
      // Stays between 0 and 1, so the band's centre stays between 600 and 2000 Hz. Both waves
      // complete whole cycles in the recipe's three seconds, so the swell agrees across the join.
      const float sweep = 0.5f + 0.3f * std::sin(kTau * t / 3) + 0.2f * std::sin(kTau * t);
      band.tune(600 + 1400 * sweep, 1.5f);
      rumble.tune(180, 0.7f);
      const float x = n();
      o[i] = band.band(x) * (0.6f + 0.4f * sweep) + 0.8f * rumble.low(x);
    }
  });
  normalise(out, 0.4f);
}

void yahooCheer(Out out) {
  voice(
      out, 0.02f, 0.36f, [](float k) { return 300 + 170 * k; }, {700, 1200}, {850, 1300}, 1.0f);  // "ya"
  // Starts 0.02 s after the first syllable ends and finishes at 1.0 s, inside the 1.1 s clip. The
  // pitch falls from 500 Hz to about 416.
  voice(
      out, 0.4f, 0.6f, [](float k) { return 500 - 90 * k + 40 * std::sin(3 * k); }, {450, 900}, {320, 800},
      1.0f);  // "hoo"
  normalise(out, 0.7f);
}

void liftMotor(Out out) {
  // Every part repeats a whole number of times in the clip's two seconds.
  Noise n(13);
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = seconds(i);
    float hum = 0;
    // Sixty cycles a second make 120 in two seconds, so the clip can loop without seamless. A hum
    // at 60.3 Hz would make 120.6 and click at the join.
    for (int h = 1; h <= 6; ++h) hum += std::sin(kTau * 60.0f * static_cast<float>(h) * t) / static_cast<float>(h);
    const float whine = 0.25f * std::sin(kTau * 240 * t) * (0.7f + 0.3f * std::sin(kTau * t));
    const float tick = std::fmod(t, 0.5f) < 0.01f ? 0.4f * n() : 0.0f;
    out[i] = 0.5f * hum + whine + tick;
  }
  normalise(out, 0.35f);
}

void liftDoors(Out out) {
  Noise n(14);
  Filter slide, thud;
  Phase low;
  slide.tune(1800, 2);
  thud.tune(400, 0.7f);
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = seconds(i);
    const float x = n();
    float s = slide.band(x) * hump(t, 0.85f);
    // The thud begins as the sliding noise reaches zero. Its tone drops from 180 Hz towards 90,
    // and `thud` is first fed here, so it starts from rest.
    if (t >= 0.85f)
      s += (low.sine(90 * (1 + std::exp(-(t - 0.85f) * 30))) + thud.low(x)) * strike(t - 0.85f, 0.003f, 0.08f);
    out[i] = s;
  }
  normalise(out, 0.5f);
}

// Rope and wood rubbing: a stick-slip buzz whose pitch bends, twice in a swing.
void swingCreak(Out out) {
  Noise n(15);
  // The creaks are 1.5 s apart, and from the second to the first of the next round is 1.5 s again
  // in the 3 s clip, so a looped swing keeps its rhythm.
  for (float start : {0.2f, 1.7f}) {
    Phase p;
    Filter f;
    f.tune(900, 3);
    for (size_t i = at(start); i < std::min(out.size(), at(start + 0.45f)); ++i) {
      const float t = seconds(i) - start;
      // Rises from 170 Hz to 260 at about 0.19 s, then sinks to about 124 by the end; the noise
      // shakes it by up to 15 Hz at each sample.
      const float hz = 170 + 90 * std::sin(kTau * t * 1.3f) + 15 * n();
      out[i] += f.band(p.saw(hz)) * hump(t, 0.45f);
    }
  }
  normalise(out, 0.45f);
}

void cheeringAudience(Out out) {
  seamless(out, [](Out o) {
    Noise n(16);
    Filter crowd, claps;
    crowd.tune(1100, 0.9f);
    claps.tune(2500, 1.2f);
    for (size_t i = 0; i < o.size(); ++i) {
      const float t = seconds(i);
      o[i] = 0.5f * crowd.band(n()) * (0.7f + 0.3f * std::sin(kTau * t / 2));
    }
    // Claps, dense and uneven.
    float t = 0;
    // A clap lasts 0.012 s and the next comes at least 0.04 s later, so claps do not overlap and
    // the loop moves forward each time.
    while (t < seconds(o.size())) {
      for (size_t i = at(t); i < std::min(o.size(), at(t + 0.012f)); ++i)
        o[i] += claps.band(n()) * strike(seconds(i) - t, 0.001f, 0.004f) * 1.5f;
      t += n.uniform(0.04f, 0.12f);
    }
    // Voices calling out over it.
    for (int k = 0; k < 7; ++k) {
      // Leaving 0.8 s free lets a call of 0.7 s finish inside the buffer; the buffer must be
      // longer than that margin.
      const float start = n.uniform(0, seconds(o.size()) - 0.8f);
      const float base = n.uniform(220, 420);
      Phase g;
      Filter f;
      f.tune(n.uniform(600, 900), 5);
      for (size_t i = at(start); i < std::min(o.size(), at(start + 0.7f)); ++i) {
        const float u = seconds(i) - start;
        o[i] += 0.5f * f.band(g.saw(base * (1 + 0.5f * hump(u, 0.7f)))) * hump(u, 0.7f);
      }
    }
  });
  normalise(out, 0.4f);
}

// An organ voice: a few harmonics and a little breath, with a shaped note.
void pipe(Out out, float start, float length, float hz, float amp) {
  Phase p;
  for (size_t i = at(start); i < std::min(out.size(), at(start + length)); ++i) {
    const float t = seconds(i) - start;
    // Ramps up over 15 ms and down over the last 30 ms, so a note needs more than 45 ms to reach
    // full level.
    const float env = std::min({1.0f, t / 0.015f, (length - t) / 0.03f});
    const float ph = p.next(hz * (1 + 0.004f * std::sin(kTau * 5 * t)));
    // The harmonics are whole multiples, so each is back at its starting point when the phase
    // wraps. A ratio such as 4.2 would jump there.
    const float s = std::sin(kTau * ph) + 0.5f * std::sin(2 * kTau * ph) + 0.3f * std::sin(3 * kTau * ph) +
                    0.2f * std::sin(4 * kTau * ph);
    out[i] += amp * env * s;
  }
}

// A fairground waltz: bass on the first beat, the chord on the other two, a tune above.
void carouselOrgan(Out out) {
  // Twelve beats of 0.4 s fill the recipe's 4.8 s exactly. Change the beat or the number of notes
  // and the length in the table must change too.
  constexpr float beat = 0.4f;
  const int tune[] = {67, 71, 74, 79, 0, 74, 72, 76, 79, 78, 74, 71};
  const int bass[] = {43, 48, 48, 50};
  const int chords[][3] = {{59, 62, 67}, {60, 64, 67}, {60, 64, 69}, {62, 66, 69}};
  for (int b = 0; b < 12; ++b) {
    const float t = static_cast<float>(b) * beat;
    const int bar = b / 3;
    // A 0 in the tune is a rest. The last note ends at 4.4 + 0.36 = 4.76 s, so the loop joins in
    // silence.
    if (tune[b]) pipe(out, t, beat * 0.9f, midi(tune[b]), 0.5f);
    if (b % 3 == 0)
      pipe(out, t, beat * 0.8f, midi(bass[bar]), 0.6f);
    else
      for (int n : chords[bar]) pipe(out, t, beat * 0.4f, midi(n), 0.15f);
  }
  normalise(out, 0.4f);
}

// A trumpeting call that climbs, then heavy steps while the elephant walks on.
void elephantCall(Out out) {
  Phase p, growl;
  Filter f;
  f.tune(1500, 1.2f);
  for (size_t i = 0; i < std::min(out.size(), at(1.3f)); ++i) {
    const float t = seconds(i);
    const float hz = 360 + 180 * std::min(1.0f, t / 0.5f) + 12 * std::sin(kTau * 6 * t);
    const float s = p.saw(hz) * (0.75f + 0.25f * growl.sine(32));
    // The strike gives the sharp start, and the hump brings the call to zero at 1.3 s so that it
    // does not break off.
    out[i] = f.low(s) * strike(t, 0.06f, 0.9f) * hump(t, 1.3f);
  }
  Phase thump;
  for (float step : {1.8f, 3.0f, 4.2f})
    for (size_t i = at(step); i < std::min(out.size(), at(step + 0.25f)); ++i) {
      const float t = seconds(i) - step;
      out[i] += 0.5f * thump.sine(55 - 20 * t) * strike(t, 0.01f, 0.07f);
    }
  normalise(out, 0.55f);
}

// A whinny falling with a fast trill, then hooves at a trot.
void horseCall(Out out) {
  Phase p, trill;
  Filter f;
  f.tune(1600, 2);
  for (size_t i = 0; i < std::min(out.size(), at(1.1f)); ++i) {
    const float t = seconds(i);
    const float hz = (950 - 380 * t / 1.1f) * (1 + 0.07f * trill.sine(11));
    out[i] = f.band(p.saw(hz)) * hump(t, 1.1f) * 2;
  }
  Noise n(17);
  Filter clop;
  clop.tune(1400, 4);
  // Each step of 0.25 s holds two hoofbeats 0.09 s apart. In the 4 s clip the last pair falls at
  // 3.9 and 3.99 s, and the bound on `i` trims whatever would run past the end.
  for (float t = 1.4f; t < seconds(out.size()) - 0.05f; t += 0.25f)
    for (float beat : {t, t + 0.09f})
      for (size_t i = at(beat); i < std::min(out.size(), at(beat + 0.04f)); ++i)
        out[i] += 0.8f * clop.band(n()) * strike(seconds(i) - beat, 0.001f, 0.008f);
  normalise(out, 0.5f);
}

// Firing pulses of a small engine.
void engineHum(Out out) {
  seamless(out, [](Out o) {
    Noise n(18);
    Filter f;
    f.tune(400, 0.8f);
    for (size_t i = 0; i < o.size(); ++i) {
      const float t = seconds(i);
      // The fourth power narrows the wave into pulses: halfway up, 0.5 becomes 0.0625, while the
      // top stays 1. At 40 Hz a one-second clip holds 40 whole pulses.
      const float fire = std::pow(0.5f + 0.5f * std::sin(kTau * 40 * t), 4.0f);
      const float tone = std::sin(kTau * 40 * t) + 0.6f * std::sin(kTau * 80 * t) + 0.3f * std::sin(kTau * 120 * t);
      o[i] = f.low(0.6f * tone + fire * (0.8f + 0.4f * n()));
    }
  });
  normalise(out, 0.4f);
}

void bumperBuzz(Out out) {
  Noise n(19);
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = seconds(i);
    float buzz = 0;
    // Odd harmonics at 1/h approach a square wave, hence the harsh electrical buzz.
    for (int h = 1; h <= 15; h += 2)
      buzz += std::sin(kTau * 100.0f * static_cast<float>(h) * t) / static_cast<float>(h);
    // Seven sparks a second, each lasting 0.004 / 7 s, a little over half a millisecond.
    const float spark = std::fmod(t * 7.0f, 1.0f) < 0.004f ? n() : 0.0f;
    out[i] = 0.3f * buzz + 0.2f * std::sin(kTau * 50 * t) + 0.8f * spark;
  }
  normalise(out, 0.3f);
}

void bumperBump(Out out) {
  Noise n(20);
  Phase p;
  Filter f;
  f.tune(900, 0.7f);
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = seconds(i);
    // The tone falls from 140 Hz towards 50 for the body of the blow, while the noise, gone within
    // a few hundredths of a second, gives the contact.
    out[i] =
        p.sine(50 + 90 * std::exp(-t * 25)) * strike(t, 0.002f, 0.09f) + 0.6f * f.low(n()) * strike(t, 0.001f, 0.015f);
  }
  normalise(out, 0.7f);
}

void waterAmbience(Out out) {
  seamless(out, [](Out o) {
    Noise n(21);
    Filter f;
    f.tune(500, 0.6f);
    for (size_t i = 0; i < o.size(); ++i) {
      const float t = seconds(i);
      o[i] = f.low(n()) * (0.6f + 0.25f * std::sin(kTau * t / 6) + 0.15f * std::sin(kTau * t / 2));
    }
    // Drips and small splashes.
    for (int k = 0; k < 10; ++k) {
      const float start = n.uniform(0, seconds(o.size()) - 0.1f), hz = n.uniform(600, 1500);
      Phase p;
      for (size_t i = at(start); i < std::min(o.size(), at(start + 0.06f)); ++i) {
        const float t = seconds(i) - start;
        o[i] += 0.3f * p.sine(hz * (1 + 4 * t)) * strike(t, 0.002f, 0.015f);
      }
    }
  });
  normalise(out, 0.25f);
}

void buttonClick(Out out) {
  Noise n(22);
  Phase p;
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = seconds(i);
    out[i] = p.sine(1800) * strike(t, 0.0005f, 0.008f) + 0.5f * n() * strike(t, 0.0002f, 0.001f);
  }
  normalise(out, 0.4f);
}

void seagulls(Out out) {
  Phase p, rasp;
  Filter f;
  f.tune(2000, 1.5f);
  // The cries must stay more than 0.35 s apart, because they share one filter and one pair of
  // phases, which are not reset between them.
  for (float start : {0.3f, 0.75f, 2.6f}) {
    for (size_t i = at(start); i < std::min(out.size(), at(start + 0.35f)); ++i) {
      const float t = seconds(i) - start;
      const float hz = 1800 - 700 * t / 0.35f;
      out[i] += f.band(p.saw(hz) * (0.7f + 0.3f * rasp.sine(70))) * hump(t, 0.35f);
    }
  }
  normalise(out, 0.35f);
}

void boatHorn(Out out) {
  Phase a, b;
  Filter f;
  f.tune(900, 0.8f);
  const float length = seconds(out.size());
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = seconds(i);
    // Takes 0.05 s to swell and the last 0.2 s to fade; the fade is measured from the buffer's
    // end, so it follows the length given in the table.
    const float env = std::min({1.0f, t / 0.05f, (length - t) / 0.2f});
    out[i] = f.low(a.saw(150) + b.saw(190)) * env;
  }
  normalise(out, 0.5f);
}

// The main menu's tune: four bars in C that come back round to their start.
void mainMenuTheme(Out out) {
  // Sixteen beats of half a second fill the recipe's 8 s, four beats to each root and chord.
  constexpr float beat = 0.5f;
  const int tune[] = {72, 76, 79, 76, 77, 81, 79, 0, 76, 79, 84, 79, 81, 79, 77, 74};
  const int roots[] = {48, 53, 57, 55};
  const int chords[][3] = {{64, 67, 72}, {65, 69, 72}, {64, 69, 72}, {62, 67, 71}};
  for (int b = 0; b < 16; ++b) {
    const float start = static_cast<float>(b) * beat;
    const int bar = b / 4;
    if (tune[b]) {
      Phase p;
      for (size_t i = at(start); i < std::min(out.size(), at(start + beat)); ++i) {
        const float t = seconds(i) - start;
        out[i] += 0.5f * p.triangle(midi(tune[b])) * strike(t, 0.01f, 0.35f);
      }
    }
    Phase bass;
    for (size_t i = at(start); i < std::min(out.size(), at(start + beat * 0.9f)); ++i) {
      const float t = seconds(i) - start;
      // Even beats play the root and odd beats the octave above: in the first bar 48, then 48 - 0
      // + 12 = 60.
      out[i] += 0.35f * bass.sine(midi(roots[bar] - (b % 2 ? 0 : 12) + 12)) * strike(t, 0.005f, 0.25f);
    }
    // The chord on the off-beat, plucked.
    for (int n : chords[bar]) {
      Phase c;
      const float off = start + beat / 2;
      for (size_t i = at(off); i < std::min(out.size(), at(off + beat / 2)); ++i)
        out[i] += 0.08f * c.square(midi(n)) * strike(seconds(i) - off, 0.003f, 0.08f);
    }
  }
  normalise(out, 0.45f);
}

// The park around the player: birds in the trees over a faint stir of leaves.
void parkBirds(Out out) {
  seamless(out, [](Out o) {
    Noise n(31);
    Filter leaves;
    leaves.tune(900, 0.5f);
    for (size_t i = 0; i < o.size(); ++i) {
      const float t = seconds(i);
      o[i] = 0.25f * leaves.low(n()) * (0.7f + 0.3f * std::sin(kTau * t / 4.5f));
    }
    // Chirps: quick falling whistles, some in trills of three.
    for (int k = 0; k < 16; ++k) {
      const float start = n.uniform(0, seconds(o.size()) - 0.5f), hz = n.uniform(2600, 4800);
      // The noise runs from -1 to 1, so about 40 percent of the draws exceed 0.2 and become
      // trills. A trill ends 0.3 s after its start, inside the 0.5 s kept free above.
      const int notes = n() > 0.2f ? 3 : 1;
      const float amp = n.uniform(0.3f, 0.8f);
      for (int m = 0; m < notes; ++m) {
        const float s0 = start + 0.11f * static_cast<float>(m);
        Phase p;
        for (size_t i = at(s0); i < std::min(o.size(), at(s0 + 0.08f)); ++i) {
          const float t = seconds(i) - s0;
          o[i] += amp * p.sine(hz * (1.15f - 2.5f * t)) * hump(t, 0.08f);
        }
      }
    }
  });
  normalise(out, 0.45f);
}

// Many people far off: a murmur of voices with a laugh now and then.
void distantCrowd(Out out) {
  seamless(out, [](Out o) {
    Noise n(32);
    Filter murmur, body;
    murmur.tune(700, 1.2f);
    body.tune(300, 0.7f);
    for (size_t i = 0; i < o.size(); ++i) {
      const float t = seconds(i);
      // These periods do not divide the clip's 8 s, so the swell differs at the two ends; the
      // crossfade in seamless is what hides it.
      const float swell = 0.75f + 0.15f * std::sin(kTau * t / 3.7f) + 0.1f * std::sin(kTau * t / 1.3f);
      const float x = n();
      o[i] = (murmur.band(x) + 0.5f * body.low(x)) * swell;
    }
    static const Vowel kVowels[] = {{700, 1200}, {400, 2000}, {500, 900}, {300, 800}};
    for (int k = 0; k < 14; ++k) {
      const float start = n.uniform(0, seconds(o.size()) - 0.5f), length = n.uniform(0.15f, 0.4f);
      // Each voice glides from one vowel of the table to the next, and the remainder wraps the
      // fourth back to the first.
      const Vowel a = kVowels[k % 4], b = kVowels[(k + 1) % 4];
      voice(
          o, start, length, [](float q) { return 190 + 60 * q; }, a, b, 0.08f);
    }
  });
  normalise(out, 0.3f);
}

// The fun fair's music, a steam-organ march: a whistling tune over oom-pah.
void fairMusic(Out out) {
  seamless(out, [](Out o) {
    // Thirty-two beats of 0.3 s make the 9.6 s of the recipe, so the table's length depends on
    // this value and on the tune.
    constexpr float beat = 0.3f;
    const int tune[] = {67, 72, 76, 72, 74, 77, 81, 77, 76, 79, 84, 79, 77, 74, 71, 74,
                        72, 76, 79, 76, 77, 81, 79, 77, 76, 74, 72, 71, 72, 0, 67, 0};
    const int roots[] = {48, 55, 53, 55, 48, 53, 55, 48};
    const size_t beats = sizeof tune / sizeof tune[0];
    for (size_t b = 0; b < beats; ++b) {
      const float start = static_cast<float>(b) * beat;
      if (tune[b]) {
        Phase p, vib;
        for (size_t i = at(start); i < std::min(o.size(), at(start + beat * 0.95f)); ++i) {
          const float t = seconds(i) - start;
          const float hz = midi(tune[b]) * (1 + 0.006f * vib.sine(6));
          o[i] += 0.35f * (p.triangle(hz) + 0.3f * p.square(hz * 0.5f) * 0.3f) * strike(t, 0.01f, 0.5f);
        }
      }
      Phase bass;
      // Each root lasts four beats, and odd beats add a fifth: beat 4 uses 55 and beat 5 uses 62,
      // both sounded an octave lower below.
      const int root = roots[(b / 4) % 8] + (b % 2 ? 7 : 0);
      for (size_t i = at(start); i < std::min(o.size(), at(start + beat * 0.6f)); ++i) {
        const float t = seconds(i) - start;
        o[i] += 0.3f * bass.triangle(midi(root - 12)) * strike(t, 0.004f, 0.12f);
      }
    }
  });
  normalise(out, 0.5f);
}

// The splash pool: water lapping at its sides and children splashing in it.
void poolWater(Out out) {
  seamless(out, [](Out o) {
    Noise n(33);
    Filter lap, hiss;
    lap.tune(700, 0.8f);
    hiss.tune(3000, 0.7f);
    for (size_t i = 0; i < o.size(); ++i) {
      const float t = seconds(i);
      // The product of the two sines stays within -1 and 1, so the level moves between 0.2 and 1
      // and the water never falls silent.
      const float wave = 0.6f + 0.4f * std::sin(kTau * t / 1.7f) * std::sin(kTau * t / 5);
      const float x = n();
      o[i] = lap.low(x) * wave + 0.12f * hiss.band(x);
    }
    for (int k = 0; k < 9; ++k) {
      const float start = n.uniform(0, seconds(o.size()) - 0.4f);
      Filter f;
      for (size_t i = at(start); i < std::min(o.size(), at(start + 0.35f)); ++i) {
        const float t = seconds(i) - start;
        f.tune(4000 * std::exp(-t * 6) + 400, 0.8f);
        o[i] += 0.8f * f.low(n()) * strike(t, 0.004f, 0.09f);
      }
    }
  });
  normalise(out, 0.6f);
}

// A footfall: a tap whose sound is the surface's, `tone` its body and `grit` its scuff.
void footfall(Out out, uint32_t seed, float tone, float decay, float grit, float gritHz, float peak) {
  // The callers give each surface its own seed, so their scuffs are different noise and not one
  // sound filtered differently.
  Noise n(seed);
  Phase p;
  Filter scuff;
  scuff.tune(gritHz, 0.9f);
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = seconds(i);
    // The tone starts at one and a half times `tone` and settles within a few hundredths of a
    // second: on paving, from 210 Hz to 140. The scuff fades more slowly than the body.
    out[i] = p.sine(tone * (1 + 0.5f * std::exp(-t * 60))) * strike(t, 0.002f, decay) +
             grit * scuff.band(n()) * strike(t, 0.003f, decay * 1.5f);
  }
  normalise(out, peak);
}
void stepPaving(Out out) { footfall(out, 34, 140, 0.025f, 1.2f, 3500, 0.5f); }
void stepGrass(Out out) { footfall(out, 35, 90, 0.02f, 2.5f, 2200, 0.35f); }
// A longer decay and little grit leave mostly the tone, a hollow knock, where grass has a low,
// short tone under much more scuff.
void stepBoards(Out out) { footfall(out, 36, 210, 0.06f, 0.4f, 1500, 0.55f); }

// A foot in shallow water: a slosh and a bubble.
void stepWater(Out out) {
  Noise n(37);
  Filter f;
  Phase p;
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = seconds(i);
    f.tune(2500 * std::exp(-t * 8) + 300, 0.8f);
    // The shifted time makes the bubble sound from 0.05 to 0.11 s, while its pitch climbs from 875
    // Hz to about 1085.
    out[i] = f.low(n()) * strike(t, 0.01f, 0.08f) + 0.2f * p.sine(700 * (1 + 5 * t)) * hump(t - 0.05f, 0.06f);
  }
  normalise(out, 0.45f);
}

// An arm through the water: a swell of rushing water that falls off in a splash.
void swimStroke(Out out) {
  Noise n(38);
  Filter f;
  const float length = seconds(out.size());
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = seconds(i);
    const float k = t / length;
    f.tune(500 + 1800 * k, 0.9f);
    // The factor grows from 0.6 to 1, which moves the loudest point past the middle of the stroke.
    out[i] = f.band(n()) * hump(t, length) * (0.6f + 0.4f * k);
  }
  normalise(out, 0.45f);
}

// Pushing off for a jump: a short rush of air and a breath.
void jumpHop(Out out) {
  Noise n(39);
  Filter f;
  const float length = seconds(out.size());
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = seconds(i);
    f.tune(800 + 3000 * t / length, 1.2f);
    out[i] = f.band(n()) * hump(t, length);
  }
  // Added after the loop, which assigns its samples and would wipe out a breath laid down earlier.
  voice(
      out, 0.0f, 0.12f, [](float q) { return 330 + 80 * q; }, {600, 1100}, {400, 900}, 0.4f);
  normalise(out, 0.4f);
}

// Landing on the feet: a soft thump and a scuff.
void landThud(Out out) { footfall(out, 40, 70, 0.08f, 0.8f, 1200, 0.6f); }

// The launch screen's greeting: a rising run of bells over a held chord.
void launchJingle(Out out) {
  const int notes[] = {72, 76, 79, 84, 88};
  // The bells start at 0.1, 0.28, 0.46, 0.64 and 0.82 s and each rings on under the next.
  for (size_t k = 0; k < 5; ++k) bell(out, 0.1f + 0.18f * static_cast<float>(k), midi(notes[k]), 0.4f, 0.5f);
  const float length = seconds(out.size());
  for (int n : {60, 64, 67}) {
    Phase p;
    for (size_t i = 0; i < out.size(); ++i) {
      const float t = seconds(i);
      out[i] += 0.08f * p.triangle(midi(n)) * std::min({1.0f, t / 0.3f, (length - t) / 1.2f});
    }
  }
  normalise(out, 0.45f);
}

// Stands in for a clip whose name has no recipe. It sets its own low level of 0.12 and is not
// normalised, so it stays quiet.
void softTone(Out out) {
  Phase p;
  const float length = seconds(out.size());
  for (size_t i = 0; i < out.size(); ++i) out[i] = 0.12f * p.sine(660) * hump(seconds(i), length);
}

// The clip's length and the function that fills it. For the tunes the two belong together, since
// the notes are laid out to fill that length.
struct Recipe {
  float seconds;
  void (*make)(Out);
};

const std::map<std::string, Recipe>& recipes() {
  static const std::map<std::string, Recipe> table = {
      {"CoinChime", {0.6f, coinChime}},         {"Splash", {1.0f, splash}},
      {"SlideWhoosh", {3.0f, slideWhoosh}},     {"YahooCheer", {1.1f, yahooCheer}},
      {"LiftMotor", {2.0f, liftMotor}},         {"LiftDoors", {1.2f, liftDoors}},
      {"SwingCreak", {3.0f, swingCreak}},       {"CheeringAudience", {4.0f, cheeringAudience}},
      {"CarouselOrgan", {4.8f, carouselOrgan}}, {"ElephantCall", {4.8f, elephantCall}},
      {"HorseCall", {4.0f, horseCall}},         {"EngineHum", {1.0f, engineHum}},
      {"BumperBuzz", {1.0f, bumperBuzz}},       {"BumperBump", {0.35f, bumperBump}},
      {"WaterAmbience", {6.0f, waterAmbience}}, {"ButtonClick", {0.06f, buttonClick}},
      {"Seagulls", {5.0f, seagulls}},           {"BoatHorn", {1.6f, boatHorn}},
      {"MainMenuTheme", {8.0f, mainMenuTheme}},
      {"ParkBirds", {9.0f, parkBirds}},         {"DistantCrowd", {8.0f, distantCrowd}},
      {"FairMusic", {9.6f, fairMusic}},         {"PoolWater", {6.0f, poolWater}},
      {"StepPaving", {0.15f, stepPaving}},      {"StepGrass", {0.18f, stepGrass}},
      {"StepBoards", {0.22f, stepBoards}},      {"StepWater", {0.3f, stepWater}},
      {"SwimStroke", {0.7f, swimStroke}},       {"JumpHop", {0.25f, jumpHop}},
      {"LandThud", {0.3f, landThud}},           {"LaunchJingle", {3.2f, launchJingle}},
  };
  return table;
}

// Holds a reference to each clip handed out, so a clip outlives the sources that play it and later
// requests share it.
std::map<std::string, std::shared_ptr<const eng::SoundClip>>& made() {
  static std::map<std::string, std::shared_ptr<const eng::SoundClip>> clips;
  return clips;
}

}  // namespace

// Never returns null: an unknown name gives the soft tone. Repeated calls with one name return the
// same clip.
std::shared_ptr<const eng::SoundClip> soundClip(const std::string& name) {
  auto& clips = made();
  if (auto it = clips.find(name); it != clips.end()) return it->second;
  const auto& table = recipes();
  auto recipe = table.find(name);
  std::shared_ptr<const eng::SoundClip> clip;
  if (recipe != table.end()) {
    clip = std::make_shared<const eng::SoundClip>(name, recipe->second.seconds, recipe->second.make);
  } else {
    eng::log::error("sounds: there is no clip named \"" + name + "\"; a soft tone plays instead");
    clip = std::make_shared<const eng::SoundClip>(name, 0.3f, softTone);
  }
  // The substitute is stored under the unknown name as well, so the error is logged once for that
  // name and not on each request.
  clips.emplace(name, clip);
  return clip;
}

std::vector<std::string> soundClipNames() {
  std::vector<std::string> names;
  // Reads the recipes and not the clips made so far, so substitutes for unknown names do not
  // appear; the map's order makes the list alphabetical.
  for (const auto& [name, recipe] : recipes()) names.push_back(name);
  return names;
}

// Adds a new looping source at each call, so calling it twice on one object layers two sounds. The
// distances are passed straight on to the source.
eng::SoundSource& placedSound(eng::Object& o, const std::string& clip, float volume, float minDistance,
                              float maxDistance) {
  auto& s = o.add<eng::SoundSource>();
  s.clip = soundClip(clip);
  s.volume = volume;
  s.loop = true;
  s.spatial = true;
  s.minDistance = minDistance;
  s.maxDistance = maxDistance;
  s.playWhenEnabled = true;
  return s;
}

void makeAllSoundClips() {
  // The samples are asked for and the result dropped, because the call is made for its effect:
  // soundClip by itself only gives the clip its recipe.
  for (const auto& [name, recipe] : recipes()) soundClip(name)->samples();
}

}  // namespace content
