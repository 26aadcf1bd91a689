// The cross-promotion descriptor parser fed arbitrary server answers.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/log.h"
#include "promo/SelfCrossPromotionHandler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    eng::log::setSink([](const eng::LogLine&) {});
    return true;
  }();
  (void)quiet;
  auto desc = SelfCrossPromotionHandler::parseResponse(std::string(reinterpret_cast<const char*>(data), size));
  // Every parsed list indexes its icons by position: the count must match the items.
  if (desc && (desc->AppsCount < 0 || static_cast<size_t>(desc->AppsCount) != desc->Items.size())) __builtin_trap();
  eng::log::clear();
  return 0;
}
