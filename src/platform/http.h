#pragma once
// HTTP fetches that never block a frame. A fetch is started at once and answered on a later
// frame; the caller looks at its answer once done() holds (a sequence waits frame by frame).
//
// Live (--net live): libcurl's multi interface, polled once at the start of every frame; libcurl
// sits in a module of its own that the first live client opens (platform/live_transfers.h).
// Offline (the default): a stand-in answers each address with what a script or test fed it,
// on the frame after the fetch; an address nobody fed fails.
//
// Limits hold in both modes: only http and https addresses, at most 5 redirects and only to
// http or https, connect and total time-outs, and a cap on the answer's size; a fetch past any
// of them fails with a text that says which.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace eng {

struct HttpAnswer {
  bool done = false;
  bool ok = false;
  std::string error;  // when done and not ok
  std::string body;   // when ok
};

struct HttpLimits {
  long connectTimeoutMs = 10'000;
  long totalTimeoutMs = 30'000;
  int maxRedirects = 5;
};

class Http {
 public:
  virtual ~Http() = default;
  // Starts fetching `url`; an answer longer than `maxBytes` is an error.
  virtual std::shared_ptr<const HttpAnswer> get(const std::string& url, size_t maxBytes) = 0;
  // Fetches that have not been answered yet.
  virtual size_t inFlight() const = 0;
  // Waits at most `ms` of wall-clock time for a live fetch to make progress (tests and the
  // program's `http wait`, between frames); returns at once offline or with nothing in flight.
  virtual void waitForActivity(int ms) = 0;

  // The stand-in's answers, by exact address (offline only).
  void feedBody(const std::string& url, std::string body);
  void feedError(const std::string& url, std::string text);
  void forget(const std::string& url);

  HttpLimits limits;
  std::vector<std::string> asked;  // every address fetched, in order

 protected:
  struct Fed {
    std::string url;
    bool ok;
    std::string bytes;  // the body, or the error text
  };
  const Fed* fed(const std::string& url) const;
  std::vector<Fed> fed_;
};

// The current engine's HTTP client, made on first use in the mode eng::netMode() names.
Http& http();

// The address's scheme is http or https (any letter case).
bool isWebAddress(const std::string& url);

}  // namespace eng
