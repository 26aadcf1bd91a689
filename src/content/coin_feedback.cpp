/*
 * Shows on screen what the coin code records: labels that follow the balance, answers to a
 * purchase the coins did not cover, and the burst a collected coin leaves. Nothing is pushed to
 * these behaviours; each frame they compare the shared balance and last shortfall with what they
 * last saw. The burst is separate: coinSparkle builds a template whose children CoinBurst then
 * moves and shrinks by age alone.
 */
#include "content/coin_feedback.h"

#include <cmath>
#include <algorithm>
#include <string>
#include <vector>

#include "content/builders.h"
#include "engine/engine.h"
#include "engine/inspect.h"
#include "engine/render.h"
#include "engine/math.h"
#include "engine/time.h"
#include "progress/coins.h"

namespace content {

namespace {
// Seconds since the last purchase the coins did not cover; none yet reads as long ago.
double sinceShortfall() {
  const coins::Shortfall& s = coins::lastShortfall();
  // Unscaled time keeps the answers running out even while game time is slowed or stopped; 1e9
  // lies beyond both time windows.
  return s.count > 0 ? eng::unscaledTime() - s.at : 1e9;
}
}  // namespace

void CoinCounter::follow() {
  eng::Label* label = object().get<eng::Label>();
  if (!label) return;
  // The label's own colour is taken once, before the first tint, or the pulse would return to a
  // reddened one.
  if (!seen_) {
    seen_ = true;
    colour_ = label->color;
  }
  const int balance = coins::balance();
  if (balance != balance_) {
    balance_ = balance;
    // Only leading spaces survive: " 120" becomes " 95", while an empty or all-space label gets
    // the bare number.
    const size_t digits = label->text.find_first_not_of(' ');
    const std::string lead = digits == std::string::npos ? "" : label->text.substr(0, digits);
    label->text = lead + std::to_string(balance);
  }
  const double age = sinceShortfall();
  const float was = redness_;
  // Three cosine cycles in 1.2 seconds: full red at 0.2, 0.6 and 1.0, back to none at 0.4, 0.8 and
  // 1.2.
  redness_ = age < kShortPulseSeconds
                 ? 0.5f - 0.5f * std::cos(static_cast<float>(age) / kShortPulseSeconds * 3 * 2 * eng::kPi)
                 : 0.0f;
  // The frame in which redness falls to 0 still writes, restoring the colour; after that the
  // label's colour is left alone.
  if (redness_ == 0 && was == 0) return;
  auto mix = [&](float a, float b) { return a + (b - a) * redness_; };
  label->color = {mix(colour_.r, kShortRed.r), mix(colour_.g, kShortRed.g), mix(colour_.b, kShortRed.b), colour_.a};
}

void CoinCounter::inspect(eng::Inspector& in) const { in.field("redness", redness_); }

void CoinShortNotice::follow() {
  eng::Label* label = object().get<eng::Label>();
  if (!label) return;
  const coins::Shortfall& s = coins::lastShortfall();
  if (sinceShortfall() < kShortNoticeSeconds) {
    const int missing = s.missing();
    label->text = "You need " + std::to_string(missing) + (missing == 1 ? " more coin" : " more coins");
  } else {
    label->text.clear();
  }
}

// Shortfalls from before the start count as seen, so an old one does not open the store.
void StoreOnShortfall::whenStarted() { seen_ = coins::lastShortfall().count; }

void StoreOnShortfall::everyFrame() {
  const long long count = coins::lastShortfall().count;
  if (count == seen_) return;
  seen_ = count;
  if (eng::Object* s = store.get()) s->setActive(true);
}

namespace {
constexpr int kGlints = 8;
constexpr float kGlintSize = 0.22f;  // long; a quarter as thick

eng::Vec3 glintWay(int i) {
  const float a = 2 * eng::kPi * static_cast<float>(i) / kGlints;
  return {std::cos(a) * 0.55f, 0.25f + 0.2f * static_cast<float>(i % 2), std::sin(a) * 0.55f};
}
}  // namespace

void CoinBurst::everyFrame() {
  age += eng::deltaTime();
  place();
}

void CoinBurst::place() {
  // Held at 1 once the time is up, which keeps every scale at zero.
  const float k = std::min(age / kSeconds, 1.0f);
  const float out = 1 - (1 - k) * (1 - k);          // fast, then slowing
  const float size = kGlintSize * (1 - k) * (1 + 0.4f * std::sin(age * 40));  // twinkling as it fades
  const std::vector<eng::Object*>& glints = object().children();
  for (size_t i = 0; i < glints.size(); ++i) {
    eng::Object& g = *glints[i];
    // Child 0 is the flash because coinSparkle creates it first; keep that order.
    if (i == 0) {
      // A flash where the coin was, gone in the first third.
      const float f = std::max(0.0f, 1 - 3 * k);
      g.localScale = eng::Vec3{0.3f, 0.3f, 0.3f} * f;
      continue;
    }
    g.localPosition = from + glintWay(static_cast<int>(i)) * out + eng::Vec3{0, 0.35f * k, 0};
    g.localScale = eng::Vec3{size * 0.25f, size, size * 0.25f};
  }
}

void CoinBurst::inspect(eng::Inspector& in) const { in.field("age", age); }

eng::Object& coinSparkle(eng::Engine& e, const std::string& name, eng::Vec3 effectOffset) {
  eng::Object& t = e.createTemplate(name);
  // The effect stands at coin plus offset, so the coin lies at minus the offset from it.
  const eng::Vec3 from = eng::Vec3{} - effectOffset;
  visual(e, "Flash", t, from, {0.3f, 0.3f, 0.3f}, "Sparkle", eng::Shape::Sphere);
  // Thin streaks, each turned its own way, so the burst twinkles rather than shows boxes.
  for (int i = 1; i <= kGlints; ++i) {
    eng::Object& g = visual(e, "Glint" + std::to_string(i), t, from,
                            {kGlintSize * 0.25f, kGlintSize, kGlintSize * 0.25f}, i % 2 ? "GoldCoin" : "Sparkle");
    g.localRotation = eng::Quat::euler(35.0f * static_cast<float>(i), 0, 50.0f * static_cast<float>(i % 3) - 50);
  }
  t.add<CoinBurst>().from = from;
  return t;
}

}  // namespace content
