/*
 * Assembles the advertising objects of a scene from separate builder functions, so each scene can
 * take the pieces it needs. The configuration gets its identifiers from constants here and its SDK
 * key from the environment. The panels are built hidden below the canvas and reach the facade as
 * handles.
 */
#include "content/ad_kit.h"

#include <cstdlib>

#include "ads/AdMob_Qor.h"
#include "ads/AdsIds_Kestrix.h"
#include "ads/CheckInternetConnectivity_Kestrix.h"
#include "ads/Lovin_Kestrix.h"
#include "ads/ShowAds_Kestrix.h"
#include "content/builders.h"

namespace content {

namespace {
// The networks' identifiers of this build. The SDK key is a credential: it comes from the
// environment (WATERPARK_APPLOVIN_SDK_KEY) and is never written to the log.
struct AdIds {
  const char* chartboostId = "waterpark-chartboost-app";
  const char* chartboostSignature = "waterpark-chartboost-signature";
  const char* adAppId = "waterpark-admob-app";
  const char* adMobBanner = "waterpark-admob-banner";
  const char* adMobInterstitial = "waterpark-admob-interstitial";
  const char* videoAdsId = "1000001";
};

// An unset variable becomes an empty string, because constructing a std::string from a null
// pointer is undefined behaviour.
std::string sdkKey() {
  const char* key = std::getenv("WATERPARK_APPLOVIN_SDK_KEY");
  return key ? key : "";
}
}  // namespace

void addAdConfiguration(eng::Engine& e) {
  const AdIds ids;
  // Each call makes a new configuration object, unlike the adapters further down, which are made
  // only when absent.
  auto& config = e.create("AdsIds").add<AdsIds_Kestrix>();
  config.bannerPosition = BannerPosition::Bottom;
  config.bannerSize = BannerSize::SmartBanner;
  config.chartboostId = ids.chartboostId;
  config.chartboostSignature = ids.chartboostSignature;
  config.adAppId = ids.adAppId;
  config.adMobBanner = ids.adMobBanner;
  config.adMobInterstitial = ids.adMobInterstitial;
  config.applovinSdkKey = sdkKey();
  config.videoAdsId = ids.videoAdsId;
  // Each adapter is checked separately, so one that is gone is made again while the other is kept.
  if (e.findAll<AdMob_Qor>(true).empty()) e.create("AdMob_Qor").add<AdMob_Qor>();
  if (e.findAll<Lovin_Kestrix>(true).empty()) e.create("Lovin_Kestrix").add<Lovin_Kestrix>();
}

void addConnectivityProbe(eng::Engine& e) {
  e.create("CheckInternetConnectivity").add<CheckInternetConnectivity_Kestrix>();
}

AdsCallerKestrix& addAdCaller(eng::Engine& e, const std::string& name, eng::Object* parent,
                              AdsCallerKestrix::AdLocation location) {
  auto& caller = e.create(name, parent).add<AdsCallerKestrix>();
  caller.adLocation = location;
  return caller;
}

ShowAds_Kestrix& addAdButtons(eng::Engine& e, eng::Object& canvas) {
  auto& kit = e.create("ShowAds").add<ShowAds_Kestrix>();
  eng::Object& simple = asScreen(uiPanel(e, "VideoAdPanel", canvas, 0, 0, 1280, 720));
  uiLabel(e, "VideoAdText", simple, 0, 0, 600, 80, "Advertisement");
  // Switched off only once its label is in place; the panel stays hidden until other code
  // activates it.
  simple.setActive(false);
  eng::Object& rewarded = asScreen(uiPanel(e, "RewardedAdPanel", canvas, 0, 0, 1280, 720));
  uiLabel(e, "RewardedAdText", rewarded, 0, 0, 600, 80, "Watch to the end for your reward");
  rewarded.setActive(false);
  // The facade sits on an object of its own, not below the canvas, so these handles are its link
  // to the panels.
  kit.simple = simple.handle();
  kit.rewarded = rewarded.handle();
  return kit;
}

}  // namespace content
