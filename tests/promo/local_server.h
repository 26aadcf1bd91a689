#pragma once
// A real HTTP server on 127.0.0.1 and a free port, inside the test, with the answers the live
// tests need from a friendly and a hostile server. It runs on a thread of the test; the game
// itself still fetches on its main thread.
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace promo_test {

class LocalServer {
 public:
  LocalServer() {
    // One request per connection: the server stops without waiting out a client's keep-alive.
    server_.set_keep_alive_max_count(1);
    server_.Get(R"(/files/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard<std::mutex> lock(mutex_);
      auto it = files_.find(req.matches[1]);
      if (it == files_.end()) {
        res.status = 404;
        return;
      }
      res.set_content(it->second, "application/octet-stream");
    });
    server_.Get("/redirect-to-file",
                [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/passwd"); });
    server_.Get(R"(/hops/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
      int n = std::stoi(req.matches[1]);
      if (n == 0)
        res.set_content(R"({"Version": 1})", "application/json");
      else
        res.set_redirect(url("/hops/" + std::to_string(n - 1)));
    });
    // One byte every 20 ms, for ever.
    server_.Get("/drip", [this](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("application/json", [this](size_t, httplib::DataSink& sink) {
        if (stopping_) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return sink.write("{", 1);
      });
    });
    // Takes the request and never answers until the server stops.
    server_.Get("/silent", [this](const httplib::Request&, httplib::Response& res) {
      std::unique_lock<std::mutex> lock(mutex_);
      released_.wait(lock, [this] { return stopping_.load(); });
      res.status = 503;
    });
    // Twice the size any fetch accepts, streamed without a length.
    server_.Get("/endless", [this](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("image/png", [this](size_t offset, httplib::DataSink& sink) {
        if (stopping_ || offset > (16u << 20)) {
          sink.done();
          return true;
        }
        std::string block(64 * 1024, 'x');
        return sink.write(block.data(), block.size());
      });
    });
    // Exactly N bytes, streamed without a length in chunks of 1000 bytes.
    server_.Get(R"(/chunked/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      const size_t total = std::stoul(req.matches[1]);
      res.set_chunked_content_provider("application/octet-stream", [total](size_t offset, httplib::DataSink& sink) {
        if (offset >= total) {
          sink.done();
          return true;
        }
        std::string block(std::min<size_t>(1000, total - offset), 'x');
        return sink.write(block.data(), block.size());
      });
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~LocalServer() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    released_.notify_all();
    server_.stop();
    thread_.join();
  }
  LocalServer(const LocalServer&) = delete;
  LocalServer& operator=(const LocalServer&) = delete;

  bool up() const { return port_ > 0; }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  // Serves `bytes` at url("/files/" + name).
  std::string put(const std::string& name, std::string bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    files_[name] = std::move(bytes);
    return url("/files/" + name);
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = -1;
  std::mutex mutex_;
  std::condition_variable released_;
  std::atomic<bool> stopping_{false};
  std::map<std::string, std::string> files_;
};

}  // namespace promo_test
