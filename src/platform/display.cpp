#include "platform/display.h"

#include "engine/engine.h"
#include "engine/inspect.h"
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
  static const char* kModes[] = {"windowed", "exclusive", "borderless"};
  log::platformInfo(std::string("full screen: ") + kModes[static_cast<int>(mode)]);
}

void setQualityLevel(int level, bool applyExpensiveChanges) {
  Display& d = display();
  d.qualityLevel = level;
  d.qualityExpensiveChanges = applyExpensiveChanges;
  log::platformInfo("quality level " + std::to_string(level));
}

const char* shapeName(Shape s) {
  switch (s) {
    case Shape::Box: return "box";
    case Shape::Sphere: return "sphere";
    case Shape::Cylinder: return "cylinder";
    case Shape::Capsule: return "capsule";
  }
  return "box";
}

void MeshRenderer::inspect(Inspector& in) const {
  in.field("material", material ? material->name : std::string());
  in.field("shape", shapeName(shape));
  in.field("size", size);
  in.field("center", center);
}

void Camera::inspect(Inspector& in) const {
  in.field("fieldOfView", fieldOfView);
  in.field("depth", depth);
  in.field("target", target);
}

Camera* screenCamera(const Engine& e) {
  Camera* best = nullptr;
  for (Camera* c : e.findAll<Camera>())
    if (c->enabled() && c->target.slot() == 0 && (!best || c->depth >= best->depth)) best = c;
  return best;
}

}  // namespace eng
