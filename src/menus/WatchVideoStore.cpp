#include "menus/WatchVideoStore.h"

#include <climits>
#include <string>

#include "engine/engine.h"
#include "engine/inspect.h"
#include "engine/log.h"
#include "platform/net.h"
#include "platform/platform.h"
#include "engine/store.h"
#include "progress/Data_Kestrix.h"
#include "progress/coins.h"
#include "progress/keys.h"
#include "progress/rewarded_video.h"

namespace {

constexpr int kSlots = 4;

std::string countKey(int slot) { return keys::watchVideoCount(slot); }

}  // namespace

WatchVideoStore::WatchVideoStore() {
  op("BtnClick", &WatchVideoStore::BtnClick);
  op("ShowRewardedAd", &WatchVideoStore::ShowRewardedAd);
  op("WatchStatus", &WatchVideoStore::WatchStatus);
}

// A label the scene did not provide is an error line, not a crash; the other labels still fill.
bool WatchVideoStore::slotLabel(const std::vector<eng::Handle<eng::Label>>& labels, int index, eng::Label*& out) {
  out = index >= 0 && static_cast<size_t>(index) < labels.size() ? labels[static_cast<size_t>(index)].get() : nullptr;
  if (!out) eng::log::error("WatchVideoStore: slot " + std::to_string(index + 1) + " has no label");
  return out != nullptr;
}

void WatchVideoStore::whenStarted() {
  eng::Store& store = eng::store();
  if (eng::Label* m = money.get()) m->text = std::to_string(coins::balance());
  nextvideoNo = 1;
  for (int n = 1; n <= kSlots; ++n, ++nextvideoNo) {
    eng::Label* label;
    if (slotLabel(watchvideoCount, n - 1, label)) label->text = std::to_string(store.getInt(countKey(nextvideoNo), 0));
    if (static_cast<size_t>(n - 1) >= numberOfvideo.size()) {
      eng::log::error("WatchVideoStore: slot " + std::to_string(n) + " has no target");
      continue;
    }
    if (slotLabel(TotalWatchVideoText, n - 1, label))
      label->text = " / " + std::to_string(numberOfvideo[static_cast<size_t>(n - 1)]);
  }
  for (size_t i = 0; i < reward.size(); ++i) {
    eng::Label* label;
    if (slotLabel(rewardText, static_cast<int>(i), label)) label->text = std::to_string(reward[i]);
  }
}

void WatchVideoStore::BtnClick(int videoNo) {
  if (videoNo < 1 || videoNo > kSlots) return;
  if (eng::network().reachability() == eng::Reachability::NotReachable) {
    if (eng::Object* panel = erroPanel.get()) panel->setActive(true);
    return;
  }
  CurrentVideoNo = videoNo;
}

void WatchVideoStore::ShowRewardedAd(int no) {
  // Offline the slot's button answers with the error panel alone (BtnClick, bound beside this):
  // a player without a network expects no video, and no reward from one.
  if (eng::network().reachability() == eng::Reachability::NotReachable) return;
  CurrentVideoNo = no;
  Data_Kestrix::VideoType = video_type::kStoreSlot;
  rewarded::show(*this, "The store's rewarded video ended after its store was gone; result dropped");
}

void WatchVideoStore::HandleShowResult(eng::ShowResult result) { rewarded::logResult(result); }

void WatchVideoStore::WatchStatus() {
  const int n = CurrentVideoNo;
  if (n < 1 || static_cast<size_t>(n) > numberOfvideo.size() || static_cast<size_t>(n) > reward.size()) {
    eng::log::error("WatchVideoStore: no slot " + std::to_string(n) + " to credit the video to");
    return;
  }
  eng::Store& store = eng::store();
  // The count, and on a payout the coins and the count set back, are one commit: a crash must
  // not pay an offer twice or count a video without its reward.
  eng::Store::Batch credit(store);
  const std::string key = countKey(n);
  const int count = store.getInt(key, 0);
  // The largest count is past every target, so it pays and starts again below.
  store.setInt(key, count == INT_MAX ? count : count + 1);
  // At or past the target, not only at it: a count stored above it (a lowered target, a store
  // written by something else) would otherwise never pay again, however many videos followed.
  if (store.getInt(key, 0) >= numberOfvideo[static_cast<size_t>(n - 1)]) {
    coins::credit(reward[static_cast<size_t>(n - 1)]);
    store.setInt(key, 0);
  }
  eng::Label* label;
  if (slotLabel(watchvideoCount, n - 1, label)) label->text = std::to_string(store.getInt(key, 0));
  if (eng::Label* m = money.get()) m->text = std::to_string(coins::balance());
}

void WatchVideoStore::inspect(eng::Inspector& in) const {
  in.field("CurrentVideoNo", CurrentVideoNo);
  in.field("nextvideoNo", nextvideoNo);
  in.field("erroPanel", erroPanel);
}
