#pragma once
// Where the outside services of this run point. The program fills these from its flags and
// the environment before the first frame; tests set them directly. Live tests point both
// addresses at 127.0.0.1, so nothing leaves the machine.
#include <string>

namespace eng {

struct NetSettings {
  // Fetched once at start in live mode (http or https only); empty: never fetched.
  std::string remoteSettingsUrl;
  // The numeric IPv4 address the connectivity probe pings.
  std::string probeAddress = "8.8.8.8";
};

NetSettings& netSettings();

// Whether `text` is a numeric IPv4 address ("127.0.0.1"); host names are never looked up.
bool isIpv4Address(const std::string& text);

}  // namespace eng
