#pragma once
// The display: screen size and density, full-screen mode, quality presets and materials.
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/ui.h"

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

// A material: named textures that renderers show.
struct Material {
  std::string name;
  std::shared_ptr<const Picture> mainTexture;
  std::unordered_map<std::string, std::shared_ptr<const Picture>> textures;
};

// Draws its object; switching it off hides the object without deactivating it.
class MeshRenderer : public Component {
 public:
  std::shared_ptr<Material> material;
};

}  // namespace eng
