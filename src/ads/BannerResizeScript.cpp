/*
 * Fits a placeholder's UI rectangle to the display. The rectangle is taken once, at start, from
 * the object that carries the image; each sizing pass then reads the display afresh, logs its
 * density and writes the new width and height.
 */
#include "ads/BannerResizeScript.h"

#include <charconv>

#include "platform/display.h"
#include "engine/inspect.h"
#include "engine/log.h"
#include "engine/toolchain.h"

namespace {
// The density as the log shows a float: its shortest form that reads back exactly.
std::string text(float v) {
  char buf[32];
  auto [end, ec] = eng::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : std::string("?");
}
}  // namespace

void BannerResizeScript::whenStarted() {
  if (eng::Image* img = BannerImg.get()) imgRect = img->object().get<eng::UiRect>();
}

float BannerResizeScript::heightFor(float dpi) {
  // The middle band includes both of its ends: 399 gives 32, 400 and 720 give 50, and 721 gives
  // 90.
  if (dpi < 400) return 32;
  if (dpi <= 720) return 50;
  return 90;
}

void BannerResizeScript::ChangeAdSizeWithRes() {
  const eng::Display& d = eng::display();
  eng::log::info(text(d.dpi));
  float height = heightFor(d.dpi);
  float width = static_cast<float>(d.width / 2);
  // Without a rectangle the pass changes nothing, but it logs this error again on each call.
  eng::UiRect* rect = imgRect.get();
  if (!rect) {
    eng::log::error("BannerResizeScript: the banner placeholder has no UI rectangle");
    return;
  }
  rect->width = width;
  rect->height = height;
}

void BannerResizeScript::inspect(eng::Inspector& in) const {
  const eng::UiRect* rect = imgRect.get();
  in.field("imgRect.width", rect ? rect->width : 0.0f);
  in.field("imgRect.height", rect ? rect->height : 0.0f);
}
