/*
 * Serves typed settings by key from a JSON file, which in live mode is refreshed by one fetch. The
 * service picks the file-only or the fetching kind when it is made; both load the file first. The
 * fetching kind is polled as frames begin, checks the answer against the declared keys, replaces
 * the file and reads it back, so the file is the source of fetched values. Keys must be declared
 * before the answer is taken, or their types go unchecked there; the getters check types again.
 */
#include "platform/remote_settings.h"

#include <sys/stat.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/engine.h"
#include "engine/files.h"
#include "engine/log.h"
#include "platform/net_mode.h"
#include "platform/net_settings.h"

namespace eng {

namespace {

constexpr size_t kMaxAnswerBytes = 64 * 1024;  // a handful of keys; anything larger is not ours
constexpr size_t kMaxFileBytes = 1024 * 1024;    // the file may have been written by hand

// A stop between writing the new file beside the old one and renaming it leaves a copy behind.
constexpr const char* kFileName = "remote_settings.json";
// Exists only for the call that initialises it; the value is not used.
[[maybe_unused]] const bool kOwnFile = declareOwnFile(kFileName);

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

// The overload is chosen by the argument's type; its value is ignored.
const char* kindName(long long) { return "a whole number"; }
const char* kindName(bool) { return "a boolean"; }

// A local static exists from its first use, so keys can be declared while globals are still being
// initialised.
std::map<std::string, bool>& declaredKeys() {
  static std::map<std::string, bool> keys;
  return keys;
}

class RemoteSettingsService : public Service {
 public:
  RemoteSettingsService() {
    const NetSettings& s = netSettings();
    // Without a data folder the path is empty: nothing is read, and a fetched answer is not kept.
    std::string file = dataFolder().empty() ? std::string() : remoteSettingsPathIn(dataFolder());
    if (netMode() == NetMode::Live && !s.remoteSettingsUrl.empty())
      settings = std::make_unique<FetchedRemoteSettings>(file, s.remoteSettingsUrl);
    else
      settings = std::make_unique<FileRemoteSettings>(file);
  }
  void frameBegins() override { settings->poll(); }
  std::unique_ptr<RemoteSettings> settings;
};

}  // namespace

RemoteSettings::RemoteSettings(std::string file) : file_(std::move(file)) {}

void RemoteSettings::readFile() {
  // Cleared before anything can fail, so a missing or broken file leaves no old values behind.
  values_.clear();
  if (file_.empty()) return;
  struct stat st;
  // A file that cannot be looked up, as before the first fetch, is no error and logs nothing.
  if (::stat(file_.c_str(), &st) != 0) return;
  // Only a file: reading a FIFO would wait for a writer, perhaps for ever.
  std::string error;
  std::optional<std::string> text;
  if (S_ISREG(st.st_mode))
    text = eng::readFile(file_, kMaxFileBytes, error);
  else
    error = file_ + " is not a regular file";
  if (!text) {
    log::platformError("remote settings: " + error + "; every key reads its default");
    return;
  }
  // With exceptions turned off, bad JSON comes back as a discarded value.
  nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    log::platformError("remote settings: " + file_ +
                       (doc.is_discarded() ? " is not valid JSON" : " is not a JSON object") +
                       "; every key reads its default and the file is left as it is");
    return;
  }
  // Keys of the wrong type are stored too, as a description, so the getter that asks for one can
  // log what it holds.
  for (const auto& [key, v] : doc.items()) values_[key] = valueOf(v);
}

// Gives a bool, a long long, or text saying what else the value is. An integer above LLONG_MAX
// becomes text, since converting it would change its value.
RemoteSettings::Value RemoteSettings::valueOf(const nlohmann::json& v) {
  if (v.is_boolean()) return v.get<bool>();
  if (v.is_number_integer())
    return v.is_number_unsigned() && v.get<unsigned long long>() > LLONG_MAX ? Value(std::string("a number"))
                                                                             : Value(v.get<long long>());
  if (v.is_number_float()) {
    // JSON writes 1e300 and 3.0 as it writes 2.5: only a real fraction is called one.
    const double d = v.get<double>();
    // 2.5 stops here, 1e300 at the range test below, and 3.0 falls through to the last text: even
    // a whole value is refused when written as a float.
    if (!std::isfinite(d) || std::floor(d) != d) return std::string("a number with a fraction");
    if (d < INT_MIN || d > INT_MAX) return std::string("a whole number out of range");
    return std::string("a number written with a point or an exponent");
  }
  return std::string("a ") + v.type_name();
}

// Empty means the value fits an int. 3000000000 fits long long but not int, so it is called out of
// range; a value that is neither number nor boolean already holds its own description.
std::string RemoteSettings::wrongForInt(const Value& value) {
  const long long* n = std::get_if<long long>(&value);
  if (n && *n >= INT_MIN && *n <= INT_MAX) return {};
  if (n) return "a whole number out of range";
  if (const bool* b = std::get_if<bool>(&value)) return kindName(*b);
  return std::get<std::string>(value);
}

