#pragma once
// A small world for the ad kit: a fresh engine (offline, with the class-wide ad state of a
// fresh process), a connectivity probe, and helpers to make callers and read what was shown.
#include <string>
#include <vector>

#include "ads/AdMob_Qor.h"
#include "ads/AdsCallerKestrix.h"
#include "ads/AdsIds_Kestrix.h"
#include "ads/CheckInternetConnectivity_Kestrix.h"
#include "platform/ads.h"
#include "platform/net.h"
#include "progress/Data_Kestrix.h"
#include "support/fixtures.h"

namespace ads_test {

class AdsWorld : public testing_support::EngineTest {
 protected:
  AdsWorld() {
    engine().create("Probe").add<CheckInternetConnectivity_Kestrix>();
    probe = CheckInternetConnectivity_Kestrix::_instance.get();
    // Every network empty unless a test fills it.
    eng::adMob().interstitialFill = false;
    eng::videoAds().ready = eng::videoAds().interstitialReady = false;
  }
  eng::ScriptedNetwork& net() { return *eng::scriptedNetwork(); }

  // A caller whose object starts switched off, so the test chooses when it is enabled.
  AdsCallerKestrix& caller(AdsCallerKestrix::AdLocation at) {
    eng::Object& o = engine().create("Caller" + std::to_string(callers++));
    o.setActive(false);
    auto& c = o.add<AdsCallerKestrix>();
    c.adLocation = at;
    return c;
  }
  // Switches the caller on, and lets the probe answer.
  void enable(AdsCallerKestrix& c) {
    c.object().setActive(false);
    c.object().setActive(true);
    frames(12);
  }
  // Loads an AdMob interstitial now, as if AdMob_Qor had asked a while ago.
  void admobLoaded() {
    eng::adMob().interstitialFill = true;
    AdMob_Qor::RequestInterstitial();
    frames(1);
  }
  // The ads shown since the last call.
  std::vector<std::string> shown() {
    eng::ShownAds& s = eng::shownAds();
    std::vector<std::string> out(s.entries.begin() + static_cast<long>(s.checked), s.entries.end());
    s.checked = s.entries.size();
    return out;
  }

  CheckInternetConnectivity_Kestrix* probe = nullptr;
  int callers = 0;
};

using Shown = std::vector<std::string>;

}  // namespace ads_test
