/*
 * Turns the enabling of a screen's object into at most one probe and one round of ad attempts.
 * Control runs from whenEnabled through WaitToAdLoad to a callback some frames later, where
 * InternetResponce picks AdsCall on a good answer and AdMob on a bad one. AdsCall then runs either
 * a fixed-preference operation, which leaves `count` alone, or the waterfall, whose steps call
 * each other through next() until one shows an ad or the positions run out. The location flags
 * must be set before the waterfall starts, because its Chartboost step reads them.
 */
#include "ads/AdsCallerKestrix.h"

#include <exception>

#include "ads/AdMob_Qor.h"
#include "ads/AdsIds_Kestrix.h"
#include "ads/CheckInternetConnectivity_Kestrix.h"
#include "platform/ads.h"
#include "engine/engine.h"
#include "engine/inspect.h"
#include "engine/log.h"
#include "engine/store.h"
#include "engine/time.h"
#include "progress/keys.h"

namespace {
constexpr int kLastStep = 3;  // waterfall positions 0 … 3 read AdPriority0 … AdPriority3

// A network client's failure stops the waterfall there, with its message in the error log.
template <class F>
void reportingMessage(F&& step) {
  // Waterfall calls nest inside one another, so the innermost wrapper catches the exception and
  // the outer ones see a normal return. A step that throws therefore never reaches its next().
  try {
    step();
  } catch (const std::exception& e) {
    eng::log::error(e.what());
  }
}

// The fixed-preference operations write the error itself to the log, as an information line.
template <class F>
void reportingError(F&& step) {
  try {
    step();
  } catch (const std::exception& e) {
    eng::log::info(e.what());
  }
}
}  // namespace

AdsCallerKestrix::AdsCallerKestrix() {
  op("WaitToAdLoad", &AdsCallerKestrix::WaitToAdLoad);
  op("AdsCall", &AdsCallerKestrix::AdsCall);
  op("AdSequence", &AdsCallerKestrix::AdSequence);
  op("AdCallMnager", &AdsCallerKestrix::AdCallMnager);
  op("ShowMainMenuAd", &AdsCallerKestrix::ShowMainMenuAd);
  op("ShowSelectionAd", &AdsCallerKestrix::ShowSelectionAd);
  op("ShowPauseAd", &AdsCallerKestrix::ShowPauseAd);
  op("ShowGameEndAd", &AdsCallerKestrix::ShowGameEndAd);
}

// Ads_Status is read at this moment; it is false until AdsIds_Kestrix has taken a remote value,
// and switching it on later has no effect until the object is enabled again.
void AdsCallerKestrix::whenEnabled() {
  if (AdsIds_Kestrix::Ads_Status) WaitToAdLoad();
}

void AdsCallerKestrix::WaitToAdLoad() {
  if (eng::network().reachability() == eng::Reachability::NotReachable) return;
  CheckInternetConnectivity_Kestrix* probe = CheckInternetConnectivity_Kestrix::_instance.get();
  if (!probe) {
    eng::log::error("AdsCallerKestrix: there is no connectivity probe to ask");
    return;
  }
  // The answer comes frames later; by then this caller may be gone with its scene.
  eng::Handle<AdsCallerKestrix> self(this);
  // While another probe is running this request is dropped and the callback never runs, so this
  // enabling brings no ad.
  probe->CheckInternetConnection([self](bool resp, std::shared_ptr<eng::Ping> ping) {
    AdsCallerKestrix* caller = self.get();
    if (!caller) return;
    // A pause answer arriving after the player resumed would stop a running game with no
    // dialog to resume it from.
    if (caller->adLocation == Pause && !caller->activeAndEnabled()) return;
    caller->engine().guarded(*caller, "InternetResponce", [&] { caller->InternetResponce(resp, ping); });
  });
}

// A slow or failed reply goes straight to AdMob and bypasses AdsCall, so adsCount and the location
// flags stay as they were.
void AdsCallerKestrix::InternetResponce(bool resp, std::shared_ptr<eng::Ping>) {
  if (resp)
    AdsCall();
  else
    AdmobInterstitail();
}

