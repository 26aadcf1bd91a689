#pragma once
// The remote-settings service: integers and booleans by key, each read with a default. It
// answers with the values it fetched last, kept as one JSON object in "remote_settings.json"
// in the data folder. Offline that file is all it reads; live it also fetches a configured
// address through the engine's HTTP client, so no frame waits: until the answer the file's
// values serve, and an answer the service can use replaces the file (atomically: written
// beside, flushed, renamed) and its values. A file, answer or value it cannot use is an error
// line, and the key reads its default; the file is never changed because of it.
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/http.h"

namespace eng {

// A key the game reads, with the type it reads it as: a fetched answer that gives such a key
// another type is refused whole, so that one bad value does not cost the good ones kept.
struct RemoteKey {
  std::string name;
  bool isBool;
};
// Declares keys for every later check of an answer; returns true, for a static initialiser.
bool declareRemoteKeys(const std::vector<RemoteKey>& keys);

class RemoteSettings {
 public:
  virtual ~RemoteSettings() = default;
  // Once a frame: a live fetch's answer is taken when it has come.
  virtual void poll() {}

  int getInt(const std::string& key, int def);
  bool getBool(const std::string& key, bool def);

  // Makes the service answer `value` for `key`, as if it had fetched it (scripts and tests);
  // the file is not touched.
  void set(const std::string& key, int value);
  void set(const std::string& key, bool value);
  void forget(const std::string& key);

  // The file the values come from; empty when the run keeps no files.
  const std::string& file() const { return file_; }

 protected:
  explicit RemoteSettings(std::string file);
  void readFile();

  // A value as the file holds it: a whole number, a boolean, or the name of another JSON type.
  using Value = std::variant<long long, bool, std::string>;
  static Value valueOf(const nlohmann::json& v);
  // What the value is when it is not what the reader wants; empty when it is.
  static std::string wrongForInt(const Value& value);
  static std::string wrongForBool(const Value& value);

 private:
  std::map<std::string, Value> values_;
  std::string file_;
};

// Offline: the file only.
class FileRemoteSettings final : public RemoteSettings {
 public:
  explicit FileRemoteSettings(std::string file);
};

// Live: reads the file, and starts fetching `url` once (http or https, bounded in time and
// size). The answer replaces the file and the values when it is a JSON object whose declared
// keys hold their types; whatever else came, the file and the values stay.
class FetchedRemoteSettings final : public RemoteSettings {
 public:
  FetchedRemoteSettings(std::string file, std::string url);
  void poll() override;

 private:
  void take(const HttpAnswer& answer);

  std::string url_;
  std::shared_ptr<const HttpAnswer> answer_;
};

// The service of the current engine, made on first use from netMode(), netSettings() and the
// data folder (files.h).
RemoteSettings& remoteSettings();

// The file's name inside a data folder.
std::string remoteSettingsPathIn(const std::string& dir);

}  // namespace eng
