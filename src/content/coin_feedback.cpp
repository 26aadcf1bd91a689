#include "content/coin_feedback.h"

#include <cmath>
#include <string>

#include "engine/inspect.h"
#include "engine/math.h"
#include "engine/time.h"
#include "progress/coins.h"

namespace content {

namespace {
// Seconds since the last purchase the coins did not cover; none yet reads as long ago.
double sinceShortfall() {
  const coins::Shortfall& s = coins::lastShortfall();
  return s.count > 0 ? eng::unscaledTime() - s.at : 1e9;
}
}  // namespace

void CoinCounter::follow() {
  eng::Label* label = object().get<eng::Label>();
  if (!label) return;
  if (!seen_) {
    seen_ = true;
    colour_ = label->color;
  }
  const int balance = coins::balance();
  if (balance != balance_) {
    balance_ = balance;
    const size_t digits = label->text.find_first_not_of(' ');
    const std::string lead = digits == std::string::npos ? "" : label->text.substr(0, digits);
    label->text = lead + std::to_string(balance);
  }
  const double age = sinceShortfall();
  const float was = redness_;
  redness_ = age < kShortPulseSeconds
                 ? 0.5f - 0.5f * std::cos(static_cast<float>(age) / kShortPulseSeconds * 3 * 2 * eng::kPi)
                 : 0.0f;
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

void StoreOnShortfall::whenStarted() { seen_ = coins::lastShortfall().count; }

void StoreOnShortfall::everyFrame() {
  const long long count = coins::lastShortfall().count;
  if (count == seen_) return;
  seen_ = count;
  if (eng::Object* s = store.get()) s->setActive(true);
}

}  // namespace content
