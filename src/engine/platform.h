#pragma once
// Small outside-world stand-ins that have no real peer here: the URL opener, toasts, the
// device's reachability, the remote-settings service and quitting. They log what they do
// (as platform lines) and keep what was asked of them, for tests and the program to read.
#include <map>
#include <string>
#include <vector>

namespace eng {

enum class Reachability { NotReachable, ViaCarrier, ViaLocalArea };

struct Platform {
  std::vector<std::string> openedUrls;
  std::vector<std::string> toasts;
  Reachability reachability = Reachability::ViaLocalArea;
  bool quitRequested = false;
  std::string packageId = "com.example.waterpark";

  void openUrl(const std::string& url);
  void toast(const std::string& text);
  void quit();
};
Platform& platform();

// Values the remote-settings service last fetched; a key it does not know yields the default.
struct RemoteSettings {
  std::map<std::string, int> ints;
  std::map<std::string, bool> bools;
  int refreshes = 0;
  int getInt(const std::string& key, int def) const;
  bool getBool(const std::string& key, bool def) const;
};
RemoteSettings& remoteSettings();

// "a b&c" -> "a%20b%26c": text made safe to stand as one query value or path part.
std::string urlEncode(const std::string& text);

}  // namespace eng
