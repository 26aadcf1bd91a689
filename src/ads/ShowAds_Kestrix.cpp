/*
 * Forwards named button operations to the ad networks' clients. At start it asks Chartboost to
 * cache the locations that have nothing yet, so a later press can find an ad ready. The operations
 * check readiness before showing an interstitial or a rewarded video, and differ in what they do
 * when nothing is ready: request one, try another network, tell the player, or do nothing. Results
 * of the video network's rewarded ads come back through HandleShowResult, which is where those
 * rewards are given.
 */
#include "ads/ShowAds_Kestrix.h"

#include "ads/AdMob_Qor.h"
#include "engine/class_wide.h"
#include "engine/log.h"
#include "engine/object.h"
#include "platform/platform.h"
#include "progress/Data_Kestrix.h"

eng::Handle<ShowAds_Kestrix> ShowAds_Kestrix::Instance;
const eng::ClassWide classWideFields{ShowAds_Kestrix::Instance};

namespace {
// A press with nothing cached shows no ad: it only requests one, which a later press at the same
// location may then show.
void showOrCache(const char* location) {
  eng::ChartboostClient& cb = eng::chartboost();
  if (cb.hasInterstitial(location))
    cb.showInterstitial(location);
  else
    cb.cacheInterstitial(location);
}

// A missing panel is logged and otherwise ignored, so the calling operation carries on;
// ShowVideoAds still starts its video without one.
void setActive(const eng::Handle<eng::Object>& o, bool on) {
  if (eng::Object* obj = o.get())
    obj->setActive(on);
  else
    eng::log::error(std::string("ShowAds_Kestrix: its ") + (on ? "panel to show" : "panel to hide") + " is missing");
}
}  // namespace

// The text is the name an operation is registered under, and it is separate from the C++ name:
// renaming a method leaves the registered name as it was, and changing the text breaks whatever
// calls the operation by it.
ShowAds_Kestrix::ShowAds_Kestrix() {
  op("ChartBoostMMEnd", &ShowAds_Kestrix::ChartBoostMMEnd);
  op("ChartBoostGLEnd", &ShowAds_Kestrix::ChartBoostGLEnd);
  op("ChartBoostStatic", &ShowAds_Kestrix::ChartBoostStatic);
  op("ChartBoost", &ShowAds_Kestrix::ChartBoost);
  op("AdMobBanner", &ShowAds_Kestrix::AdMobBanner);
  op("AdMobInterstitial", &ShowAds_Kestrix::AdMobInterstitial);
  op("HideAdMobBanner", &ShowAds_Kestrix::HideAdMobBanner);
  op("DestroyAdMobBanner", &ShowAds_Kestrix::DestroyAdMobBanner);
  op("ShowAppLovin", &ShowAds_Kestrix::ShowAppLovin);
  op("ShowAppLovinRewarded", &ShowAds_Kestrix::ShowAppLovinRewarded);
  op("ShowAppLovinBanner", &ShowAds_Kestrix::ShowAppLovinBanner);
  op("HideAppLovinBanner", &ShowAds_Kestrix::HideAppLovinBanner);
  op("DestroyAppLovinBanner", &ShowAds_Kestrix::DestroyAppLovinBanner);
  op("ShowVungle", &ShowAds_Kestrix::ShowVungle);
  op("ShowVideoAds", &ShowAds_Kestrix::ShowVideoAds);
  op("ShowVideoAdsRewardedAd", &ShowAds_Kestrix::ShowVideoAdsRewardedAd);
  op("ShowRewardedAd", &ShowAds_Kestrix::ShowRewardedAd);
}

void ShowAds_Kestrix::whenCreated() {
  // The first object keeps the place while it lives; a later one takes it only when the handle
  // reads as empty.
  if (!Instance) Instance = this;
}

void ShowAds_Kestrix::whenStarted() {
  eng::ChartboostClient& cb = eng::chartboost();
  for (const char* location : eng::kChartboostLocations) {
    // Locations that already hold an ad are skipped, so starting again in another scene requests
    // only what is missing.
    if (cb.hasInterstitial(location)) continue;
    cb.cacheInterstitial(location);
    // Compared as a string_view so that the characters are compared, not the two pointers.
    if (std::string_view(location) == "MainMenuStart") eng::log::info("Cache ChartBoost MM Start");
  }
}

