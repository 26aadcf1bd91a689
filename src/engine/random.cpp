#include "engine/random.h"

#include "engine/engine.h"

namespace eng {

namespace {
uint64_t splitmix(uint64_t& x) {
  uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}
uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::reseed(uint64_t seed) {
  for (auto& s : s_) s = splitmix(seed);
}

uint64_t Random::next() {  // xoshiro256**
  uint64_t result = rotl(s_[1] * 5, 7) * 9;
  uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = rotl(s_[3], 45);
  return result;
}

float Random::range(float a, float b) {
  // 24 random bits over 2^24 - 1 steps reach both ends of the closed range. The span is taken
  // in double and the result clamped, so rounding never lands a hair outside [a, b].
  double u = static_cast<double>(next() >> 40) / static_cast<double>((1u << 24) - 1);
  double v = a + (static_cast<double>(b) - a) * u;
  float r = static_cast<float>(v);
  const float lo = a < b ? a : b, hi = a < b ? b : a;
  return r < lo ? lo : (r > hi ? hi : r);
}

int Random::range(int a, int b) {
  if (b <= a) return a;
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
  return static_cast<int>(a + static_cast<int64_t>(next() % span));
}

Random& random() { return Engine::current().random; }

}  // namespace eng
