/*
 * Starts the ad client and turns its event texts into actions. whenStarted registers this object
 * by name, and onAppLovinEventReceived then handles what arrives: an approved reward is paid
 * through Data_Kestrix, the sound is muted while an ad plays, and a failed rewarded load is
 * retried while count allows. Events that arrive with no network reachable are dropped.
 */
#include "ads/Lovin_Kestrix.h"

#include <charconv>
#include <string_view>
#include <vector>

#include "engine/class_wide.h"
#include "platform/ads.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/inspect.h"
#include "platform/net.h"
#include "engine/store.h"
#include "progress/Data_Kestrix.h"
#include "progress/keys.h"

std::string Lovin_Kestrix::sdkKey;
const eng::ClassWide classWideFields{Lovin_Kestrix::sdkKey};

namespace {
// The most reloads after failed loads between two visits to the menu.
constexpr int kLoadRetries = 100;

// Cuts at each bar, so "a|5|b" gives three fields and a text with no bar gives one. The views
// point into the argument, which must outlive them.
std::vector<std::string_view> splitFields(std::string_view text) {
  std::vector<std::string_view> out;
  size_t start = 0;
  for (size_t bar = text.find('|'); bar != std::string_view::npos; bar = text.find('|', start)) {
    out.push_back(text.substr(start, bar - start));
    start = bar + 1;
  }
  out.push_back(text.substr(start));
  return out;
}

// A whole decimal number, optionally signed and padded with spaces.
bool isDecimal(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  // from_chars takes a minus sign but no plus sign.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  int value = 0;
  auto [end, err] = std::from_chars(s.data(), s.data() + s.size(), value);
  // Checking the end turns down "12x", and err turns down a number too large for int.
  return !s.empty() && err == std::errc() && end == s.data() + s.size();
}
}  // namespace

Lovin_Kestrix::Lovin_Kestrix() { op("onAppLovinEventReceived", &Lovin_Kestrix::onAppLovinEventReceived); }

void Lovin_Kestrix::whenStarted() {
  engine().keepAcrossLoads(object());
  eng::AppLovinClient& client = eng::appLovin();
  client.initialise(sdkKey);
  client.loadRewarded();
  client.setListener(object().name);
  client.preloadInterstitial();
}

void Lovin_Kestrix::onAppLovinEventReceived(const std::string& ev) {
  if (eng::network().reachability() == eng::Reachability::NotReachable) return;
  ActiveSceneName = engine().sceneName();
  if (engine().sceneBuildIndex() == MenuSceneName) count = 0;
  eng::AppLovinClient& client = eng::appLovin();

  if (ev.find("REWARDAPPROVEDINFO") != std::string::npos) {
    eng::store().setString(keys::kRewardNote, "rewarded ad is called");
    const std::vector<std::string_view> fields = splitFields(ev);
    // A numeric second field brings the sound back, while the reward also needs a third field. The
    // number is only checked and does not set the reward's size.
    if (fields.size() >= 2 && isDecimal(fields[1])) {
      eng::setListenerVolume(1);
      if (fields.size() >= 3) {
        Data_Kestrix::RewardedAdWatched();
        client.loadRewarded();
      }
    }
  }
  if (ev == "DISPLAYEDINTER" || ev == "VIDEOBEGAN") {
    client.preloadInterstitial();
    eng::setListenerVolume(0);
  }
  if (ev == "HIDDENINTER" || ev == "VIDEOSTOPPED") eng::setListenerVolume(1);
  // Past the limit a failed load is left alone until an event arrives in the menu and resets
  // count.
  if (ev == "LOADFAILED" && count < kLoadRetries) {
    ++count;
    client.loadRewarded();
  }
}

void Lovin_Kestrix::inspect(eng::Inspector& in) const {
  in.field("ActiveSceneName", ActiveSceneName);
  in.field("MenuSceneName", MenuSceneName);
  in.field("count", count);
}
