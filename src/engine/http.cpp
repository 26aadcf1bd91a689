/*
 * Fetches web addresses without holding up the frame: get() hands back a shared answer straight
 * away, and a later poll() at the start of a frame fills it in through settle(). Two clients share
 * that path, one running transfers on libcurl's multi interface in live mode, the other replying
 * from answers fed in beforehand. Whoever asked watches the answer's `done` flag, which is set for
 * failures as well as successes.
 */
#include "engine/http.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/net_mode.h"

namespace eng {

// Forgetting first keeps at most one entry per address, so the latest feed wins, whether body or
// error.
void Http::feedBody(const std::string& url, std::string body) {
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

// The pointer goes into `fed_`, so it holds only until the next feed or forget.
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

// `bytes` is the body when `ok` is true and the error text otherwise.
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
  // The client keeps its own share of the answer, so the caller may drop the returned pointer
  // while the fetch is still under way.
  std::shared_ptr<const HttpAnswer> get(const std::string& url, size_t maxBytes) override {
    asked.push_back(url);
    log::platformInfo("http: GET " + url);
    auto answer = std::make_shared<HttpAnswer>();
    if (!isWebAddress(url))
      refused_.push_back({answer, url, "only http and https addresses are fetched, not " + url});
    else
      start(url, maxBytes, answer);
    return answer;
  }
  // Refused addresses count until the next poll() settles them, so a wait for zero in flight
  // covers them too.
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
    // The list is taken out whole before settling; the clear() is there because a moved-from
    // vector has no promised contents.
    auto due = std::move(pending_);
    pending_.clear();
    for (auto& p : due) {
      // Looked up at the poll and not at the fetch, so an answer fed between the two is still
      // used.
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
  LiveClient() {
    // A function static, so libcurl's global setup runs once per process and later clients reuse
    // its result.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (initialised) multi_ = curl_multi_init();
    if (!multi_) log::platformError("http: libcurl could not be set up; every fetch fails");
  }
  ~LiveClient() override {
    // Each easy handle has to leave the multi handle before it is cleaned up, and the multi handle
    // goes last. Settling the answers keeps anyone still holding one from waiting forever.
    for (auto& t : transfers_) {
      curl_multi_remove_handle(multi_, t->easy);
      curl_easy_cleanup(t->easy);
      settle(*t->answer, t->url, false, "the fetch was abandoned");
    }
    if (multi_) curl_multi_cleanup(multi_);
  }
  LiveClient(const LiveClient&) = delete;
  LiveClient& operator=(const LiveClient&) = delete;

  void waitForActivity(int ms) override {
    // Returns early when a socket has something to do, with `ms` as the longest wait; without
    // transfers it returns at once.
    if (multi_ && !transfers_.empty()) curl_multi_poll(multi_, nullptr, 0, ms, nullptr);
  }

 protected:
  void start(const std::string& url, size_t maxBytes, std::shared_ptr<HttpAnswer> answer) override {
    auto t = std::make_unique<Transfer>();
    t->answer = std::move(answer);
    t->url = url;
    t->maxBytes = maxBytes;
    t->easy = multi_ ? curl_easy_init() : nullptr;
    if (!t->easy) {
      settle(*t->answer, url, false, "libcurl could not start a fetch");
      return;
    }
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // isWebAddress() saw only the first address, so redirects are held to the same schemes here.
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(limits.maxRedirects));
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs);
    // This stops an answer whose announced length is too large; received() counts the bytes that
    // actually arrive.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes));
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_USERAGENT, "waterpark");
    // libcurl copies the URL but keeps this pointer and the ones below, so the Transfer must stay
    // at one address until its handle is cleaned up. Holding it by unique_ptr ensures that even
    // when `transfers_` grows.
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &LiveClient::received);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    if (curl_multi_add_handle(multi_, e) != CURLM_OK) {
      curl_easy_cleanup(e);
      settle(*t->answer, url, false, "libcurl could not start a fetch");
      return;
    }
    transfers_.push_back(std::move(t));
  }
  size_t running() const override { return transfers_.size(); }
  void advance() override {
    if (!multi_ || transfers_.empty()) return;
    int stillRunning = 0;
    // Moves every transfer as far as it can go without blocking; those that ended are then read
    // off as messages.
    curl_multi_perform(multi_, &stillRunning);
    int left = 0;
    while (CURLMsg* m = curl_multi_info_read(multi_, &left)) {
      if (m->msg != CURLMSG_DONE) continue;
      // finish() removes the handle, after which `m` is no longer valid, so both values are passed
      // out of it beforehand.
      finish(m->easy_handle, m->data.result);
    }
  }

 private:
  struct Transfer {
    CURL* easy = nullptr;
    std::shared_ptr<HttpAnswer> answer;
    std::string url;
    size_t maxBytes = 0;
    std::string body;
    bool tooBig = false;
    char errorText[CURL_ERROR_SIZE] = {};
  };

  static size_t received(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    // With a limit of 10 and 8 bytes held, a chunk of 3 would make 11 and is refused; a chunk of 2
    // fits exactly.
    if (t->body.size() + n > t->maxBytes) {
      t->tooBig = true;
      return 0;  // anything but n stops the transfer
    }
    t->body.append(data, n);
    return n;
  }

  void finish(CURL* easy, CURLcode code) {
    auto it = std::find_if(transfers_.begin(), transfers_.end(), [&](const auto& t) { return t->easy == easy; });
    if (it == transfers_.end()) return;
    std::unique_ptr<Transfer> t = std::move(*it);
    transfers_.erase(it);
    // The status has to be read while the easy handle still exists.
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    curl_multi_remove_handle(multi_, easy);
    curl_easy_cleanup(easy);
    // Size comes first because a transfer stopped by received() ends with a general write error,
    // and `tooBig` alone tells the real cause. The status is judged last, since it means something
    // only once the transfer itself succeeded: a 404 arrives with CURLE_OK.
    if (t->tooBig || code == CURLE_FILESIZE_EXCEEDED)
      settle(*t->answer, t->url, false, tooLarge(t->maxBytes));
    else if (code == CURLE_TOO_MANY_REDIRECTS)
      settle(*t->answer, t->url, false, "more than " + std::to_string(limits.maxRedirects) + " redirects");
    else if (code != CURLE_OK)
      settle(*t->answer, t->url, false, t->errorText[0] ? t->errorText : curl_easy_strerror(code));
    else if (status < 200 || status > 299)
      settle(*t->answer, t->url, false, "HTTP status " + std::to_string(status));
    else
      settle(*t->answer, t->url, true, std::move(t->body));
  }

  CURLM* multi_ = nullptr;
  std::vector<std::unique_ptr<Transfer>> transfers_;
};

class HttpService : public Service {
 public:
  HttpService() {
    // The mode is read once, when the service is made, and decides the client for the service's
    // whole life.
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
