// HTTP transfers in the browser: its own fetch, started at once and collected once a frame,
// so no frame waits. The page cannot cap redirects (the browser follows them itself and only
// ever to http or https) or read the status of a refused cross-origin answer; everything else
// keeps the limits of the machine's libcurl transfers: time-outs and the size cap, which stops
// the reading once it is passed.
#include <emscripten.h>

#include <string>

#include "platform/live_transfers.h"

// The fetches in flight, by id, and those that ended, in the order they ended.
EM_JS(void, wp_fetch_start,
      (double id, const char* url, double maxBytes, double connectMs, double totalMs), {
        const key = id;
        const address = UTF8ToString(url);
        const state = Module.wpFetches || (Module.wpFetches = {ended : []});
        const abort = new AbortController();
        let connected = false;
        const connectTimer = setTimeout(function() {
          if (!connected) abort.abort("connect");
        }, connectMs);
        const totalTimer = setTimeout(function() { abort.abort("total"); }, totalMs);
        const end = function(kind, status, body, error) {
          clearTimeout(connectTimer);
          clearTimeout(totalTimer);
          state.ended.push({id : key, kind : kind, status : status, body : body, error : error});
        };
        fetch(address, {signal : abort.signal, cache : "no-store", credentials : "omit", redirect : "follow"})
            .then(async function(response) {
              connected = true;
              const reader = response.body ? response.body.getReader() : null;
              const parts = [];
              let size = 0;
              while (reader) {
                const step = await reader.read();
                if (step.done) break;
                size += step.value.length;
                if (size > maxBytes) {
                  abort.abort("size");
                  end(1, response.status, null, "");
                  return;
                }
                parts.push(step.value);
              }
              const body = new Uint8Array(size);
              let at = 0;
              for (const p of parts) {
                body.set(p, at);
                at += p.length;
              }
              end(0, response.status, body, "");
            })
            .catch(function(e) {
              const why = abort.signal.aborted ? (abort.signal.reason === "connect" ? "Connection timed out"
                                                  : abort.signal.reason === "total" ? "Timeout was reached"
                                                                                   : String(abort.signal.reason))
                                               : "the browser's fetch failed (" + (e && e.message ? e.message : e) + ")";
              end(3, 0, null, why);
            });
      });

// The next fetch that ended: its id, or -1 when none did. Its answer is read with the calls
// below, then let go with wp_fetch_drop.
EM_JS(double, wp_fetch_next, (), {
  const state = Module.wpFetches;
  return state && state.ended.length ? state.ended[0].id : -1;
});
EM_JS(int, wp_fetch_kind, (), { return Module.wpFetches.ended[0].kind; });
EM_JS(int, wp_fetch_status, (), { return Module.wpFetches.ended[0].status; });
EM_JS(int, wp_fetch_size, (), {
  const e = Module.wpFetches.ended[0];
  return e.body ? e.body.length : lengthBytesUTF8(e.error);
});
EM_JS(void, wp_fetch_copy, (char* to), {
  const e = Module.wpFetches.ended[0];
  if (e.body)
    HEAPU8.set(e.body, to);
  else
    stringToUTF8(e.error, to, lengthBytesUTF8(e.error) + 1);
});
EM_JS(void, wp_fetch_drop, (), { Module.wpFetches.ended.shift(); });
EM_JS(void, wp_fetch_forget, (double id), {
  const state = Module.wpFetches;
  if (state) state.ended = state.ended.filter(function(e) { return e.id !== id; });
});

namespace eng::live {

namespace {

class BrowserTransfers final : public Transfers {
 public:
  ~BrowserTransfers() override {
    // Answers still to come are dropped when they come.
    for (uint64_t id : running_) wp_fetch_forget(static_cast<double>(id));
  }
  bool start(uint64_t id, const Request& r) override {
    wp_fetch_start(static_cast<double>(id), r.url.c_str(), static_cast<double>(r.maxBytes),
                   static_cast<double>(r.connectTimeoutMs), static_cast<double>(r.totalTimeoutMs));
    running_.push_back(id);
    return true;
  }
  std::vector<std::pair<uint64_t, Result>> advance() override {
    std::vector<std::pair<uint64_t, Result>> ended;
    for (double next = wp_fetch_next(); next >= 0; next = wp_fetch_next()) {
      const auto id = static_cast<uint64_t>(next);
      Result r;
      r.kind = static_cast<Result::Kind>(wp_fetch_kind());
      r.status = wp_fetch_status();
      std::string bytes(static_cast<size_t>(wp_fetch_size()) + 1, '\0');
      wp_fetch_copy(bytes.data());
      bytes.pop_back();
      (r.kind == Result::Kind::Ok ? r.body : r.error) = std::move(bytes);
      wp_fetch_drop();
      std::erase(running_, id);
      ended.emplace_back(id, std::move(r));
    }
    return ended;
  }
  // The page cannot wait: its fetches move on only between frames, when the browser runs them.
  void wait(int) override {}

 private:
  std::vector<uint64_t> running_;
};

}  // namespace

std::unique_ptr<Transfers> openTransfers(std::string&) { return std::make_unique<BrowserTransfers>(); }

}  // namespace eng::live
