#pragma once
// PNG images to and from the engine's Picture (RGBA, 8 bits a channel, top row first).
#include <cstddef>
#include <memory>
#include <string>

#include "engine/ui.h"

namespace eng {

// Pictures beyond this many pixels are refused before decoding: a small file may declare a
// huge image, and its pixels would have to be held in memory.
constexpr long long kMaxPicturePixels = 4096LL * 4096LL;

// The decoded picture, or none with `error` set (not a PNG, truncated, damaged, or more than
// `maxPixels` pixels).
std::shared_ptr<Picture> decodePng(const std::string& bytes, std::string& error,
                                   long long maxPixels = kMaxPicturePixels);
// How many pictures decodePng has decoded in this process: decoding is the costly part of a
// frame that shows a picture, so callers that must decode once can be checked.
size_t decodedPictures();
// A PNG file of `p`'s pixels; empty when it cannot be made.
std::string encodePng(const Picture& p);

}  // namespace eng
