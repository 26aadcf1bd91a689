#pragma once
// The platform: what speaks for the device and the outside world, beside the engine layer.
//   platform.h         the URL opener, toasts and quitting (this file)
//   display.h          screen size and density, full-screen mode, quality presets
//   net.h              the device's reachability and pings
//   net_mode.h         offline stand-ins or the live network, chosen at start
//   net_settings.h     where the live services point
//   http.h             HTTP fetches that never block a frame
//   live_transfers.h   the libcurl module's interface (http_module/)
//   remote_settings.h  the remote-settings service and its cached answer
//   ads.h              stand-ins for the four ad network clients
//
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
