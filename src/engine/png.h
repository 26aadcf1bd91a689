#pragma once
// PNG images to and from the engine's Picture (RGBA, 8 bits a channel, top row first).
#include <memory>
#include <string>

#include "engine/ui.h"

namespace eng {

// Pictures beyond this many pixels are refused before decoding: a small file may declare a
// huge image, and its pixels would have to be held in memory.
constexpr long long kMaxPicturePixels = 4096LL * 4096LL;

// The decoded picture, or none with `error` set (not a PNG, truncated, damaged, too large).
std::shared_ptr<Picture> decodePng(const std::string& bytes, std::string& error);
// A PNG file of `p`'s pixels; empty when it cannot be made.
std::string encodePng(const Picture& p);

}  // namespace eng
