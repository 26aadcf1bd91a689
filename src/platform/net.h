#pragma once
// The device's network: whether an interface is up (reachability), and pings with their reply
// times. Offline (the default) a script decides both; live, reachability comes from the
// machine's routes and a ping is a real ICMP echo on a non-blocking socket, polled when asked,
// so no frame ever waits for the network.
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng {

enum class Reachability { NotReachable, ViaCarrier, ViaLocalArea };

const char* reachabilityName(Reachability r);

// One echo request. Not done until the reply came or the ping gave up; a ping that cannot be
// sent or is refused on the way ends done with a failed reply.
class Ping {
 public:
  explicit Ping(std::string address) : address_(std::move(address)) {}
  virtual ~Ping() = default;
  const std::string& address() const { return address_; }
  // Looks for the reply now (never waits) and says whether the ping has ended.
  virtual bool isDone() = 0;
  // From sending to the answer, in whole milliseconds; -1 until done, and for a failed reply.
  int time() const { return time_; }
  bool failed() const { return failed_; }

 protected:
  void finish(int ms) { done_ = true, time_ = ms; }
  void fail() { done_ = true, failed_ = true, time_ = -1; }
  bool done_ = false;

 private:
  std::string address_;
  int time_ = -1;
  bool failed_ = false;
};

class Network {
 public:
  virtual ~Network() = default;
  virtual Reachability reachability() = 0;
  virtual std::shared_ptr<Ping> ping(const std::string& address) = 0;
};

// The offline network: what the device reports is set by scripts and tests. A ping answers
// `replyMs` of unscaled game time after it was sent (the platform's clock runs on while the
// game is paused), never with `replyMs` unset (a time-out), or at once with a failed reply.
struct ScriptedNetwork final : Network {
  Reachability reach = Reachability::ViaLocalArea;
  std::optional<int> replyMs = 80;
  bool refuse = false;
  std::vector<std::string> pinged;  // addresses, in order

  Reachability reachability() override { return reach; }
  std::shared_ptr<Ping> ping(const std::string& address) override;
};

// The live network: the machine's (live_network.cpp), or the browser's in the web build.
std::unique_ptr<Network> makeLiveNetwork();

// The network of this run: scripted offline, the machine's own with --net live.
Network& network();
// The scripted network, or null in live mode.
ScriptedNetwork* scriptedNetwork();

// Whether this process may open ICMP sockets: raw (needs the raw-network capability) or
// datagram (allowed by the system's ping group range).
struct IcmpPermission {
  bool raw = false;
  bool datagram = false;
};
IcmpPermission icmpPermission();

}  // namespace eng
