#pragma once
// Small outside-world stand-ins that have no real peer here: the URL opener, toasts and
// quitting. They log what they do (as platform lines) and keep what was asked of them, for
// tests and the program to read. The network is in net.h, remote settings in
// remote_settings.h.
#include <string>
#include <vector>

namespace eng {

struct Platform {
  std::vector<std::string> openedUrls;
  std::vector<std::string> toasts;
  bool quitRequested = false;
  std::string packageId = "com.example.waterpark";

  void openUrl(const std::string& url);
  // A short toast; it shows as the platform line "toast: TEXT".
  void toast(const std::string& text);
  void quit();
};
Platform& platform();

// "a b&c" -> "a%20b%26c": text made safe to stand as one query value or path part.
std::string urlEncode(const std::string& text);

}  // namespace eng
