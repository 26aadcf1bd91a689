#pragma once
// The interstitial caller of a screen: whenever its object is enabled and ads are on, it
// probes the internet and asks the ad networks for an interstitial, in the order its location
// prefers. The game-end location runs the remotely ordered waterfall, moving on to the next
// network whenever one has nothing ready; `count` remembers where the waterfall stands.
#include <cstdint>
#include <memory>

#include "engine/behaviour.h"
#include "platform/net.h"

class AdsCallerKestrix : public eng::Behaviour {
 public:
  enum AdLocation : int32_t { MainMenu = 0, Selection = 1, Pause = 2, GameEnd = 3 };

  AdLocation adLocation = MainMenu;
  int count = 0;
  bool isMainMenuEnd = false;
  bool isGameLoopEnd = false;
  bool isStatic = false;

  AdsCallerKestrix();

  void whenEnabled() override;

  void WaitToAdLoad();
  void InternetResponce(bool resp, std::shared_ptr<eng::Ping> ping);
  void AdsCall();

  void AdSequence();
  void AdCallMnager(int adnum);
  void ChartBoostInterstitalMainMenuEnd();
  void ChartBoostInterstitalMainMenuStart();
  void ChartBoostInterstitalGameLoopEnd();
  void ChartBoostInterstitalStatic();
  void AdmobInterstitail();
  void VideoAdsInterstitial();
  void ApplovinInterstial();

  void ShowMainMenuAd();
  void ShowSelectionAd();
  void ShowPauseAd();
  void ShowGameEndAd();

  void inspect(eng::Inspector& in) const override;

 private:
  // One Chartboost step: show at `location` when allowed and cached, else move on.
  void chartboostStep(const char* location);
  // After a network had nothing: the next step of the waterfall, while there is one.
  void next();
  void setFlags(bool mainMenuEnd, bool gameLoopEnd, bool isStaticFlag);
};
