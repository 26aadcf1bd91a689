// The module that holds libcurl (see platform/live_transfers.h). It knows nothing of the engine:
// it starts, moves on and reports transfers, and the engine decides what their ends mean.
#include <curl/curl.h>

#include <algorithm>

#include "platform/live_transfers.h"

namespace {

using eng::live::Request;
using eng::live::Result;

// Runs transfers on one libcurl multi handle, which it owns. start() adds an easy handle,
// advance() moves all of them on and returns those that ended with their ids, and wait() sleeps
// until there is activity or the time is up.
class CurlTransfers final : public eng::live::Transfers {
 public:
  explicit CurlTransfers(CURLM* multi) : multi_(multi) {}
  ~CurlTransfers() override {
    // libcurl wants each easy handle removed from the multi handle before its cleanup, and the
    // multi handle cleaned up last.
    for (auto& t : running_) {
      curl_multi_remove_handle(multi_, t->easy);
      curl_easy_cleanup(t->easy);
    }
    curl_multi_cleanup(multi_);
  }
  CurlTransfers(const CurlTransfers&) = delete;
  CurlTransfers& operator=(const CurlTransfers&) = delete;

  bool start(uint64_t id, const Request& r) override {
    // On the heap because libcurl keeps the addresses of this object and its error buffer; growing
    // running_ moves only the pointers.
    auto t = std::make_unique<Transfer>();
    t->id = id;
    t->maxBytes = r.maxBytes;
    t->easy = curl_easy_init();
    if (!t->easy) return false;
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(r.maxRedirects));
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, r.connectTimeoutMs);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, r.totalTimeoutMs);
    // This stops an answer whose declared length is too large; received() counts the bytes for
    // answers that declare none.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.maxBytes));
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    if (!r.userAgent.empty()) curl_easy_setopt(e, CURLOPT_USERAGENT, r.userAgent.c_str());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &CurlTransfers::received);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    // A handle that was not added never enters running_, so it has to be freed here.
    if (curl_multi_add_handle(multi_, e) != CURLM_OK) {
      curl_easy_cleanup(e);
      return false;
    }
    running_.push_back(std::move(t));
    return true;
  }

  std::vector<std::pair<uint64_t, Result>> advance() override {
    std::vector<std::pair<uint64_t, Result>> ended;
    if (running_.empty()) return ended;
    int stillRunning = 0;
    curl_multi_perform(multi_, &stillRunning);
    int left = 0;
    while (CURLMsg* m = curl_multi_info_read(multi_, &left)) {
      if (m->msg != CURLMSG_DONE) continue;
      CURL* easy = m->easy_handle;
      // Copied out now, because the message may not be read after finish() removes the handle.
      CURLcode code = m->data.result;
      auto it = std::find_if(running_.begin(), running_.end(), [&](const auto& t) { return t->easy == easy; });
      if (it == running_.end()) continue;
      std::unique_ptr<Transfer> t = std::move(*it);
      running_.erase(it);
      ended.emplace_back(t->id, finish(*t, code));
    }
    return ended;
  }

  void wait(int ms) override {
    if (!running_.empty()) curl_multi_poll(multi_, nullptr, 0, ms, nullptr);
  }

 private:
  struct Transfer {
    uint64_t id = 0;
    CURL* easy = nullptr;
    size_t maxBytes = 0;
    std::string body;
    bool tooBig = false;
    char errorText[CURL_ERROR_SIZE] = {};
  };

  // With a cap of 100 and 90 bytes held, a block of 10 is kept and one of 20 stops the transfer.
  // The test comes before the append, so the body never exceeds the cap.
  static size_t received(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    if (t->body.size() + n > t->maxBytes) {
      t->tooBig = true;
      return 0;  // anything but n stops the transfer
    }
    t->body.append(data, n);
    return n;
  }

  Result finish(Transfer& t, CURLcode code) {
    Result r;
    // The status must be read before the handle is cleaned up; the error text lives in the
    // Transfer and outlasts it.
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status);
    curl_multi_remove_handle(multi_, t.easy);
    curl_easy_cleanup(t.easy);
    if (code != CURLE_OK) r.error = t.errorText[0] ? t.errorText : curl_easy_strerror(code);
    // tooBig is tested first because libcurl reports a stop by received() as a write error, which
    // would otherwise count as a plain failure.
    if (t.tooBig || code == CURLE_FILESIZE_EXCEEDED)
      r.kind = Result::Kind::TooLarge;
    else if (code == CURLE_TOO_MANY_REDIRECTS)
      r.kind = Result::Kind::TooManyRedirects;
    else if (code != CURLE_OK)
      r.kind = Result::Kind::Failed;
    else {
      r.kind = Result::Kind::Ok;
      r.body = std::move(t.body);
    }
    return r;
  }

  CURLM* multi_;
  std::vector<std::unique_ptr<Transfer>> running_;
};

}  // namespace

// The C linkage keeps the exported name unmangled, so it can be looked up by that name. The global
// set-up runs once, on the first call; null means that it or the multi handle failed. Nothing here
// keeps the returned object, so the caller must delete it.
extern "C" __attribute__((visibility("default"))) eng::live::Transfers* waterpark_live_transfers_v1() {
  static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  CURLM* multi = initialised ? curl_multi_init() : nullptr;
  return multi ? new CurlTransfers(multi) : nullptr;
}
