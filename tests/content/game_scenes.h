#pragma once
// A fresh engine with the game's own scenes, a data folder of its own, and the main menu's
// promotion panel served one app by the HTTP stand-in.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "content/promo_settings.h"
#include "content/scenes.h"
#include "engine/files.h"
#include "engine/png.h"
#include "platform/http.h"
#include "support/fixtures.h"

namespace content_test {

class GameScenesTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    content::registerGameScenes(engine());
    std::string pattern = (std::filesystem::temp_directory_path() / "game-scenes-XXXXXX").string();
    ASSERT_TRUE(::mkdtemp(pattern.data()));
    folder_ = pattern;
    eng::setDataFolder(folder_);
    eng::http().feedBody(
        content::kDefaultPromoUrl,
        R"({"Version": 1, "AppsList-Android": [{"AppTitle": "A", "IconUrl": "http://a.test/a.png", "Id": "a"}]})");
    eng::Picture icon;
    icon.width = icon.height = 1;
    icon.setPixels(std::vector<unsigned char>(4, 255));
    eng::http().feedBody("http://a.test/a.png", eng::encodePng(icon));
  }
  void TearDown() override {
    eng::setDataFolder("");
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  std::string folder_;
};

}  // namespace content_test
