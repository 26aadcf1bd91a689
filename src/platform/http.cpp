/*
 * Fetches web addresses without blocking a frame. get() returns a shared answer that the client
 * fills in later; callers hold it and watch `done`. HttpService chooses the live or offline client
 * when it is made and polls it as each frame begins: refused addresses are settled first, then
 * advance() ends whatever the chosen client has finished. Each ending goes through settle(), which
 * fills the answer and logs it.
 */
#include "platform/http.h"

#include <algorithm>
#include <cctype>

#include "engine/engine.h"
#include "platform/live_transfers.h"
#include "engine/log.h"
#include "platform/net_mode.h"

namespace eng {

void Http::feedBody(const std::string& url, std::string body) {
  // Removing the old entry first keeps at most one per address, so the latest feed wins although
  // fed() returns the first match.
  forget(url);
  fed_.push_back({url, true, std::move(body)});
}

void Http::feedError(const std::string& url, std::string text) {
  forget(url);
  fed_.push_back({url, false, std::move(text)});
}

void Http::forget(const std::string& url) {
  std::erase_if(fed_, [&](const Fed& f) { return f.url == url; });
}

// The pointer leads into fed_, so it holds only until the next feed or forget; null means nothing
// was fed.
const Http::Fed* Http::fed(const std::string& url) const {
  for (const Fed& f : fed_)
    if (f.url == url) return &f;
  return nullptr;
}

bool isWebAddress(const std::string& url) {
  std::string head = url.substr(0, 8);
  std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
  return head.rfind("http://", 0) == 0 || head.rfind("https://", 0) == 0;
}

namespace {

std::string tooLarge(size_t maxBytes) { return "the answer is larger than " + std::to_string(maxBytes) + " bytes"; }

// `bytes` is the body when ok and the error text otherwise.
void settle(HttpAnswer& a, const std::string& url, bool ok, std::string bytes) {
  a.done = true;
  a.ok = ok;
  if (ok) {
    a.body = std::move(bytes);
    log::platformInfo("http: " + url + " answered " + std::to_string(a.body.size()) + " bytes");
  } else {
    a.error = std::move(bytes);
    log::platformInfo("http: " + url + " failed: " + a.error);
  }
}

class Client : public Http {
 public:
  std::shared_ptr<const HttpAnswer> get(const std::string& url, size_t maxBytes) override {
    asked.push_back(url);
    log::platformInfo("http: GET " + url);
    auto answer = std::make_shared<HttpAnswer>();
    // A refusal is queued, not settled here, so the caller learns of it at the next poll, as with
    // an ordinary fetch.
    if (!isWebAddress(url))
      refused_.push_back({answer, url, "only http and https addresses are fetched, not " + url});
    else
      start(url, maxBytes, answer);
    return answer;
  }
  size_t inFlight() const override { return refused_.size() + running(); }
  // Once a frame, before any behaviour runs.
  void poll() {
    for (auto& r : refused_) settle(*r.answer, r.url, false, std::move(r.error));
    refused_.clear();
    advance();
  }

 protected:
  virtual void start(const std::string& url, size_t maxBytes, std::shared_ptr<HttpAnswer> answer) = 0;
  virtual size_t running() const = 0;
  virtual void advance() = 0;

 private:
  struct Refused {
    std::shared_ptr<HttpAnswer> answer;
    std::string url, error;
  };
  std::vector<Refused> refused_;
};

// Answers from what was fed, one frame after the fetch, so every run repeats exactly.
class OfflineClient : public Client {
 public:
  void waitForActivity(int) override {}

 protected:
  void start(const std::string& url, size_t maxBytes, std::shared_ptr<HttpAnswer> answer) override {
    pending_.push_back({std::move(answer), url, maxBytes});
  }
  size_t running() const override { return pending_.size(); }
  void advance() override {
    // Taken out as a batch; the clear() then gives the moved-from vector a known empty state.
    auto due = std::move(pending_);
    pending_.clear();
    for (auto& p : due) {
      // Looked up when due, so an answer fed after get() but before the next poll still counts.
      // The size cap applies to bodies only, and a body of exactly maxBytes passes.
      const Fed* f = fed(p.url);
      if (!f)
        settle(*p.answer, p.url, false, "no answer was fed for " + p.url + " (offline)");
      else if (f->ok && f->bytes.size() > p.maxBytes)
        settle(*p.answer, p.url, false, tooLarge(p.maxBytes));
      else
        settle(*p.answer, p.url, f->ok, f->bytes);
    }
  }

