#pragma once
// The ad kit's buttons: small show/hide operations on the networks for a scene's buttons and
// panels, and the generic rewarded-video button with its three toasts.
#include "platform/ads.h"
#include "engine/behaviour.h"
#include "engine/handle.h"

class ShowAds_Kestrix : public eng::Behaviour {
 public:
  static eng::Handle<ShowAds_Kestrix> Instance;

  eng::Handle<eng::Object> simple;    // shown while a video interstitial is started
  eng::Handle<eng::Object> rewarded;  // hidden by ShowVungle

  ShowAds_Kestrix();

  void whenCreated() override;
  void whenStarted() override;

  void ChartBoostMMEnd();
  void ChartBoostGLEnd();
  void ChartBoostStatic();
  void ChartBoost();
  void AdMobBanner();
  void AdMobInterstitial();
  void HideAdMobBanner();
  void DestroyAdMobBanner();
  void ShowAppLovin();
  void ShowAppLovinRewarded();
  void ShowAppLovinBanner();
  void HideAppLovinBanner();
  void DestroyAppLovinBanner();
  void ShowVungle();
  void ShowVideoAds();
  void ShowVideoAdsRewardedAd();
  void ShowRewardedAd();
  // The video network's result; it reads nothing of the object, so it runs even when the
  // video ends after the scene that asked for it is gone.
  static void HandleShowResult(eng::ShowResult result);
};
