// The PNG decoder fed arbitrary icon bytes; whatever decodes must survive a round trip.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/png.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  auto p = eng::decodePng(std::string(reinterpret_cast<const char*>(data), size), error);
  if (!p) {
    if (error.empty()) __builtin_trap();
    return 0;
  }
  if (p->width <= 0 || p->height <= 0 ||
      p->pixels().size() != static_cast<size_t>(p->width) * static_cast<size_t>(p->height) * 4)
    __builtin_trap();
  auto again = eng::decodePng(eng::encodePng(*p), error);
  if (!again || again->pixels() != p->pixels()) __builtin_trap();
  return 0;
}