void AdsCallerKestrix::setFlags(bool mainMenuEnd, bool gameLoopEnd, bool isStaticFlag) {
  isMainMenuEnd = mainMenuEnd;
  isGameLoopEnd = gameLoopEnd;
  isStatic = isStaticFlag;
}

void AdsCallerKestrix::AdsCall() {
  switch (adLocation) {
    case MainMenu:
      setFlags(true, false, false);
      // adsCount is shared by all callers and outlives them. With it at 0 the main menu shows
      // nothing and sets it to 1; the next visit finds 1 and shows an ad. A selection or game-end
      // visit in between raises it too.
      if (AdsIds_Kestrix::adsCount >= 1)
        ShowMainMenuAd();
      else
        AdsIds_Kestrix::adsCount = 1;
      break;
    case Selection:
      ++AdsIds_Kestrix::adsCount;
      ShowSelectionAd();
      break;
    case Pause:
      setFlags(false, false, true);
      ShowPauseAd();
      // ShowPauseAd catches a network's std::exception itself, so the game is stopped here even
      // when the ad failed.
      eng::setTimeScale(0);
      break;
    case GameEnd:
      eng::store().setInt(keys::kAdsShow, 1);
      // The game-end flag has to be up before AdSequence, or a Chartboost step would find no
      // location to show at.
      setFlags(false, true, false);
      AdSequence();
      ++AdsIds_Kestrix::adsCount;
      break;
  }
}

// `count` is a position, not a network: the number stored at that position decides whom to ask.
// With AdPriority0 at 2, position 0 asks the video network first.
void AdsCallerKestrix::AdSequence() {
  reportingMessage([&] {
    switch (count) {
      case 0: AdCallMnager(AdsIds_Kestrix::AdPriority0); break;
      case 1: AdCallMnager(AdsIds_Kestrix::AdPriority1); break;
      case 2: AdCallMnager(AdsIds_Kestrix::AdPriority2); break;
      case 3: AdCallMnager(AdsIds_Kestrix::AdPriority3); break;
      default: break;
    }
  });
}

// Network numbers are 0 Chartboost, 1 AdMob, 2 video ads and 3 AppLovin. Another number shows
// nothing and does not move on, so the waterfall ends there.
void AdsCallerKestrix::AdCallMnager(int adnum) {
  reportingMessage([&] {
    switch (adnum) {
      case 0:
        if (isMainMenuEnd)
          ChartBoostInterstitalMainMenuEnd();
        else if (isGameLoopEnd)
          ChartBoostInterstitalGameLoopEnd();
        else if (isStatic)
          ChartBoostInterstitalStatic();
        break;
      case 1: AdmobInterstitail(); break;
      case 2: VideoAdsInterstitial(); break;
      case 3: ApplovinInterstial(); break;
      default: break;
    }
  });
}

// From position 3 `count` still rises to 4, where AdSequence has no case, and that ends the chain
// of calls. For example, with default priorities and `count` at 0, an empty Chartboost makes it 1
// and AdMob is asked; a show puts it back to 0.
void AdsCallerKestrix::next() {
  if (count <= kLastStep) {
    ++count;
    AdSequence();
  }
}

// With CB_Promotion off the step counts as having nothing ready and moves on. It has no wrapper of
// its own: an exception from the client is caught by the one in AdCallMnager.
void AdsCallerKestrix::chartboostStep(const char* location) {
  eng::ChartboostClient& cb = eng::chartboost();
  if (AdsIds_Kestrix::CB_Promotion && cb.hasInterstitial(location)) {
    cb.showInterstitial(location);
    count = 0;
  } else {
    next();
  }
}

void AdsCallerKestrix::ChartBoostInterstitalMainMenuEnd() { chartboostStep("MainMenuEnd"); }
void AdsCallerKestrix::ChartBoostInterstitalMainMenuStart() { chartboostStep("MainMenuStart"); }
void AdsCallerKestrix::ChartBoostInterstitalGameLoopEnd() { chartboostStep("GameLoopEnd"); }
void AdsCallerKestrix::ChartBoostInterstitalStatic() { chartboostStep("Static"); }