void ShowAds_Kestrix::ChartBoostMMEnd() { showOrCache("MainMenuEnd"); }
void ShowAds_Kestrix::ChartBoostGLEnd() { showOrCache("GameLoopEnd"); }
void ShowAds_Kestrix::ChartBoostStatic() { showOrCache("Static"); }

void ShowAds_Kestrix::ChartBoost() {
  eng::log::info("ChartBoost MainMenuStart");
  eng::ChartboostClient& cb = eng::chartboost();
  // The same show-or-cache choice as showOrCache, written out here so that each outcome is logged.
  if (cb.hasInterstitial("MainMenuStart")) {
    cb.showInterstitial("MainMenuStart");
    eng::log::info("ChartBoost Shown MainMenuStart");
  } else {
    eng::log::info("ChartBoost not available MainMenuStart");
    cb.cacheInterstitial("MainMenuStart");
  }
}

void ShowAds_Kestrix::AdMobBanner() { AdMob_Qor::RequestBanner(); }

void ShowAds_Kestrix::AdMobInterstitial() {
  // When nothing is ready the press does nothing; unlike the Chartboost operations, it requests no
  // ad for next time.
  if (AdMob_Qor::IsInterstitialReady()) AdMob_Qor::ShowInterstitial();
}

void ShowAds_Kestrix::HideAdMobBanner() { AdMob_Qor::HideBanner(); }
void ShowAds_Kestrix::DestroyAdMobBanner() { AdMob_Qor::DestroyBanner(); }

void ShowAds_Kestrix::ShowAppLovin() {
  if (eng::appLovin().hasInterstitial()) eng::appLovin().showInterstitial();
}

void ShowAds_Kestrix::ShowAppLovinRewarded() {
  if (eng::appLovin().hasRewarded()) eng::appLovin().showRewarded();
}

void ShowAds_Kestrix::ShowAppLovinBanner() { eng::appLovin().showBanner(eng::kAppLovinCenter, eng::kAppLovinBottom); }
void ShowAds_Kestrix::HideAppLovinBanner() { eng::appLovin().hideBanner(); }
void ShowAds_Kestrix::DestroyAppLovinBanner() {}

void ShowAds_Kestrix::ShowVungle() {
  setActive(rewarded, false);
  setActive(simple, false);
}

void ShowAds_Kestrix::ShowVideoAds() {
  eng::VideoAdsClient& video = eng::videoAds();
  // Checked before the panel is touched, so the panel does not appear when there is no video to
  // start.
  if (!video.isReady()) return;
  setActive(simple, true);
  video.show("");
}

void ShowAds_Kestrix::ShowVideoAdsRewardedAd() {
  eng::VideoAdsClient& video = eng::videoAds();
  // With no video ready this stays silent, where ShowRewardedAd falls back to a toast.
  if (video.isReady("rewardedVideo")) video.show("rewardedVideo", HandleShowResult);
}

void ShowAds_Kestrix::ShowRewardedAd() {
  eng::AppLovinClient& lovin = eng::appLovin();
  eng::VideoAdsClient& video = eng::videoAds();
  // AppLovin comes first and the video network is asked only when AppLovin has nothing. AppLovin's
  // call takes no callback, so its outcome does not pass through HandleShowResult.
  if (lovin.hasRewarded())
    lovin.showRewarded();
  else if (video.isReady("rewardedVideo"))
    video.show("rewardedVideo", HandleShowResult);
  else
    eng::platform().toast("Video ad not available at this time");
}

void ShowAds_Kestrix::HandleShowResult(eng::ShowResult result) {
  // Only a finished video reaches RewardedAdWatched; a skipped or failed one just tells the
  // player, so neither can earn a reward.
  switch (result) {
    case eng::ShowResult::Finished:
      eng::log::info("The ad was successfully shown.");
      // Announced only when it was given: a video whose purpose has no reward here earns nothing.
      if (Data_Kestrix::RewardedAdWatched()) eng::platform().toast("Reward hase added");
      break;
    case eng::ShowResult::Skipped:
      eng::log::info("The ad was skipped before reaching the end.");
      eng::platform().toast("try again to get reward");
      break;
    case eng::ShowResult::Failed:
      eng::platform().toast("The ad failed to load");
      eng::log::error("The ad failed to be shown.");
      break;
  }
}
