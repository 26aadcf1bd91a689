#pragma once
// The process-wide ad configuration: which networks may be used, whether ads and the banner
// are on, and the order in which the interstitial waterfall tries the networks. Held in
// class-wide fields so every ad object of every scene reads the same values. The instance
// carries the networks' identifiers (settings of the build) and hands them to the adapters
// when it is created.
#include <cstdint>
#include <string>

#include "engine/behaviour.h"

enum class BannerPosition : int32_t {
  Bottom = 0,
  Top = 1,
  TopLeft = 2,
  TopRight = 3,
  BottomLeft = 4,
  BottomRight = 5,
  Center = 6
};
enum class BannerSize : int32_t { Banner = 0, SmartBanner = 1, MediumRectangle = 2, IABBanner = 3, Leaderboard = 4 };

class AdsIds_Kestrix : public eng::Behaviour {
 public:
  static bool CB_Promotion;
  static bool Ads_Status;
  static bool BannerStatus;
  static int adsCount;
  static int AdPriority0;
  static int AdPriority1;
  static int AdPriority2;
  static int AdPriority3;
  static int AdPriority4;

  BannerPosition bannerPosition = BannerPosition::Bottom;
  BannerSize bannerSize = BannerSize::Banner;
  std::string chartboostId;
  std::string chartboostSignature;
  std::string adAppId;
  std::string adMobBanner;
  std::string adMobInterstitial;
  std::string applovinSdkKey;
  std::string videoAdsId;

  void whenCreated() override;

  // Re-reads the two remote switches "Ads_Status" and "BannerView" (default off), as the
  // start-point screen does each time it opens; no reachability test.
  static void RefreshAdSwitches();

  void inspect(eng::Inspector& in) const override;
};
