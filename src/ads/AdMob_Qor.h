#pragma once
// The AdMob adapter: builds and reloads the banner and the interstitial, and logs every AdMob
// event. All its state is class-wide; its object survives scene loads once started.
#include <memory>
#include <optional>
#include <string>

#include "ads/AdsIds_Kestrix.h"
#include "platform/ads.h"
#include "engine/behaviour.h"

class AdMob_Qor : public eng::Behaviour {
 public:
  static std::string appId;
  static std::string bannerID;
  static std::string interstitialID;
  static BannerPosition bannerPosition;
  static BannerSize bannerSize;
  static eng::AdMobPosition adPosition;
  static std::optional<eng::AdMobSize> adSize;
  static std::shared_ptr<eng::AdMobBanner> bannerView;
  static std::shared_ptr<eng::AdMobInterstitial> interstitial;
  // The one test device every request names (a setting of the build).
  static std::string testDeviceId;

  void whenStarted() override;

  static void RequestBanner();
  static void RequestInterstitial();
  static eng::AdMobRequest createAdRequest();
  static bool IsInterstitialReady();
  static void ShowInterstitial();
  static void HideBanner();
  static void DestroyBanner();

  static void HandleAdLoaded();
  static void HandleAdFailedToLoad(const std::string& message);
  static void HandleAdOpened();
  static void HandleAdClosing();
  static void HandleAdClosed();
  static void HandleAdLeftApplication();
  static void HandleInterstitialLoaded();
  static void HandleInterstitialFailedToLoad(const std::string& message);
  static void HandleInterstitialOpened();
  static void HandleInterstitialClosing();
  static void HandleInterstitialClosed();
  static void HandleInterstitialLeftApplication();

  void inspect(eng::Inspector& in) const override;
};
