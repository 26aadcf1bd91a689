/*
 * Requests, shows and hides one AdMob banner and one interstitial, held in static state that all
 * instances share. The wished-for position and size are read once, in whenStarted, so they have to
 * be set before it runs; it maps them to the engine's own types and sends the first requests if
 * ads are switched on. Each request makes a new ad object, attaches the static handlers and loads
 * it. The handlers write to the log, and the one for a closed interstitial also requests the next.
 */
#include "ads/AdMob_Qor.h"

#include "engine/class_wide.h"
#include "engine/engine.h"
#include "engine/inspect.h"
#include "engine/log.h"

std::string AdMob_Qor::appId;
std::string AdMob_Qor::bannerID;
std::string AdMob_Qor::interstitialID;
BannerPosition AdMob_Qor::bannerPosition = BannerPosition::Bottom;
BannerSize AdMob_Qor::bannerSize = BannerSize::Banner;
eng::AdMobPosition AdMob_Qor::adPosition = eng::AdMobPosition::Top;
// Empty until whenStarted maps bannerSize. It overwrites adPosition in the same way, so with the
// defaults Top gives way to Bottom.
std::optional<eng::AdMobSize> AdMob_Qor::adSize;
std::shared_ptr<eng::AdMobBanner> AdMob_Qor::bannerView;
std::shared_ptr<eng::AdMobInterstitial> AdMob_Qor::interstitial;
std::string AdMob_Qor::testDeviceId = "358240051111110";
// Has to follow the definitions above: objects at namespace scope in one file are initialised in
// order, so each field is constructed by the time it is handed over.
const eng::ClassWide classWideFields{AdMob_Qor::appId,          AdMob_Qor::bannerID,   AdMob_Qor::interstitialID,
                                     AdMob_Qor::bannerPosition, AdMob_Qor::bannerSize, AdMob_Qor::adPosition,
                                     AdMob_Qor::adSize,         AdMob_Qor::bannerView, AdMob_Qor::interstitial,
                                     AdMob_Qor::testDeviceId};

namespace {
std::optional<eng::AdMobPosition> positionOf(BannerPosition p) {
  switch (p) {
    case BannerPosition::Bottom: return eng::AdMobPosition::Bottom;
    case BannerPosition::Top: return eng::AdMobPosition::Top;
    case BannerPosition::TopLeft: return eng::AdMobPosition::TopLeft;
    case BannerPosition::TopRight: return eng::AdMobPosition::TopRight;
    case BannerPosition::BottomLeft: return eng::AdMobPosition::BottomLeft;
    case BannerPosition::BottomRight: return eng::AdMobPosition::BottomRight;
    case BannerPosition::Center: return eng::AdMobPosition::Center;
  }
  // Reached for a value that no case names, such as a cast integer; whenStarted then leaves
  // adPosition as it was.
  return std::nullopt;
}

std::optional<eng::AdMobSize> sizeOf(BannerSize s) {
  switch (s) {
    case BannerSize::Banner: return eng::AdMobSize::Banner;
    case BannerSize::SmartBanner: return eng::AdMobSize::SmartBanner;
    case BannerSize::MediumRectangle: return eng::AdMobSize::MediumRectangle;
    case BannerSize::IABBanner: return eng::AdMobSize::IABBanner;
    case BannerSize::Leaderboard: return eng::AdMobSize::Leaderboard;
  }
  return std::nullopt;
}
}  // namespace

// The order matters: initialise comes before any request, and position and size are mapped before
// RequestBanner reads them. An empty appId skips just the initialise call. BannerStatus holds back
// the banner alone; the interstitial depends on Ads_Status.
void AdMob_Qor::whenStarted() {
  if (!appId.empty()) eng::adMob().initialise(appId);
  engine().keepAcrossLoads(object());
  if (auto p = positionOf(bannerPosition)) adPosition = *p;
  if (auto s = sizeOf(bannerSize)) adSize = *s;
  if (AdsIds_Kestrix::Ads_Status) {
    if (AdsIds_Kestrix::BannerStatus) RequestBanner();
    RequestInterstitial();
  }
}