std::string RemoteSettings::wrongForBool(const Value& value) {
  if (std::get_if<bool>(&value)) return {};
  if (const long long* n = std::get_if<long long>(&value)) return kindName(*n);
  return std::get<std::string>(value);
}

// A missing key gives the default silently; one of the wrong type gives it with an error logged at
// each call.
int RemoteSettings::getInt(const std::string& key, int def) {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  std::string wrong = wrongForInt(it->second);
  if (wrong.empty()) return static_cast<int>(std::get<long long>(it->second));
  log::platformError("remote settings: " + quoted(key) + " holds " + wrong +
                     ", not a 32-bit whole number; it reads as " + std::to_string(def));
  return def;
}

bool RemoteSettings::getBool(const std::string& key, bool def) {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  std::string wrong = wrongForBool(it->second);
  if (wrong.empty()) return std::get<bool>(it->second);
  log::platformError("remote settings: " + quoted(key) + " holds " + wrong + ", not a boolean; it reads as " +
                     (def ? "true" : "false"));
  return def;
}

// Changes memory only: the file is not written, and the next readFile() drops the value. The cast
// stores the type getInt() looks for.
void RemoteSettings::set(const std::string& key, int value) { values_[key] = static_cast<long long>(value); }
void RemoteSettings::set(const std::string& key, bool value) { values_[key] = value; }
void RemoteSettings::forget(const std::string& key) { values_.erase(key); }

FileRemoteSettings::FileRemoteSettings(std::string file) : RemoteSettings(std::move(file)) { readFile(); }

FetchedRemoteSettings::FetchedRemoteSettings(std::string file, std::string url)
    : RemoteSettings(std::move(file)), url_(std::move(url)) {
  // Loaded before the fetch starts, so the last fetched values serve until an answer is taken, and
  // stay if it fails.
  readFile();
  answer_ = http().get(url_, kMaxAnswerBytes);
}

void FetchedRemoteSettings::poll() {
  if (!answer_ || !answer_->done) return;
  // Moving the pointer out leaves answer_ null, so later polls return at once and the answer is
  // taken only once.
  std::shared_ptr<const HttpAnswer> answer = std::move(answer_);
  take(*answer);
}

// All or nothing: any failure before the file is replaced leaves both file and values as they
// were.
void FetchedRemoteSettings::take(const HttpAnswer& a) {
  const std::string failed = "remote settings: fetching " + url_ + " failed (";
  const std::string kept = "); the last fetched values stay";
  if (!a.ok) {
    log::platformError(failed + a.error + kept);
    return;
  }
  nlohmann::json doc = nlohmann::json::parse(a.body, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    log::platformError(failed + "the answer is not a JSON object" + kept);
    return;
  }
  size_t wrong = 0;
  // Only declared keys are checked. One missing from the answer is accepted, and undeclared ones
  // pass through to the file.
  for (const auto& [key, isBool] : declaredKeys()) {
    auto v = doc.find(key);
    if (v == doc.end()) continue;
    Value value = valueOf(*v);
    std::string why = isBool ? wrongForBool(value) : wrongForInt(value);
    if (why.empty()) continue;
    ++wrong;
    log::platformError("remote settings: the answer's " + quoted(key) + " holds " + why + ", not " +
                       (isBool ? "a boolean" : "a 32-bit whole number"));
  }
  // One bad value rejects the whole answer: if one key is right and another holds text for a
  // declared boolean, neither is kept.
  if (wrong) {
    log::platformError(failed + std::to_string(wrong) + (wrong == 1 ? " value" : " values") + " of the wrong type" +
                       kept);
    return;
  }
  if (file().empty()) {
    log::platformError("remote settings: fetched " + url_ + " but this run keeps no files; the values are not kept");
    return;
  }
  if (std::string error; !replaceFile(file(), a.body, error)) {
    log::platformError("remote settings: cannot write " + file() + " (" + error + "); the last fetched values stay");
    return;
  }
  log::platformInfo("remote settings: fetched " + url_);
  // Rebuilds the values from the new file, so keys the answer no longer has go back to their
  // defaults.
  readFile();
}

// A name declared again takes the later type. The constant result lets a global's initialiser make
// the call.
bool declareRemoteKeys(const std::vector<RemoteKey>& keys) {
  for (const RemoteKey& k : keys) declaredKeys()[k.name] = k.isBool;
  return true;
}

RemoteSettings& remoteSettings() { return *Engine::current().service<RemoteSettingsService>().settings; }

std::string remoteSettingsPathIn(const std::string& dir) {
  return (std::filesystem::path(dir) / kFileName).string();
}

}  // namespace eng
