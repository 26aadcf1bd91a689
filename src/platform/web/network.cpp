// The live network in the browser. A page can send no ICMP echo, so the ping is the nearest
// thing it may do: a small request to the page's own server, timed from sending to the answer
// (any answer: a reply means the way there works). Reachability is the browser's own online
// state. The probe's address is not used; a line says so once.
#include <emscripten.h>

#include <string>

#include "engine/log.h"
#include "platform/net.h"

EM_JS(int, wp_online, (), { return (typeof navigator === "undefined" || navigator.onLine) ? 1 : 0; });

// Starts a timed request; its outcome is read with wp_ping_result: -2 while it runs, -1 when it
// failed, else the milliseconds it took.
EM_JS(int, wp_ping_start, (), {
  const pings = Module.wpPings || (Module.wpPings = {next : 1, results : {}});
  const id = pings.next++;
  pings.results[id] = -2;
  const sent = performance.now();
  const abort = new AbortController();
  const timer = setTimeout(function() { abort.abort(); }, 10000);
  fetch(new URL("ping", location.href).href + "?n=" + id,
        {method : "HEAD", cache : "no-store", credentials : "omit", signal : abort.signal})
      .then(function() { pings.results[id] = Math.max(0, Math.round(performance.now() - sent)); })
      .catch(function() { pings.results[id] = -1; })
      .finally(function() { clearTimeout(timer); });
  return id;
});
EM_JS(int, wp_ping_result, (int id), {
  const r = Module.wpPings.results[id];
  if (r !== -2) delete Module.wpPings.results[id];
  return r === undefined ? -1 : r;
});

namespace eng {

namespace {

class PagePing final : public Ping {
 public:
  explicit PagePing(const std::string& address) : Ping(address), id_(wp_ping_start()) {}
  bool isDone() override {
    if (done_) return true;
    const int r = wp_ping_result(id_);
    if (r == -2) return false;
    if (r < 0) {
      log::platformError("ping " + address() + ": the page's own server did not answer");
      fail();
    } else {
      log::platformInfo("ping " + address() + ": the page's own server answered in " + std::to_string(r) + " ms");
      finish(r);
    }
    return true;
  }

 private:
  int id_;
};

class BrowserNetwork final : public Network {
 public:
  Reachability reachability() override {
    return wp_online() ? Reachability::ViaLocalArea : Reachability::NotReachable;
  }
  std::shared_ptr<Ping> ping(const std::string& address) override {
    if (!told_) {
      log::platformInfo("ping: a browser cannot ping " + address +
                        "; the page's own server is asked instead, and the browser's online state is the reachability");
      told_ = true;
    }
    return std::make_shared<PagePing>(address);
  }

 private:
  bool told_ = false;
};

}  // namespace

std::unique_ptr<Network> makeLiveNetwork() { return std::make_unique<BrowserNetwork>(); }

IcmpPermission icmpPermission() { return {}; }

}  // namespace eng