 private:
  struct Pending {
    std::shared_ptr<HttpAnswer> answer;
    std::string url;
    size_t maxBytes;
  };
  std::vector<Pending> pending_;
};

class LiveClient : public Client {
 public:
  LiveClient() : transfers_(live::openTransfers(problem_)) {
    if (!transfers_) log::platformError("http: " + problem_ + "; every fetch fails");
  }
  // Transfers stop first; then the remaining answers are settled, so whoever still holds one sees
  // it done instead of waiting forever.
  ~LiveClient() override {
    transfers_.reset();
    for (auto& p : pending_) settle(*p.answer, p.url, false, "the fetch was abandoned");
  }
  LiveClient(const LiveClient&) = delete;
  LiveClient& operator=(const LiveClient&) = delete;

  void waitForActivity(int ms) override {
    if (transfers_ && !pending_.empty()) transfers_->wait(ms);
  }

 protected:
  void start(const std::string& url, size_t maxBytes, std::shared_ptr<HttpAnswer> answer) override {
    // Here and when a start fails, the answer is already done when get() returns.
    if (!transfers_) {
      settle(*answer, url, false, problem_);
      return;
    }
    live::Request r{url, maxBytes, limits.connectTimeoutMs, limits.totalTimeoutMs, limits.maxRedirects, "waterpark"};
    // The id ties a transfer to its pending entry. Ids start at 1 and are not reused, so a late
    // ending cannot match another fetch.
    uint64_t id = ++lastId_;
    if (!transfers_->start(id, r)) {
      settle(*answer, url, false, "libcurl could not start a fetch");
      return;
    }
    pending_.push_back({id, std::move(answer), url, maxBytes});
  }
  size_t running() const override { return pending_.size(); }
  void advance() override {
    if (!transfers_ || pending_.empty()) return;
    for (auto& ended : transfers_->advance()) {
      auto it = std::find_if(pending_.begin(), pending_.end(), [&](const Pending& p) { return p.id == ended.first; });
      if (it == pending_.end()) continue;
      // Moved out before the erase, which destroys the element.
      Pending p = std::move(*it);
      pending_.erase(it);
      finish(p, std::move(ended.second));
    }
  }

 private:
  struct Pending {
    uint64_t id;
    std::shared_ptr<HttpAnswer> answer;
    std::string url;
    size_t maxBytes;
  };

  // The HTTP status counts only once the transfer itself succeeded: 204 is a success, while 404
  // fails with "HTTP status 404" and its body is dropped.
  void finish(Pending& p, live::Result r) {
    using Kind = live::Result::Kind;
    if (r.kind == Kind::TooLarge)
      settle(*p.answer, p.url, false, tooLarge(p.maxBytes));
    else if (r.kind == Kind::TooManyRedirects)
      settle(*p.answer, p.url, false, "more than " + std::to_string(limits.maxRedirects) + " redirects");
    else if (r.kind != Kind::Ok)
      settle(*p.answer, p.url, false, std::move(r.error));
    else if (r.status < 200 || r.status > 299)
      settle(*p.answer, p.url, false, "HTTP status " + std::to_string(r.status));
    else
      settle(*p.answer, p.url, true, std::move(r.body));
  }

  // Must stay declared before transfers_: members are built in this order, and opening the
  // transfers uses this string.
  std::string problem_;
  std::unique_ptr<live::Transfers> transfers_;
  uint64_t lastId_ = 0;
  std::vector<Pending> pending_;
};

class HttpService : public Service {
 public:
  HttpService() {
    // The mode is read once, so changing it later does not swap the client of a running engine.
    if (netMode() == NetMode::Live)
      client = std::make_unique<LiveClient>();
    else
      client = std::make_unique<OfflineClient>();
  }
  void frameBegins() override { client->poll(); }
  std::unique_ptr<Client> client;
};

}  // namespace

Http& http() { return *Engine::current().service<HttpService>().client; }

}  // namespace eng
