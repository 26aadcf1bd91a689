/*
 * Runs a ping as a sequence that looks once a frame for a reply or the time-out, then turns the
 * outcome into one yes or no for the caller's action.
 */
#include "ads/CheckInternetConnectivity_Kestrix.h"

#include "engine/class_wide.h"
#include "engine/inspect.h"
#include "platform/net_settings.h"
#include "engine/time.h"

eng::Handle<CheckInternetConnectivity_Kestrix> CheckInternetConnectivity_Kestrix::_instance;
const eng::ClassWide classWideFields{CheckInternetConnectivity_Kestrix::_instance};

namespace {
constexpr int kFastReplyMs = 119;
}

void CheckInternetConnectivity_Kestrix::whenCreated() {
  // The first living probe keeps the place; later ones leave it alone.
  if (!_instance) _instance = this;
}

void CheckInternetConnectivity_Kestrix::CheckInternetConnection(Action action) {
  if (busy) return;
  busy = true;
  startSequence(StartPing(eng::netSettings().probeAddress, std::move(action)));
}

void CheckInternetConnectivity_Kestrix::CheckPing(const std::string& ip, Action action) {
  startSequence(StartPing(ip, std::move(action)));
}

// Both parameters are taken by value because the sequence outlives the call that started it;
// references could dangle after the first wait.
eng::Sequence CheckInternetConnectivity_Kestrix::StartPing(std::string ip, Action action) {
  std::shared_ptr<eng::Ping> ping = eng::network().ping(ip);
  while (!ping->isDone() && tempTime < timeOut) {
    tempTime += eng::deltaTime();
    co_await eng::endOfFrame();
  }
  PingFinished(ping, action);
}

void CheckInternetConnectivity_Kestrix::PingFinished(std::shared_ptr<eng::Ping> p, const Action& action) {
  // The busy mark and the waited time are cleared before the action runs, so the action may start
  // a new probe. A reply of 119 ms passes, 120 does not.
  busy = false;
  float limit = timeOut;
  float waited = tempTime;
  tempTime = 0;
  // A failed reply reports no time at all (-1): it is never a fast one.
  bool verdict = waited < limit && p->time() >= 0 && p->time() <= kFastReplyMs;
  if (action) action(verdict, p);
}

void CheckInternetConnectivity_Kestrix::inspect(eng::Inspector& in) const {
  in.field("timeOut", timeOut);
  in.field("tempTime", tempTime);
  in.field("busy", busy);
}
