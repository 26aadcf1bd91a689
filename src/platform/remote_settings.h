#pragma once
// The remote-settings service: integers and booleans by key, each read with a default. It
// answers with the values it fetched last, kept as one JSON object in "remote_settings.json"
// in the data folder. Offline that file is all it reads; live it may first fetch a configured
// address once, at start, and replace the file with what came (atomically: written beside,
// flushed, renamed). A file or value it cannot use is an error line, and the key reads its
// default; the file is never changed because of it.
#include <map>
#include <string>
#include <variant>

namespace eng {

class RemoteSettings {
 public:
  virtual ~RemoteSettings() = default;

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

 private:
  // A value as the file holds it: a whole number, a boolean, or the name of another JSON type.
  using Value = std::variant<long long, bool, std::string>;
  std::map<std::string, Value> values_;
  std::string file_;
};

// Offline: the file only.
class FileRemoteSettings final : public RemoteSettings {
 public:
  explicit FileRemoteSettings(std::string file);
};

// Live: fetches `url` once (http or https, bounded in time and size), replaces the file when
// the answer is a JSON object, then reads the file.
class FetchedRemoteSettings final : public RemoteSettings {
 public:
  FetchedRemoteSettings(std::string file, const std::string& url);
};

// The service of the current engine, made on first use from netMode(), netSettings() and the
// data folder (files.h).
RemoteSettings& remoteSettings();

// The file's name inside a data folder.
std::string remoteSettingsPathIn(const std::string& dir);

}  // namespace eng
