#pragma once
// Stand-ins for the four ad network clients. No real peer exists here, so each is a small
// deterministic client that scripts and tests set: whether it has an ad of a kind ready (and
// whether its loads bring one), how a shown video ends, and, for tests of the callers, an
// error every call throws. Loads and shown ads end on later frames, as real ones do, and a
// full-screen ad (an interstitial, a video) covers the screen until it ends: its canvas,
// "AdCanvas", takes every touch meanwhile. What a client shows is a platform line and an entry
// of one ordered record of shown ads.
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace eng {

enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

const char* showResultName(ShowResult r);

// Every ad shown in this run, in order: "admob interstitial", "admob banner", "chartboost
// interstitial MainMenuEnd", "video interstitial", "video rewardedVideo", "applovin
// interstitial", "applovin rewarded", "applovin banner".
struct ShownAds {
  std::vector<std::string> entries;
  size_t checked = 0;  // entries an `expect shown` has already looked at
};
ShownAds& shownAds();

// Throws `error` when it is set: the stand-in of a client library failing inside a call.
// Mutable because the clients' queries (is an ad ready?) can fail too, and a fault of one call
// only clears itself as it throws.
struct ClientFault {
  mutable std::string error;
  mutable bool once = false;  // only the next call fails
  void check() const;
};

// What the player does with an AdMob ad on screen (scripts act for the player): taps it open,
// closes what the tap opened, or leaves the game through it.
enum class AdMobUserAction { Opened, Closed, LeftApplication };

// ------------------------------------------------------------------ AdMob

enum class AdMobPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
enum class AdMobSize { Banner, SmartBanner, MediumRectangle, IABBanner, Leaderboard };
const char* adMobPositionName(AdMobPosition p);
const char* adMobSizeName(AdMobSize s);

struct AdMobRequest {
  std::vector<std::string> testDevices;
};

// What an ad tells its owner; any of them may be left empty.
struct AdMobEvents {
  std::function<void()> loaded;
  std::function<void(const std::string& message)> failedToLoad;
  std::function<void()> opened;
  std::function<void()> closed;
  std::function<void()> leftApplication;
};

class AdMobInterstitial : public std::enable_shared_from_this<AdMobInterstitial> {
 public:
  explicit AdMobInterstitial(std::string unitId) : unitId(std::move(unitId)) {}
  const std::string unitId;
  AdMobEvents events;
  bool isLoaded() const { return loaded_; }
  // Loads on a later frame when the network fills interstitials, else fails with its message.
  void load(const AdMobRequest& request);
  // Opens now when loaded, and closes on a later frame.
  void show();
  // Leaving the game through the open interstitial; false when none is open.
  bool leaveApplication();

 private:
  bool loaded_ = false;
  bool shown_ = false;
  bool closed_ = false;
};

class AdMobBanner : public std::enable_shared_from_this<AdMobBanner> {
 public:
  AdMobBanner(std::string unitId, std::optional<AdMobSize> size, AdMobPosition position)
      : unitId(std::move(unitId)), size(size), position(position) {}
  const std::string unitId;
  const std::optional<AdMobSize> size;  // none: the banner cannot load
  const AdMobPosition position;
  AdMobEvents events;
  void load(const AdMobRequest& request);
  void hide();
  void destroy();
  // The player acting on the banner; false when it is not on screen.
  bool act(AdMobUserAction action);
  bool isLoaded() const { return loaded_; }
  bool visible() const { return loaded_ && !hidden_ && !destroyed_; }
  bool destroyed() const { return destroyed_; }

 private:
  bool loaded_ = false;
  bool hidden_ = false;
  bool destroyed_ = false;
};

struct AdMobClient {
  bool initialised = false;
  std::string appId;
  bool interstitialFill = true;  // whether interstitial loads bring an ad
  bool bannerFill = true;
  std::string noFillMessage = "No fill";
  int framesToLoad = 1;
  int framesToClose = 30;  // how long a shown interstitial stays open
  int interstitialLoads = 0, bannerLoads = 0, interstitialsShown = 0;
  std::vector<std::string> testDevices;  // of the last request
  ClientFault fault;
  // What the player can act on: the interstitial shown last, the banner made last.
  std::weak_ptr<AdMobInterstitial> shownInterstitial;
  std::weak_ptr<AdMobBanner> lastBanner;

  void initialise(const std::string& id);
  std::shared_ptr<AdMobInterstitial> newInterstitial(const std::string& unitId);
  std::shared_ptr<AdMobBanner> newBanner(const std::string& unitId, std::optional<AdMobSize> size,
                                         AdMobPosition position);
};

// ------------------------------------------------------------------ Chartboost

// Interstitials cached at named locations ("MainMenuEnd", "GameLoopEnd", ...).
struct ChartboostClient {
  bool fill = false;  // whether cache requests bring an interstitial
  std::set<std::string> cached;
  std::vector<std::string> cacheRequests;  // locations, in order
  int framesToLoad = 1;
  ClientFault fault;

  bool hasInterstitial(const std::string& location) const;
  void cacheInterstitial(const std::string& location);
  void showInterstitial(const std::string& location);
};

// The locations the game names, in the order the ad kit caches them.
extern const char* const kChartboostLocations[4];

// ------------------------------------------------------------------ VideoAds

// The video network with named placements: "rewardedVideo", and the default placement "".
struct VideoAdsClient {
  bool initialised = false;
  std::string gameId;
  bool testMode = false;
  bool ready = true;              // the "rewardedVideo" placement has an ad
  bool interstitialReady = true;  // the default placement has an ad
  ShowResult nextResult = ShowResult::Finished;
  int framesToFinish = 30;         // how long a shown video plays
  std::vector<std::string> shown;  // placements shown, in order
  ClientFault fault;

  void initialise(const std::string& id, bool test);
  bool isReady(const std::string& placement = "") const;
  void show(const std::string& placement, std::function<void(ShowResult)> onResult = nullptr);
};

// ------------------------------------------------------------------ AppLovin

// The network whose events reach the game as texts delivered by name to a listener object.
struct AppLovinClient {
  std::string sdkKey;
  bool initialised = false;
  bool rewardedReady = false;
  bool interstitialReady = false;
  bool rewardedFill = false;        // whether loading a rewarded video brings one
  bool interstitialFill = false;    // whether preloading an interstitial brings one
  bool reportLoadFailures = false;  // a load without fill answers "LOADFAILED"
  std::string listener;             // object name that receives "onAppLovinEventReceived"
  // Event texts delivered after a shown rewarded video that is watched to the end.
  std::vector<std::string> rewardEvents{"REWARDAPPROVEDINFO|10|coins"};
  bool rewardedSkipped = false;  // the next rewarded video is closed early: no reward events
  int framesToLoad = 1;
  int framesToFinish = 30;
  int rewardedShown = 0, interstitialsShown = 0, rewardedLoads = 0, interstitialPreloads = 0;
  bool bannerShown = false;
  int bannerX = 0, bannerY = 0;  // the client's position codes of the banner shown last
  ClientFault fault;

  void initialise(const std::string& key);
  bool hasRewarded() const;
  void showRewarded();
  void loadRewarded();
  bool hasInterstitial() const;
  void showInterstitial();
  void preloadInterstitial();
  void showBanner(int x, int y);
  void hideBanner();
  void setListener(const std::string& objectName) { listener = objectName; }
  // Delivers an event text to the listener now (tests and the program use this too).
  void deliver(const std::string& event);
};

// AppLovin's position codes: centred horizontally, at the bottom.
constexpr int kAppLovinCenter = -10000;
constexpr int kAppLovinBottom = -50000;

AdMobClient& adMob();
ChartboostClient& chartboost();
VideoAdsClient& videoAds();
AppLovinClient& appLovin();

// An event text as a log line shows it: non-printable bytes escaped, at most 200 characters.
std::string printableEvent(const std::string& text);

}  // namespace eng
