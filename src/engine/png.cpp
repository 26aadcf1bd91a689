#include "engine/png.h"

#include <png.h>

#include <cstring>

namespace eng {

std::shared_ptr<Picture> decodePng(const std::string& bytes, std::string& error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    error = std::string("not a PNG image: ") + image.message;
    png_image_free(&image);
    return nullptr;
  }
  if (static_cast<long long>(image.width) * image.height > kMaxPicturePixels) {
    error = "PNG image of " + std::to_string(image.width) + " x " + std::to_string(image.height) +
            " pixels is larger than " + std::to_string(kMaxPicturePixels) + " pixels";
    png_image_free(&image);
    return nullptr;
  }
  image.format = PNG_FORMAT_RGBA;
  auto p = std::make_shared<Picture>();
  p->width = static_cast<int>(image.width);
  p->height = static_cast<int>(image.height);
  p->rgba.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, p->rgba.data(), 0, nullptr)) {
    error = std::string("damaged PNG image: ") + image.message;
    png_image_free(&image);
    return nullptr;
  }
  return p;
}

std::string encodePng(const Picture& p) {
  if (p.width <= 0 || p.height <= 0 || p.rgba.size() != static_cast<size_t>(p.width) * p.height * 4) return {};
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(p.width);
  image.height = static_cast<png_uint_32>(p.height);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, p.rgba.data(), 0, nullptr)) return {};
  std::string out(size, '\0');
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, p.rgba.data(), 0, nullptr)) return {};
  out.resize(size);
  return out;
}

}  // namespace eng
