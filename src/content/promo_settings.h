#pragma once
// Where the cross-promotion panel fetches its list of apps: a setting of the run
// (--promo-url), by default the publisher's descriptor address.
#include <string>

namespace content {

inline constexpr const char* kDefaultPromoUrl = "https://promo.splashlane.example/waterpark/crosspromo.json";

std::string& promoDescriptorUrl();

}  // namespace content