void AdsCallerKestrix::AdmobInterstitail() {
  reportingMessage([&] {
    if (AdMob_Qor::IsInterstitialReady()) {
      AdMob_Qor::ShowInterstitial();
      count = 0;
    } else {
      next();
    }
  });
}

void AdsCallerKestrix::VideoAdsInterstitial() {
  reportingMessage([&] {
    eng::VideoAdsClient& video = eng::videoAds();
    if (video.isReady()) {
      video.show("");
      count = 0;
    } else {
      next();
    }
  });
}

void AdsCallerKestrix::ApplovinInterstial() {
  reportingMessage([&] {
    eng::AppLovinClient& lovin = eng::appLovin();
    if (lovin.hasInterstitial()) {
      lovin.showInterstitial();
      count = 0;
    } else {
      // Asked for before moving on, so that a later attempt may find an ad ready; this pass goes
      // on to the next position regardless.
      lovin.preloadInterstitial();
      next();
    }
  });
}

// Chartboost comes first and AdMob is the fallback. The early return keeps a second ad from being
// shown over the first.
void AdsCallerKestrix::ShowMainMenuAd() {
  reportingError([&] {
    eng::ChartboostClient& cb = eng::chartboost();
    if (AdsIds_Kestrix::CB_Promotion && cb.hasInterstitial("MainMenuEnd")) {
      cb.showInterstitial("MainMenuEnd");
      return;
    }
    // Nothing was cached for this location, so one is requested for a later visit while AdMob
    // serves this one.
    if (AdsIds_Kestrix::CB_Promotion) cb.cacheInterstitial("MainMenuEnd");
    if (AdMob_Qor::IsInterstitialReady()) AdMob_Qor::ShowInterstitial();
  });
}

void AdsCallerKestrix::ShowSelectionAd() {
  reportingError([&] {
    eng::ChartboostClient& cb = eng::chartboost();
    if (AdsIds_Kestrix::CB_Promotion && cb.hasInterstitial("Static")) {
      cb.showInterstitial("Static");
      return;
    }
    if (AdsIds_Kestrix::CB_Promotion) cb.cacheInterstitial("Static");
    if (AdMob_Qor::IsInterstitialReady()) AdMob_Qor::ShowInterstitial();
  });
}

namespace {
// Order is video, AppLovin, AdMob, with at most one shown. It catches nothing itself, so both
// callers wrap it in reportingError.
void pauseSteps() {
  eng::VideoAdsClient& video = eng::videoAds();
  eng::AppLovinClient& lovin = eng::appLovin();
  if (video.isReady()) {
    video.show("");
  } else if (lovin.hasInterstitial()) {
    lovin.showInterstitial();
  } else {
    lovin.preloadInterstitial();
    if (AdMob_Qor::IsInterstitialReady()) AdMob_Qor::ShowInterstitial();
  }
}
}  // namespace

void AdsCallerKestrix::ShowPauseAd() { reportingError(pauseSteps); }

// Chartboost gets the first try, then the pause order takes over inside the same wrapper, so an
// exception from Chartboost also skips the networks after it.
void AdsCallerKestrix::ShowGameEndAd() {
  reportingError([&] {
    eng::ChartboostClient& cb = eng::chartboost();
    if (AdsIds_Kestrix::CB_Promotion && cb.hasInterstitial("GameLoopEnd")) {
      cb.showInterstitial("GameLoopEnd");
      return;
    }
    if (AdsIds_Kestrix::CB_Promotion) cb.cacheInterstitial("GameLoopEnd");
    pauseSteps();
  });
}

void AdsCallerKestrix::inspect(eng::Inspector& in) const {
  in.field("adLocation", static_cast<int>(adLocation));
  in.field("count", count);
  in.field("isMainMenuEnd", isMainMenuEnd);
  in.field("isGameLoopEnd", isGameLoopEnd);
  in.field("isStatic", isStatic);
}
