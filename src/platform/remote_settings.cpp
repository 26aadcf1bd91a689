#include "platform/remote_settings.h"

#include <climits>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/engine.h"
#include "engine/files.h"
#include "platform/live_transfers.h"
#include "engine/log.h"
#include "platform/net_mode.h"
#include "platform/net_settings.h"

namespace eng {

namespace {

constexpr size_t kMaxAnswerBytes = 64 * 1024;  // a handful of keys; anything larger is not ours
constexpr long kConnectSeconds = 3;
constexpr long kTotalSeconds = 10;

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

const char* kindName(long long) { return "a whole number"; }
const char* kindName(bool) { return "a boolean"; }

class RemoteSettingsService : public Service {
 public:
  RemoteSettingsService() {
    const NetSettings& s = netSettings();
    std::string file = dataFolder().empty() ? std::string() : remoteSettingsPathIn(dataFolder());
    if (netMode() == NetMode::Live && !s.remoteSettingsUrl.empty())
      settings = std::make_unique<FetchedRemoteSettings>(file, s.remoteSettingsUrl);
    else
      settings = std::make_unique<FileRemoteSettings>(file);
  }
  std::unique_ptr<RemoteSettings> settings;
};

// The answer of one bounded HTTP GET, or an error text.
struct Answer {
  long status = 0;
  std::string body;
  std::string error;
};

// The answer arrives while the service is being made, before the first frame, so the fetch
// waits for it; the time-outs bound the wait.
Answer fetch(const std::string& url) {
  Answer a;
  std::unique_ptr<live::Transfers> transfers = live::openTransfers(a.error);
  live::Request r{url, kMaxAnswerBytes, kConnectSeconds * 1000, kTotalSeconds * 1000, 3, {}};
  if (!transfers) return a;
  if (!transfers->start(1, r)) {
    a.error = "the HTTP client could not start";
    return a;
  }
  for (;;) {
    auto ended = transfers->advance();
    if (!ended.empty()) {
      live::Result& result = ended.front().second;
      if (result.kind == live::Result::Kind::TooLarge)
        a.error = "the answer is larger than " + std::to_string(kMaxAnswerBytes) + " bytes";
      else if (result.kind != live::Result::Kind::Ok)
        a.error = std::move(result.error);
      a.status = result.status;
      a.body = std::move(result.body);
      return a;
    }
    transfers->wait(100);
  }
}

}  // namespace

RemoteSettings::RemoteSettings(std::string file) : file_(std::move(file)) {}

void RemoteSettings::readFile() {
  values_.clear();
  if (file_.empty()) return;
  std::error_code ec;
  if (!std::filesystem::exists(file_, ec)) return;
  std::ifstream in(file_, std::ios::binary);
  std::ostringstream text;
  if (in) text << in.rdbuf();
  if (!in || in.bad()) {
    log::platformError("remote settings: cannot read " + file_ + "; every key reads its default");
    return;
  }
  nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    log::platformError("remote settings: " + file_ +
                       (doc.is_discarded() ? " is not valid JSON" : " is not a JSON object") +
                       "; every key reads its default and the file is left as it is");
    return;
  }
  for (const auto& [key, v] : doc.items()) {
    if (v.is_boolean())
      values_[key] = v.get<bool>();
    else if (v.is_number_integer())
      values_[key] = v.is_number_unsigned() && v.get<unsigned long long>() > LLONG_MAX ? Value(std::string("a number"))
                                                                                       : Value(v.get<long long>());
    else
      values_[key] = std::string(v.is_number() ? "a number with a fraction" : std::string("a ") + v.type_name());
  }
}

int RemoteSettings::getInt(const std::string& key, int def) {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  const long long* n = std::get_if<long long>(&it->second);
  std::string wrong;
  if (n && *n >= INT_MIN && *n <= INT_MAX) return static_cast<int>(*n);
  if (n)
    wrong = "a whole number out of range";
  else if (const bool* b = std::get_if<bool>(&it->second))
    wrong = kindName(*b);
  else
    wrong = std::get<std::string>(it->second);
  log::platformError("remote settings: " + quoted(key) + " holds " + wrong +
                     ", not a 32-bit whole number; it reads as " + std::to_string(def));
  return def;
}

bool RemoteSettings::getBool(const std::string& key, bool def) {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  if (const bool* b = std::get_if<bool>(&it->second)) return *b;
  std::string wrong;
  if (const long long* n = std::get_if<long long>(&it->second))
    wrong = kindName(*n);
  else
    wrong = std::get<std::string>(it->second);
  log::platformError("remote settings: " + quoted(key) + " holds " + wrong + ", not a boolean; it reads as " +
                     (def ? "true" : "false"));
  return def;
}

void RemoteSettings::set(const std::string& key, int value) { values_[key] = static_cast<long long>(value); }
void RemoteSettings::set(const std::string& key, bool value) { values_[key] = value; }
void RemoteSettings::forget(const std::string& key) { values_.erase(key); }

FileRemoteSettings::FileRemoteSettings(std::string file) : RemoteSettings(std::move(file)) { readFile(); }

FetchedRemoteSettings::FetchedRemoteSettings(std::string file, const std::string& url)
    : RemoteSettings(std::move(file)) {
  Answer a = fetch(url);
  std::string problem;
  if (!a.error.empty())
    problem = a.error;
  else if (a.status != 200)
    problem = "the server answered " + std::to_string(a.status);
  else if (nlohmann::json doc = nlohmann::json::parse(a.body, nullptr, false); doc.is_discarded() || !doc.is_object())
    problem = "the answer is not a JSON object";
  if (!problem.empty()) {
    log::platformError("remote settings: fetching " + url + " failed (" + problem + "); the last fetched values stay");
  } else if (this->file().empty()) {
    log::platformError("remote settings: fetched " + url + " but this run keeps no files; the values are not kept");
  } else if (std::string error; !replaceFile(this->file(), a.body, error)) {
    log::platformError("remote settings: cannot write " + this->file() + " (" + error +
                       "); the last fetched values stay");
  } else {
    log::platformInfo("remote settings: fetched " + url);
  }
  readFile();
}

RemoteSettings& remoteSettings() { return *Engine::current().service<RemoteSettingsService>().settings; }

std::string remoteSettingsPathIn(const std::string& dir) {
  return (std::filesystem::path(dir) / "remote_settings.json").string();
}

}  // namespace eng
