/*
 * Simulates four ad networks in memory on top of one engine service that owns the clients, the
 * record of shown ads and a queue of callbacks. A request reads the client's settings and queues
 * its outcome with a frame number. The service's end-of-frame hook later runs the outcomes that
 * have come due, and these change client state, call the owner's handlers or send event texts to a
 * listener object. Ads that cover the game raise a canvas when shown, and the queued callback that
 * ends the ad takes it down.
 */
#include "platform/ads.h"

#include <stdexcept>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui.h"

namespace eng {

namespace {
struct Pending {
  // Compared with the engine clock's frame counter, so delays count frames, not time.
  uint64_t dueFrame;
  std::function<void()> fire;
};

// Queued callbacks may hold a plain pointer to a client. That works because the clients and the
// queue are members of the same object, and the queue, declared last, is destroyed first.
class AdsService : public Service {
 public:
  AdMobClient admob;
  ChartboostClient chartboost;
  VideoAdsClient video;
  AppLovinClient lovin;
  ShownAds shown;
  std::vector<Pending> pending;
  // Due entries are moved to a local list before any of them runs. A callback may queue another
  // one through after(), which would invalidate an iterator into the pending list. Entries queued
  // that way wait for a later frame end, and callbacks due together run in the order they were
  // queued.
  void frameEnds() override {
    if (pending.empty()) return;
    uint64_t now = Engine::current().clock.frame;
    std::vector<Pending> due;
    for (auto it = pending.begin(); it != pending.end();)
      if (it->dueFrame <= now) {
        due.push_back(std::move(*it));
        it = pending.erase(it);
      } else {
        ++it;
      }
    // A callback that fails is the caller's fault: logged, and the other callbacks still run.
    for (auto& p : due) try {
        p.fire();
      } catch (const std::exception& e) {
        log::platformError(std::string("ads: a network callback failed: ") + e.what());
      }
  }
};
AdsService& svc() { return Engine::current().service<AdsService>(); }

void after(int frames, std::function<void()> fire) {
  // A delay below 1 counts as 1, so a callback never comes due on the frame that queued it: at
  // frame 100, a delay of 0 gives 101 and 30 gives 130. Raising it first also keeps a negative
  // number from wrapping to a huge unsigned one.
  uint64_t due = Engine::current().clock.frame + static_cast<uint64_t>(frames < 1 ? 1 : frames);
  svc().pending.push_back({due, std::move(fire)});
}

void showing(const std::string& what) {
  svc().shown.entries.push_back(what);
  log::platformInfo("ads: showing " + what);
}

// A full-screen ad covers the game until it ends, as a network's own view over the game does: a
// canvas of its own whose opaque panel stands for a screen, so no touch reaches the game under
// it and a script's press names it as what is in the way. It survives a scene load: an ad that
// is showing as the scene changes still covers the next one.
Handle<Object> coverScreen(const std::string& what) {
  Engine& e = Engine::current();
  Object& canvas = e.create("AdCanvas");
  UiRect& ref = canvas.add<UiRect>();
  ref.width = 1280;
  ref.height = 720;
  Object& panel = e.create("Ad: " + what, &canvas);
  UiRect& rect = panel.add<UiRect>();
  rect.fill = true;
  rect.screen = true;
  panel.add<Image>().color = {0, 0, 0, 1};
  Object& text = e.create("AdText", &panel);
  text.add<UiRect>().fill = true;
  Label& label = text.add<Label>();
  label.text = "Ad";
  label.maxSize = 48;
  e.keepAcrossLoads(canvas);
  return Handle<Object>(canvas);
}

// Off the screen at once, so the touch that follows the ad's end reaches the game.
void uncover(const Handle<Object>& cover) {
  // The handle is null for a video that failed, as no cover was raised, and then there is nothing
  // to do.
  if (Object* o = cover.get()) {
    o->setActive(false);
    Engine::current().destroy(*o);
  }
}

// Calling an empty std::function throws std::bad_function_call, so handlers the owner left unset
// are skipped here.
template <class F>
void fire(const F& f) {
  if (f) f();
}
}  // namespace

const char* showResultName(ShowResult r) {
  switch (r) {
    case ShowResult::Failed: return "failed";
    case ShowResult::Skipped: return "skipped";
    case ShowResult::Finished: return "finished";
  }
  return "?";
}

const char* adMobPositionName(AdMobPosition p) {
  // Indexed by the enum's value, so the names must stay in the order of AdMobPosition: Top is 0
  // and Center is 6.
  static const char* const names[] = {"Top", "Bottom", "TopLeft", "TopRight", "BottomLeft", "BottomRight", "Center"};
  return names[static_cast<int>(p)];
}

const char* adMobSizeName(AdMobSize s) {
  // Must stay in the order of AdMobSize, for the same reason as the position names.
  static const char* const names[] = {"Banner", "SmartBanner", "MediumRectangle", "IABBanner", "Leaderboard"};
  return names[static_cast<int>(s)];
}

const char* const kChartboostLocations[4] = {"MainMenuEnd", "MainMenuStart", "Static", "GameLoopEnd"};

ShownAds& shownAds() { return svc().shown; }
AdMobClient& adMob() { return svc().admob; }
ChartboostClient& chartboost() { return svc().chartboost; }
VideoAdsClient& videoAds() { return svc().video; }
AppLovinClient& appLovin() { return svc().lovin; }

// Callers run this before they change anything, so a failing call leaves the client as it was.
// Without `once` the error stays set and every further check throws it again.
void ClientFault::check() const {
  if (error.empty()) return;
  // Copied first, because a one-time error is cleared before the throw that carries its text.
  std::string text = error;
  if (once) {
    error.clear();
    once = false;
  }
  throw std::runtime_error(text);
}

// The backslash is escaped too, so a backslash in the result always starts an escape. The length
// limit is tested before each input byte, which keeps an escape from being cut in half.
std::string printableEvent(const std::string& text) {
  constexpr size_t kShown = 200;
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < text.size() && out.size() < kShown; ++i) {
    // Unsigned, so that bytes from 0x80 up do not turn negative and index outside the hex digits.
    // A newline, 0x0a, takes digits 0 and 10 and becomes \x0a.
    auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7f && c != '\\') {
      out += static_cast<char>(c);
    } else {
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  if (out.size() >= kShown && text.size() > kShown) out += "... (" + std::to_string(text.size()) + " bytes)";
  return "\"" + out + "\"";
}

// ------------------------------------------------------------------ AdMob

void AdMobClient::initialise(const std::string& id) {
  fault.check();
  initialised = true;
  appId = id;
  log::platformInfo("admob: initialised");
}

std::shared_ptr<AdMobInterstitial> AdMobClient::newInterstitial(const std::string& unitId) {
  fault.check();
  // Ads must be owned by a shared_ptr, since load() and show() call shared_from_this().
  return std::make_shared<AdMobInterstitial>(unitId);
}

std::shared_ptr<AdMobBanner> AdMobClient::newBanner(const std::string& unitId, std::optional<AdMobSize> size,
                                                    AdMobPosition position) {
  fault.check();
  auto ad = std::make_shared<AdMobBanner>(unitId, size, position);
  // Held weakly, so a banner its owner has dropped is not kept alive by the client.
  lastBanner = ad;
  return ad;
}

void AdMobInterstitial::load(const AdMobRequest& request) {
  AdMobClient& c = adMob();
  c.fault.check();
  ++c.interstitialLoads;
  c.testDevices = request.testDevices;
  // The outcome and its message are fixed at the request; changing the client's fill afterwards
  // affects later loads only.
  bool fills = c.interstitialFill;
  std::string message = c.noFillMessage;
  // The ad is kept alive by its pending load, as a dropped ad of the real client still loads.
  after(c.framesToLoad, [self = shared_from_this(), fills, message] {
    if (fills) {
      self->loaded_ = true;
      // Handlers are read when the load ends, so one set after load() was called still runs.
      fire(self->events.loaded);
    } else if (self->events.failedToLoad) {
      self->events.failedToLoad(message);
    }
  });
}

// An ad object shows once: nothing resets shown_, so another showing needs a new ad. The opened
// handler runs inside this call, while closed comes framesToClose frames later; with 30, an ad
// shown on frame 100 closes on frame 130.
void AdMobInterstitial::show() {
  AdMobClient& c = adMob();
  c.fault.check();
  if (!loaded_ || shown_) {
    log::platformInfo("admob: an interstitial that is not loaded cannot show");
    return;
  }
  shown_ = true;
  c.shownInterstitial = weak_from_this();
  ++c.interstitialsShown;
  showing("admob interstitial");
  fire(events.opened);
  // The capture's initialiser runs as the lambda is built, so the cover goes up now and only its
  // removal waits.
  after(c.framesToClose, [self = shared_from_this(), cover = coverScreen("admob interstitial")] {
    uncover(cover);
    // Set before the handler runs, so leaveApplication() already answers false inside it.
    self->closed_ = true;
    fire(self->events.closed);
  });
}

bool AdMobInterstitial::leaveApplication() {
  if (!shown_ || closed_) return false;
  log::platformInfo("admob: the player leaves the game through the interstitial");
  fire(events.leftApplication);
  return true;
}

void AdMobBanner::load(const AdMobRequest& request) {
  AdMobClient& c = adMob();
  c.fault.check();
  ++c.bannerLoads;
  c.testDevices = request.testDevices;
  // The missing size is tested first and wins over the fill setting. An empty text stands for
  // success.
  std::string failure = !size ? std::string("the banner has no size") : c.bannerFill ? "" : c.noFillMessage;
  after(c.framesToLoad, [self = shared_from_this(), failure] {
    // A banner destroyed while its load was pending reports neither success nor failure.
    if (self->destroyed_) return;
    if (failure.empty()) {
      self->loaded_ = true;
      // A banner has no show call; it counts as shown as soon as it loads. The size can be
      // dereferenced because a banner without one took a failure text above.
      showing(std::string("admob banner ") + adMobSizeName(*self->size) + " " + adMobPositionName(self->position));
      fire(self->events.loaded);
    } else if (self->events.failedToLoad) {
      self->events.failedToLoad(failure);
    }
  });
}

void AdMobBanner::hide() {
  adMob().fault.check();
  if (hidden_ || destroyed_) return;
  hidden_ = true;
  log::platformInfo("admob: banner hidden");
}

void AdMobBanner::destroy() {
  adMob().fault.check();
  if (destroyed_) return;
  destroyed_ = true;
  log::platformInfo("admob: banner destroyed");
}

// The result tells whether the banner was on screen, not whether a handler was set. No action
// changes the banner's own state.
bool AdMobBanner::act(AdMobUserAction action) {
  if (!visible()) return false;
  switch (action) {
    case AdMobUserAction::Opened:
      log::platformInfo("admob: the player opens the banner");
      fire(events.opened);
      break;
    case AdMobUserAction::Closed:
      log::platformInfo("admob: the player closes what the banner opened");
      fire(events.closed);
      break;
    case AdMobUserAction::LeftApplication:
      log::platformInfo("admob: the player leaves the game through the banner");
      fire(events.leftApplication);
      break;
  }
  return true;
}

// ------------------------------------------------------------------ Chartboost

bool ChartboostClient::hasInterstitial(const std::string& location) const {
  fault.check();
  return cached.count(location) > 0;
}

void ChartboostClient::cacheInterstitial(const std::string& location) {
  fault.check();
  // Recorded even when no fill follows, so the list holds requests, not cached ads.
  cacheRequests.push_back(location);
  if (!fill) return;
  after(framesToLoad, [this, location] {
    // Fill is tested again on arrival, so switching it off in between drops the ad. The cache is a
    // set: two requests for one location still leave one ad to show.
    if (fill) cached.insert(location);
  });
}

void ChartboostClient::showInterstitial(const std::string& location) {
  fault.check();
  // Erasing both tests for the ad and uses it up, so the location must be cached again before the
  // next showing.
  if (!cached.erase(location)) {
    log::platformInfo("chartboost: nothing cached at " + location + " to show");
    return;
  }
  showing("chartboost interstitial " + location);
}

// ------------------------------------------------------------------ VideoAds

void VideoAdsClient::initialise(const std::string& id, bool test) {
  fault.check();
  initialised = true;
  gameId = id;
  testMode = test;
  log::platformInfo("video ads: initialised");
}

bool VideoAdsClient::isReady(const std::string& placement) const {
  fault.check();
  // The empty name is the default placement. Of the named ones only "rewardedVideo" can be ready.
  if (placement.empty()) return interstitialReady;
  return placement == "rewardedVideo" && ready;
}

void VideoAdsClient::show(const std::string& placement, std::function<void(ShowResult)> onResult) {
  fault.check();
  // Recorded before readiness is known, so failed attempts are listed here too, unlike in the
  // shared record of shown ads.
  shown.push_back(placement);
  bool has = isReady(placement);
  // The result is settled now but reported after framesToFinish frames, even for a failure, so
  // onResult never runs inside this call. Showing leaves the ready flags as they are.
  ShowResult r = has ? nextResult : ShowResult::Failed;
  const std::string what = placement.empty() ? "video interstitial" : "video " + placement;
  if (has) showing(what);
  log::platformInfo("video ads: showing \"" + placement + "\", it will end " + showResultName(r));
  // A video that fails shows nothing, so it covers nothing.
  Handle<Object> cover = has ? coverScreen(what) : nullptr;
  after(framesToFinish, [onResult, r, cover] {
    uncover(cover);
    if (onResult) onResult(r);
  });
}

// ------------------------------------------------------------------ AppLovin

void AppLovinClient::initialise(const std::string& key) {
  fault.check();
  sdkKey = key;
  initialised = true;
  log::platformInfo("applovin: initialised");
}

bool AppLovinClient::hasRewarded() const {
  fault.check();
  return rewardedReady;
}

bool AppLovinClient::hasInterstitial() const {
  fault.check();
  return interstitialReady;
}

void AppLovinClient::showRewarded() {
  fault.check();
  ++rewardedShown;
  showing("applovin rewarded");
  rewardedReady = false;
  // The whole sequence is fixed now and delivered in one go when the video ends. By default that
  // is VIDEOBEGAN, REWARDAPPROVEDINFO|10|coins, VIDEOSTOPPED; a skipped video sends only the first
  // and last.
  std::vector<std::string> events{"VIDEOBEGAN"};
  if (!rewardedSkipped) events.insert(events.end(), rewardEvents.begin(), rewardEvents.end());
  events.push_back("VIDEOSTOPPED");
  after(framesToFinish, [this, events, cover = coverScreen("applovin rewarded")] {
    uncover(cover);
    for (const auto& e : events) deliver(e);
  });
}

void AppLovinClient::loadRewarded() {
  fault.check();
  ++rewardedLoads;
  // Fill at the time of the call decides whether a load is queued. If it is off again on arrival,
  // the load brings nothing but leaves an earlier ready ad in place. Success sends no event, so
  // callers learn of it through hasRewarded().
  if (rewardedFill)
    after(framesToLoad, [this] { rewardedReady = rewardedFill || rewardedReady; });
  else if (reportLoadFailures)
    after(framesToLoad, [this] { deliver("LOADFAILED"); });
}

void AppLovinClient::showInterstitial() {
  fault.check();
  if (!interstitialReady) {
    log::platformInfo("applovin: no interstitial is preloaded to show");
    return;
  }
  ++interstitialsShown;
  // Cleared before the event below, so a listener that asks again from inside it finds no ad
  // ready.
  interstitialReady = false;
  showing("applovin interstitial");
  // Reaches the listener inside this call, before the cover goes up; HIDDENINTER follows once the
  // cover is gone.
  deliver("DISPLAYEDINTER");
  after(framesToFinish, [this, cover = coverScreen("applovin interstitial")] {
    uncover(cover);
    deliver("HIDDENINTER");
  });
}

void AppLovinClient::preloadInterstitial() {
  fault.check();
  ++interstitialPreloads;
  if (interstitialFill)
    after(framesToLoad, [this] {
      // As for rewarded videos, an ad that was already ready survives a fill switched off
      // meanwhile, and LOADEDINTER is then sent for it.
      interstitialReady = interstitialFill || interstitialReady;
      if (interstitialReady) deliver("LOADEDINTER");
    });
}

void AppLovinClient::showBanner(int x, int y) {
  fault.check();
  bannerShown = true;
  bannerX = x;
  bannerY = y;
  showing("applovin banner " + std::to_string(x) + " " + std::to_string(y));
}

void AppLovinClient::hideBanner() {
  fault.check();
  if (!bannerShown) return;
  bannerShown = false;
  log::platformInfo("applovin: banner hidden");
}

// The event is logged even when no listener is set. The listener is looked up by name on each
// delivery, so an object created later under that name receives the events that follow.
void AppLovinClient::deliver(const std::string& event) {
  log::platformInfo("applovin: event " + printableEvent(event));
  if (listener.empty()) return;
  Object* o = Engine::current().find(listener);
  if (!o) {
    log::platformError("applovin: no listener object \"" + listener + "\"");
    return;
  }
  // Each behaviour on the object that has the operation gets the event, not just the first; other
  // components are passed over.
  for (auto& c : o->components())
    if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->hasOp("onAppLovinEventReceived"))
      Engine::current().guarded(*b, "onAppLovinEventReceived", [&] { b->call("onAppLovinEventReceived", event); });
}

}  // namespace eng
