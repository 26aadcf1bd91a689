/*
 * Records opened links, toasts and quit requests in the engine's Platform object and logs them,
 * without acting on them; also percent-encodes text.
 */
#include "platform/platform.h"

#include "engine/engine.h"
#include "engine/log.h"

namespace eng {

namespace {
class PlatformService : public Service {
 public:
  Platform platform;
};
PlatformService& svc() { return Engine::current().service<PlatformService>(); }
}  // namespace

Platform& platform() { return svc().platform; }

void Platform::openUrl(const std::string& url) {
  openedUrls.push_back(url);
  log::platformInfo("open url " + url);
}

void Platform::toast(const std::string& text) {
  toasts.push_back(text);
  log::platformInfo("toast: " + text);
}

void Platform::quit() {
  quitRequested = true;
  log::platformInfo("quit requested");
}

std::string urlEncode(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // Works byte by byte, so UTF-8 "é" becomes "%C3%A9". The unsigned type keeps c >> 4 within 0 to
  // 15 for bytes above 127.
  for (unsigned char c : text) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
        c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

}  // namespace eng
