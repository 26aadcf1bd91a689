#include "engine/png.h"

#include <png.h>

#include <cstring>

namespace eng {

namespace {
size_t gDecoded = 0;
}  // namespace

size_t decodedPictures() { return gDecoded; }

std::shared_ptr<Picture> decodePng(const std::string& bytes, std::string& error, long long maxPixels) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    error = std::string("not a PNG image: ") + image.message;
    png_image_free(&image);
    return nullptr;
  }
  if (static_cast<long long>(image.width) * image.height > maxPixels) {
    error = "PNG image of " + std::to_string(image.width) + " x " + std::to_string(image.height) +
            " pixels, more than the " + std::to_string(maxPixels) + " pixels accepted";
    png_image_free(&image);
    return nullptr;
  }
  image.format = PNG_FORMAT_RGBA;
  auto p = std::make_shared<Picture>();
  p->width = static_cast<int>(image.width);
  p->height = static_cast<int>(image.height);
  std::vector<unsigned char> rgba(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
    error = std::string("damaged PNG image: ") + image.message;
    png_image_free(&image);
    return nullptr;
  }
  p->setPixels(std::move(rgba));
  ++gDecoded;
  return p;
}

namespace {

void append(png_structp png, png_bytep data, size_t n) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), n);
}
void noFlush(png_structp) {}
// Quiet: a failure is an empty answer, as the caller expects, not a line on standard error.
void fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void ignore(png_structp, png_const_charp) {}

// Kept apart from encodePng so that nothing with a destructor lives in the frame that
// libpng's error path jumps back to. The file is the one libpng's simplified writer makes
// (the sRGB chunk, its filters and zlib level), written in one pass instead of that writer's
// two: it is sized by a first full encoding when asked to write to memory.
bool writePng(const Picture& p, std::string& out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, fail, ignore);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &out, append, noFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(p.width), static_cast<png_uint_32>(p.height), 8, PNG_COLOR_TYPE_RGBA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
  png_write_info(png, info);
  const size_t stride = static_cast<size_t>(p.width) * 4;
  for (int y = 0; y < p.height; ++y) png_write_row(png, p.pixels().data() + stride * static_cast<size_t>(y));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

std::string encodePng(const Picture& p) {
  if (p.width <= 0 || p.height <= 0 || p.pixels().size() != static_cast<size_t>(p.width) * p.height * 4) return {};
  std::string out;
  if (!writePng(p, out)) return {};
  return out;
}

}  // namespace eng
