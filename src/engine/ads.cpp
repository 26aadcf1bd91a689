/*
 * Plays simulated ad videos for two network clients and reports how they end. A show call notes
 * the ad and queues a callback stamped with a due frame; at the end of a frame AdsService takes
 * out the callbacks that are due and runs them. Both clients live in that service beside the
 * queue, so a queued callback can hold a pointer to its client.
 */
#include "engine/ads.h"

#include "engine/engine.h"
#include "engine/log.h"

namespace eng {

namespace {
struct Pending {
  uint64_t dueFrame;
  std::function<void()> fire;
};

class AdsService : public Service {
 public:
  VideoAdsClient video;
  AppLovinClient lovin;
  std::vector<Pending> pending;
  void frameEnds() override {
    if (pending.empty()) return;
    uint64_t now = Engine::current().clock.frame;
    // Due entries leave the queue before the first of them runs: a callback may show another ad,
    // and that push to pending would invalidate an iterator into it.
    std::vector<Pending> due;
    for (auto it = pending.begin(); it != pending.end();)
      if (it->dueFrame <= now) {
        due.push_back(std::move(*it));
        it = pending.erase(it);
      } else {
        ++it;
      }
    for (auto& p : due) p.fire();
  }
};
AdsService& svc() { return Engine::current().service<AdsService>(); }
// At least one frame ahead: at frame 100, a count of 30 gives 130, while 0 or less gives 101.
uint64_t later(int frames) { return Engine::current().clock.frame + static_cast<uint64_t>(frames < 1 ? 1 : frames); }
}  // namespace

const char* showResultName(ShowResult r) {
  switch (r) {
    case ShowResult::Failed: return "failed";
    case ShowResult::Skipped: return "skipped";
    case ShowResult::Finished: return "finished";
  }
  return "?";
}

VideoAdsClient& videoAds() { return svc().video; }
AppLovinClient& appLovin() { return svc().lovin; }

void VideoAdsClient::initialise(const std::string& id, bool test) {
  initialised = true;
  gameId = id;
  testMode = test;
  log::platformInfo("video ads: initialised");
}

bool VideoAdsClient::isReady(const std::string&) const { return ready; }

void VideoAdsClient::show(const std::string& placement, std::function<void(ShowResult)> onResult) {
  shown.push_back(placement);
  // Settled now, so changing ready or nextResult while the video runs does not alter its outcome.
  ShowResult r = ready ? nextResult : ShowResult::Failed;
  log::platformInfo("video ads: showing \"" + placement + "\", it will end " + showResultName(r));
  if (!onResult) return;
  svc().pending.push_back({later(framesToFinish), [onResult, r] { onResult(r); }});
}

void AppLovinClient::initialise(const std::string& key) {
  sdkKey = key;
  initialised = true;
  log::platformInfo("applovin: initialised");
}

void AppLovinClient::showRewarded() {
  ++rewardedShown;
  log::platformInfo("applovin: showing a rewarded video");
  rewardedReady = false;
  std::vector<std::string> events{"VIDEOBEGAN"};
  events.insert(events.end(), rewardEvents.begin(), rewardEvents.end());
  events.push_back("VIDEOSTOPPED");
  // The events arrive together on the due frame, from a copy, so later edits to rewardEvents miss
  // this video.
  svc().pending.push_back({later(framesToFinish), [this, events] {
                             for (const auto& e : events) deliver(e);
                           }});
}

void AppLovinClient::loadRewarded() { ++rewardedLoads; }

void AppLovinClient::showInterstitial() {
  ++interstitialsShown;
  interstitialReady = false;
  log::platformInfo("applovin: showing an interstitial");
  // Delivered inside this call: the listener runs before it returns and already finds
  // hasInterstitial() false.
  deliver("DISPLAYEDINTER");
  svc().pending.push_back({later(framesToFinish), [this] { deliver("HIDDENINTER"); }});
}

void AppLovinClient::preloadInterstitial() { ++interstitialPreloads; }

void AppLovinClient::deliver(const std::string& event) {
  log::platformInfo("applovin: event " + event);
  if (listener.empty()) return;
  Object* o = Engine::current().find(listener);
  if (!o) {
    log::platformError("applovin: no listener object \"" + listener + "\"");
    return;
  }
  for (auto& c : o->components())
    if (auto* b = dynamic_cast<Behaviour*>(c.get()))
      if (b->hasOp("onAppLovinEventReceived")) b->call("onAppLovinEventReceived", event);
}

}  // namespace eng
