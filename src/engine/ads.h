#pragma once
// Stand-ins for the ad network clients. Each is deterministic and settable: whether it has
// an ad ready, and how the next shown video ends. A shown rewarded video reports its result
// on a later frame, as a real one does when the player closes it.
#include <functional>
#include <string>
#include <vector>

namespace eng {

enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

const char* showResultName(ShowResult r);

// The video network with named placements ("rewardedVideo", or the default placement "").
struct VideoAdsClient {
  bool initialised = false;
  std::string gameId;
  bool testMode = false;
  bool ready = true;                 // every placement has an ad
  ShowResult nextResult = ShowResult::Finished;
  int framesToFinish = 30;           // how long a shown video plays
  std::vector<std::string> shown;    // placements shown, in order

  void initialise(const std::string& id, bool test);
  bool isReady(const std::string& placement = "") const;
  void show(const std::string& placement, std::function<void(ShowResult)> onResult = nullptr);
};

// The network whose events reach the game as texts delivered by name to a listener object.
struct AppLovinClient {
  std::string sdkKey;
  bool initialised = false;
  bool rewardedReady = false;
  bool interstitialReady = false;
  std::string listener;              // object name that receives "onAppLovinEventReceived"
  // Event texts delivered after a shown rewarded video: by default the reward is approved.
  std::vector<std::string> rewardEvents{"REWARDAPPROVEDINFO|10|coins"};
  int framesToFinish = 30;
  int rewardedShown = 0, interstitialsShown = 0, rewardedLoads = 0, interstitialPreloads = 0;
  bool bannerShown = false;

  void initialise(const std::string& key);
  bool hasRewarded() const { return rewardedReady; }
  void showRewarded();
  void loadRewarded();
  bool hasInterstitial() const { return interstitialReady; }
  void showInterstitial();
  void preloadInterstitial();
  void setListener(const std::string& objectName) { listener = objectName; }
  // Delivers an event text to the listener now (tests and the program use this too).
  void deliver(const std::string& event);
};

VideoAdsClient& videoAds();
AppLovinClient& appLovin();

}  // namespace eng
