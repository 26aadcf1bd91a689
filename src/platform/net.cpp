/*
 * Picks the run's network and hands it out. NetworkService reads netMode() when it is made and
 * fills just one of its two pointers, so a later change of mode does not alter it; network()
 * returns the filled one. A scripted ping copies the script's reply time and refusal when sent,
 * then compares them with unscaled game time whenever it is polled.
 */
#include "platform/net.h"

#include <arpa/inet.h>

#include "engine/engine.h"
#include "engine/log.h"
#include "platform/net_mode.h"
#include "platform/net_settings.h"
#include "engine/time.h"

namespace eng {

NetSettings& netSettings() {
  static NetSettings s;
  return s;
}

bool isIpv4Address(const std::string& text) {
  in_addr a{};
  return ::inet_pton(AF_INET, text.c_str(), &a) == 1;
}

const char* reachabilityName(Reachability r) {
  switch (r) {
    case Reachability::NotReachable: return "none";
    case Reachability::ViaCarrier: return "carrier";
    case Reachability::ViaLocalArea: return "wifi";
  }
  return "?";
}

namespace {

// ------------------------------------------------------------------ offline

class ScriptedPing final : public Ping {
 public:
  ScriptedPing(std::string address, std::optional<int> replyMs, bool refuse)
      : Ping(std::move(address)), replyMs_(replyMs), sentAt_(unscaledTime()) {
    if (refuse) fail();
  }
  bool isDone() override {
    // With a reply of 80 ms, a ping sent at 2.0 s ends at the first poll from 2.08 s on; kTimeEps
    // absorbs rounding just below that. It reports the scripted 80, not the time elapsed.
    if (!done_ && replyMs_ && (unscaledTime() - sentAt_) * 1000.0 + kTimeEps >= *replyMs_) finish(*replyMs_);
    return done_;
  }

 private:
  std::optional<int> replyMs_;
  double sentAt_;
};

class NetworkService : public Service {
 public:
  NetworkService() {
    if (netMode() == NetMode::Live)
      live = makeLiveNetwork();
    else
      scripted = std::make_unique<ScriptedNetwork>();
  }
  std::unique_ptr<ScriptedNetwork> scripted;
  std::unique_ptr<Network> live;
};
NetworkService& svc() { return Engine::current().service<NetworkService>(); }

}  // namespace

std::shared_ptr<Ping> ScriptedNetwork::ping(const std::string& address) {
  pinged.push_back(address);
  log::platformInfo("ping " + address + ": " +
                    (refuse    ? std::string("refused")
                     : replyMs ? "replies in " + std::to_string(*replyMs) + " ms"
                               : std::string("no reply")));
  return std::make_shared<ScriptedPing>(address, replyMs, refuse);
}

Network& network() {
  NetworkService& s = svc();
  if (s.live) return *s.live;
  return *s.scripted;
}

// Null in live mode, so callers must check before scripting anything.
ScriptedNetwork* scriptedNetwork() { return svc().scripted.get(); }


}  // namespace eng
