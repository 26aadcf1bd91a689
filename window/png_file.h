#pragma once
// Writing a picture as a PNG file through libpng.
#include <string>
#include <vector>

namespace window {

// `rgba` holds `height` rows of `width` pixels, top row first. Returns an error text, or
// an empty one when the file was written.
std::string writePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba);

}  // namespace window
