#pragma once
// A menu scene holding the real promotion panel, on a data folder of the test's own, with the
// HTTP client in the mode the test asks for; helpers to read the cache and make icons.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "content/builders.h"
#include "content/promo_settings.h"
#include "engine/files.h"
#include "platform/http.h"
#include "platform/net_mode.h"
#include "engine/png.h"
#include "promo/SelfCrossPromoUtils.h"
#include "promo/SelfCrossPromotionHandler.h"
#include "support/fixtures.h"

namespace promo_test {

inline const std::string kDescUrl = "http://promo.test/crosspromo.json";

inline std::string iconUrl(int i) { return "http://promo.test/icon" + std::to_string(i) + ".png"; }

// A descriptor of `apps` apps "com.other.app<i>" with icons iconUrl(i); `ids` replaces the first ids.
inline std::string descriptor(int version, int apps, const std::vector<std::string>& ids = {}) {
  std::string list;
  for (int i = 0; i < apps; ++i) {
    if (i) list += ", ";
    std::string id =
        static_cast<size_t>(i) < ids.size() ? ids[static_cast<size_t>(i)] : "com.other.app" + std::to_string(i);
    list += R"({"AppTitle": "App )" + std::to_string(i) + R"(", "IconUrl": ")" + iconUrl(i) + R"(", "Id": ")" + id +
            R"("})";
  }
  return R"({"Version": )" + std::to_string(version) + R"(, "AppsList-Android": [)" + list +
         R"(], "AppsList-iOS": []})";
}

// A PNG picture of w x h pixels whose first byte of red is `shade`, to tell icons apart.
inline std::string png(int w, int h, unsigned char shade = 0) {
  eng::Picture p;
  p.width = w;
  p.height = h;
  std::vector<unsigned char> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 255);
  rgba[0] = shade;
  p.setPixels(std::move(rgba));
  return eng::encodePng(p);
}

class PromoTest : public testing_support::EngineTest {
 protected:
  explicit PromoTest(eng::NetMode mode = eng::NetMode::Offline) {
    eng::setNetMode(mode);
    std::string pattern = (std::filesystem::temp_directory_path() / "promo-test-XXXXXX").string();
    if (::mkdtemp(pattern.data())) folder_ = pattern;
    eng::setDataFolder(folder_);
    content::promoDescriptorUrl() = kDescUrl;
    engine().addScene("Menu", [](eng::Engine& e) { content::promoPanel(e, content::uiCanvas(e)); });
    engine().addScene("Elsewhere", [](eng::Engine& e) { e.create("Nothing"); });
  }
  ~PromoTest() override {
    eng::setNetMode(eng::NetMode::Offline);
    eng::setDataFolder("");
    content::promoDescriptorUrl() = content::kDefaultPromoUrl;
    std::error_code ec;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
  }

  // Opens the menu and lets every fetch it starts be answered.
  void openMenu() {
    engine().loadSceneNow("Menu");
    settle();
  }
  // Quiet means two frames in a row without a fetch in flight: a display pass may show its
  // picture a frame after the last icon arrived, and ask the server again after that.
  void settle() {
    eng::Http& client = eng::http();
    int quiet = 0;
    for (int i = 0; i < 100000; ++i) {
      frames(1);
      if (client.inFlight() == 0) {
        if (++quiet == 2) return;
        continue;
      }
      quiet = 0;
      client.waitForActivity(20);
    }
    FAIL() << "fetches still in flight";
  }
  SelfCrossPromotionHandler& handler() { return *engine().findBehaviour<SelfCrossPromotionHandler>(); }
  eng::Image& promoImage() { return *engine().find("PromoImage")->get<eng::Image>(); }

  static std::string read(const std::string& path) {
    std::string error;
    return eng::readFile(path, 64u << 20, error).value_or("<missing>");
  }
  static void write(const std::string& path, const std::string& bytes) {
    std::string error;
    ASSERT_TRUE(eng::replaceFile(path, bytes, error)) << error;
  }
  static std::string icon(int i) { return SelfCrossPromoUtils::GetImagePath(i); }
  static std::string cache() { return SelfCrossPromoUtils::GetSettingsFilePath(); }
  size_t fetches(const std::string& url) const {
    size_t n = 0;
    for (const auto& a : eng::http().asked) n += a == url;
    return n;
  }

  std::string folder_;
};

}  // namespace promo_test
