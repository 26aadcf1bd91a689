#pragma once
// The display: screen size and density, full-screen mode and quality presets.

namespace eng {

enum class FullScreenMode { Windowed, Exclusive, Borderless };

struct Display {
  int width = 1280;
  int height = 720;
  float dpi = 320;
  FullScreenMode mode = FullScreenMode::Windowed;
  bool fullScreen = false;
  int qualityLevel = 4;
  bool qualityExpensiveChanges = false;  // whether the last level change applied the costly ones
};
Display& display();
void setFullScreen(FullScreenMode mode);
void setQualityLevel(int level, bool applyExpensiveChanges);

}  // namespace eng
