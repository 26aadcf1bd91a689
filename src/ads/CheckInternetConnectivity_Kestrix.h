#pragma once
// The connectivity probe: pings an address and counts the internet as usable only when the
// reply comes fast (119 ms at most) and before the time-out. One probe at a time through
// CheckInternetConnection; callers reach it through `_instance`.
#include <functional>
#include <memory>
#include <string>

#include "engine/behaviour.h"
#include "engine/handle.h"
#include "platform/net.h"

class CheckInternetConnectivity_Kestrix : public eng::Behaviour {
 public:
  using Action = std::function<void(bool reachable, std::shared_ptr<eng::Ping> ping)>;

  // Reads as empty once that probe's object is gone, so the next scene's probe takes over.
  static eng::Handle<CheckInternetConnectivity_Kestrix> _instance;

  float timeOut = 1.0f;  // seconds of scaled game time
  float tempTime = 0;    // waited so far, shared by every probe of this object
  bool busy = false;

  void whenCreated() override;

  // Dropped without an answer while busy; else probes the configured address (by default
  // "8.8.8.8", a setting of the run).
  void CheckInternetConnection(Action action);
  void CheckPing(const std::string& ip, Action action);
  eng::Sequence StartPing(std::string ip, Action action);
  void PingFinished(std::shared_ptr<eng::Ping> p, const Action& action);

  void inspect(eng::Inspector& in) const override;
};
