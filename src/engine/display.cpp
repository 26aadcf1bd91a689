/*
 * Keeps the screen settings in a service of the current engine, so they start from their defaults
 * with each new engine, and reading or changing them while no engine exists throws.
 */
#include "engine/display.h"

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
}

void setQualityLevel(int level, bool applyExpensiveChanges) {
  Display& d = display();
  d.qualityLevel = level;
  d.qualityExpensiveChanges = applyExpensiveChanges;
  log::platformInfo("quality level " + std::to_string(level));
}

}  // namespace eng
