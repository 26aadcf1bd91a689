/*
 * Fills the class-wide ad settings from the remote settings, or from fixed defaults when offline,
 * and then hands the build's identifiers to the AdMob, video and AppLovin adapters. whenCreated
 * does both; RefreshAdSwitches later renews just the two on/off switches. The interstitial callers
 * read these fields at the moment they act, so a changed value takes effect at their next attempt
 * without being passed on.
 */
#include "ads/AdsIds_Kestrix.h"

#include "ads/AdMob_Qor.h"
#include "ads/Lovin_Kestrix.h"
#include "engine/class_wide.h"
#include "platform/ads.h"
#include "engine/inspect.h"
#include "platform/net.h"
#include "platform/remote_settings.h"

bool AdsIds_Kestrix::CB_Promotion = false;
bool AdsIds_Kestrix::Ads_Status = false;
bool AdsIds_Kestrix::BannerStatus = false;
int AdsIds_Kestrix::adsCount = 0;
int AdsIds_Kestrix::AdPriority0 = 0;
int AdsIds_Kestrix::AdPriority1 = 1;
int AdsIds_Kestrix::AdPriority2 = 2;
int AdsIds_Kestrix::AdPriority3 = 3;
int AdsIds_Kestrix::AdPriority4 = 4;
const eng::ClassWide classWideFields{
    AdsIds_Kestrix::CB_Promotion, AdsIds_Kestrix::Ads_Status,  AdsIds_Kestrix::BannerStatus,
    AdsIds_Kestrix::adsCount,     AdsIds_Kestrix::AdPriority0, AdsIds_Kestrix::AdPriority1,
    AdsIds_Kestrix::AdPriority2,  AdsIds_Kestrix::AdPriority3, AdsIds_Kestrix::AdPriority4};

namespace {
// The keys read below, with their types: a fetched answer that gives one of them another type
// is refused whole rather than cost the values kept from the last good one.
const bool kRemoteKeysDeclared = eng::declareRemoteKeys({{"AdPriority0", false},
                                                         {"AdPriority1", false},
                                                         {"AdPriority2", false},
                                                         {"AdPriority3", false},
                                                         {"AdPriority4", false},
                                                         {"CB_promotion", true},
                                                         {"Ads_Status", true},
                                                         {"BannerView", true}});
}  // namespace

void AdsIds_Kestrix::whenCreated() {
  // Offline, the priorities and CB_Promotion return to their defaults, while Ads_Status and
  // BannerStatus keep what they held: false at process start, or the value an earlier scene
  // fetched. adsCount is left alone in both branches, so it runs on across scenes.
  if (eng::network().reachability() != eng::Reachability::NotReachable) {
    eng::RemoteSettings& remote = eng::remoteSettings();
    // The second argument is the value used when the key has none. The defaults 0, 1, 2, 3 give
    // the order Chartboost, AdMob, video, AppLovin.
    AdPriority0 = remote.getInt("AdPriority0", 0);
    AdPriority1 = remote.getInt("AdPriority1", 1);
    AdPriority2 = remote.getInt("AdPriority2", 2);
    AdPriority3 = remote.getInt("AdPriority3", 3);
    AdPriority4 = remote.getInt("AdPriority4", 4);
    // Key and field names differ here in case, and "BannerView" feeds BannerStatus. The key
    // strings must match those declared above, along with their types.
    CB_Promotion = remote.getBool("CB_promotion", false);
    Ads_Status = remote.getBool("Ads_Status", false);
    BannerStatus = remote.getBool("BannerView", false);
  } else {
    AdPriority0 = 0;
    AdPriority1 = 1;
    AdPriority2 = 2;
    AdPriority3 = 3;
    AdPriority4 = 4;
    CB_Promotion = false;
  }
  // These are copies into class-wide fields, made online and offline alike, so each newly created
  // instance replaces what the previous one set.
  AdMob_Qor::bannerPosition = bannerPosition;
  AdMob_Qor::bannerSize = bannerSize;
  eng::videoAds().initialise(videoAdsId, false);
  AdMob_Qor::bannerID = adMobBanner;
  AdMob_Qor::interstitialID = adMobInterstitial;
  AdMob_Qor::appId = adAppId;
  Lovin_Kestrix::sdkKey = applovinSdkKey;
}

// The priorities and CB_Promotion keep the values whenCreated gave them. Callers already enabled
// are not told; they test Ads_Status when next enabled.
void AdsIds_Kestrix::RefreshAdSwitches() {
  eng::RemoteSettings& remote = eng::remoteSettings();
  Ads_Status = remote.getBool("Ads_Status", false);
  BannerStatus = remote.getBool("BannerView", false);
}

void AdsIds_Kestrix::inspect(eng::Inspector& in) const {
  in.field("CB_Promotion", CB_Promotion);
  in.field("Ads_Status", Ads_Status);
  in.field("BannerStatus", BannerStatus);
  in.field("adsCount", adsCount);
  in.field("AdPriority0", AdPriority0);
  in.field("AdPriority1", AdPriority1);
  in.field("AdPriority2", AdPriority2);
  in.field("AdPriority3", AdPriority3);
  in.field("AdPriority4", AdPriority4);
  in.field("bannerPosition", static_cast<int>(bannerPosition));
  in.field("bannerSize", static_cast<int>(bannerSize));
}
