#pragma once
// Where the main menu's store buttons lead: the app store's host, this game's package id on
// it and the maker's developer account. Settings of the build, kept here in one place.
#include <string_view>

namespace menus::store_links {

inline constexpr std::string_view kStoreHost = "https://play.google.com";
// The same id the platform reports for this app.
inline constexpr std::string_view kGamePackageId = "com.example.waterpark";
inline constexpr std::string_view kDeveloperAccount = "Splash Lane Games";

}  // namespace menus::store_links
