// The AppLovin listener fed arbitrary event texts, in the park scene where a reward pays out.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "ads/Lovin_Kestrix.h"
#include "platform/ads.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/store.h"
#include "progress/Data_Kestrix.h"

namespace {

eng::Engine& world() {
  static std::unique_ptr<eng::Engine> engine = [] {
    eng::log::setSink([](const eng::LogLine&) {});
    eng::installStore(eng::Store::inMemory());
    auto e = std::make_unique<eng::Engine>();
    e->addScene("Launch", [](eng::Engine&) {});
    e->addScene("MainMenu", [](eng::Engine&) {});
    e->loadSceneNow("MainMenu");
    Lovin_Kestrix::sdkKey = "fuzz-key";
    e->create("AppLovinListener").add<Lovin_Kestrix>();
    e->stepFrames(1);
    return e;
  }();
  return *engine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  eng::Engine& e = world();
  Data_Kestrix::VideoType = size % 6;
  eng::appLovin().deliver(std::string(reinterpret_cast<const char*>(data), size));
  // The log and the store would otherwise grow with every input.
  eng::log::clear();
  if (eng::store().getInt("Cash") > 1'000'000'000) eng::store().setInt("Cash", 0);
  e.stepFrames(1);
  return 0;
}
