#include "engine/render.h"

#include "engine/engine.h"
#include "engine/inspect.h"
#include "engine/mesh_build.h"
#include "engine/time.h"

namespace eng {

const char* shapeName(Shape s) {
  switch (s) {
    case Shape::Box: return "box";
    case Shape::Sphere: return "sphere";
    case Shape::Cylinder: return "cylinder";
    case Shape::Capsule: return "capsule";
  }
  return "box";
}

const std::shared_ptr<const Mesh>& shapeMesh(Shape s) {
  static const std::shared_ptr<const Mesh> kMeshes[4] = {
      MeshBuilder("box").box({}).share(),
      MeshBuilder("sphere").sphere({}).share(),
      MeshBuilder("cylinder").cylinder({}).share(),
      MeshBuilder("capsule").capsule({}, 8, 12).share(),
  };
  const auto i = static_cast<size_t>(s);
  return kMeshes[i < 4 ? i : 0];
}

void MeshRenderer::inspect(Inspector& in) const {
  in.field("material", material ? material->name : std::string());
  if (mesh) in.field("mesh", mesh->name);
  in.field("shape", shapeName(shape));
  in.field("size", size);
  in.field("center", center);
}

void Camera::inspect(Inspector& in) const {
  in.field("fieldOfView", fieldOfView);
  in.field("depth", depth);
  in.field("target", target);
}

namespace {
uint64_t gSwitchings = 0;  // counts every switching on in the process, so the last one is known
}  // namespace

void Camera::whenEnabled() {
  onSinceFrame_ = currentFrame();
  onSinceOrder_ = ++gSwitchings;
}

void Camera::takeView() {
  if (!enabled()) setEnabled(true);
  whenEnabled();
}

Camera* screenCamera(const Engine& e) {
  Camera* best = nullptr;
  auto ahead = [](const Camera& a, const Camera& b) {
    if (a.onSinceFrame() != b.onSinceFrame()) return a.onSinceFrame() > b.onSinceFrame();
    if (a.depth != b.depth) return a.depth > b.depth;
    return a.onSinceOrder() > b.onSinceOrder();
  };
  for (Camera* c : e.findAll<Camera>())
    if (c->enabled() && c->target.slot() == 0 && (!best || ahead(*c, *best))) best = c;
  return best;
}

RenderQuality renderQuality(int level) {
  static constexpr RenderQuality kLevels[6] = {
      {0, 0, 0, 0, 140},     {0, 0, 0, 0, 180},     {1024, 0, 50, 0, 240},
      {2048, 0, 60, 0, 300}, {2048, 0, 70, 0, 400}, {4096, 1, 90, 4, 500},
  };
  return kLevels[level < 0 ? 0 : (level > 5 ? 5 : level)];
}

}  // namespace eng