// The banner in place is destroyed before its pointer is overwritten. The handlers are attached
// before load, so that no event of the new banner can come while they are unset.
void AdMob_Qor::RequestBanner() {
  if (bannerView) bannerView->destroy();
  bannerView = eng::adMob().newBanner(bannerID, adSize, adPosition);
  eng::AdMobEvents& ev = bannerView->events;
  ev.loaded = HandleAdLoaded;
  ev.failedToLoad = HandleAdFailedToLoad;
  ev.opened = HandleAdOpened;
  ev.closed = HandleAdClosed;
  ev.leftApplication = HandleAdLeftApplication;
  bannerView->load(createAdRequest());
}

void AdMob_Qor::RequestInterstitial() {
  interstitial = eng::adMob().newInterstitial(interstitialID);
  eng::AdMobEvents& ev = interstitial->events;
  ev.loaded = HandleInterstitialLoaded;
  ev.failedToLoad = HandleInterstitialFailedToLoad;
  ev.opened = HandleInterstitialOpened;
  ev.closed = HandleInterstitialClosed;
  ev.leftApplication = HandleInterstitialLeftApplication;
  interstitial->load(createAdRequest());
}

eng::AdMobRequest AdMob_Qor::createAdRequest() { return {{testDeviceId}}; }

// More than a query: an answer of false also puts a newly requested interstitial in place of the
// current one.
bool AdMob_Qor::IsInterstitialReady() {
  if (interstitial && interstitial->isLoaded()) return true;
  RequestInterstitial();
  return false;
}

void AdMob_Qor::ShowInterstitial() {
  if (interstitial) interstitial->show();
  RequestInterstitial();
}

void AdMob_Qor::HideBanner() {
  if (bannerView) bannerView->hide();
}

// The pointer is kept, so inspect can still report the banner as destroyed; the next RequestBanner
// replaces it.
void AdMob_Qor::DestroyBanner() {
  if (bannerView) bannerView->destroy();
}

void AdMob_Qor::HandleAdLoaded() { eng::log::info("HandleAdLoaded event received."); }
void AdMob_Qor::HandleAdFailedToLoad(const std::string& message) {
  eng::log::info("HandleFailedToReceiveAd event received with message: " + message);
}
void AdMob_Qor::HandleAdOpened() { eng::log::info("HandleAdOpened event received"); }
void AdMob_Qor::HandleAdClosing() { eng::log::info("HandleAdClosing event received"); }
void AdMob_Qor::HandleAdClosed() { eng::log::info("HandleAdClosed event received"); }
void AdMob_Qor::HandleAdLeftApplication() { eng::log::info("HandleAdLeftApplication event received"); }
void AdMob_Qor::HandleInterstitialLoaded() { eng::log::info("HandleInterstitialLoaded event received."); }
// A failed load is logged and not retried here; a later call of IsInterstitialReady or
// ShowInterstitial makes the next request.
void AdMob_Qor::HandleInterstitialFailedToLoad(const std::string& message) {
  eng::log::info("HandleInterstitialFailedToLoad event received with message: " + message);
}
void AdMob_Qor::HandleInterstitialOpened() { eng::log::info("HandleInterstitialOpened event received"); }
void AdMob_Qor::HandleInterstitialClosing() { eng::log::info("HandleInterstitialClosing event received"); }
void AdMob_Qor::HandleInterstitialClosed() {
  RequestInterstitial();
  eng::log::info("HandleInterstitialClosed event received");
}
void AdMob_Qor::HandleInterstitialLeftApplication() {
  eng::log::info("HandleInterstitialLeftApplication event received");
}

void AdMob_Qor::inspect(eng::Inspector& in) const {
  in.field("adPosition", eng::adMobPositionName(adPosition));
  in.field("adSize", adSize ? eng::adMobSizeName(*adSize) : "none");
  // Visible is tested before destroyed, and a banner that is neither counts as loading or hidden.
  in.field("bannerView", bannerView ? (bannerView->visible()     ? "shown"
                                       : bannerView->destroyed() ? "destroyed"
                                                                 : "loading or hidden")
                                    : "none");
  in.field("interstitial", interstitial ? (interstitial->isLoaded() ? "loaded" : "loading") : "none");
}
