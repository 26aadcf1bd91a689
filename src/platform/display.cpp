/*
 * Keeps the display settings in a service of the current engine: the setters store what was asked
 * and log it, and display() hands out the same object for reading.
 */
#include "platform/display.h"

#include "engine/engine.h"
#include "engine/log.h"

namespace eng {

namespace {
class DisplayService : public Service {
 public:
  Display display;
};
}  // namespace

Display& display() { return Engine::current().service<DisplayService>().display; }

void setFullScreen(FullScreenMode mode) {
  Display& d = display();
  d.mode = mode;
  d.fullScreen = mode != FullScreenMode::Windowed;
  // Indexed by the mode's value, so the order must match FullScreenMode: Borderless is 2.
  static const char* kModes[] = {"windowed", "exclusive", "borderless"};
  log::platformInfo(std::string("full screen: ") + kModes[static_cast<int>(mode)]);
}

void setQualityLevel(int level, bool applyExpensiveChanges) {
  Display& d = display();
  d.qualityLevel = level;
  d.qualityExpensiveChanges = applyExpensiveChanges;
  log::platformInfo("quality level " + std::to_string(level));
}

}  // namespace eng
