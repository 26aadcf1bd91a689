#include "engine/water.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/engine.h"
#include "engine/inspect.h"

namespace eng {

namespace {
// Kept by engine, so the walker's question each frame looks at a handful of bodies and never
// at the scene.
std::unordered_map<const Engine*, std::vector<Water*>>& enabledWaters() {
  static std::unordered_map<const Engine*, std::vector<Water*>> kWaters;
  return kWaters;
}
}  // namespace

float Water::surface() const { return object().toWorld(center + Vec3{0, size.y / 2, 0}).y; }

float Water::bottom() const { return object().toWorld(center - Vec3{0, size.y / 2, 0}).y; }

bool Water::holds(Vec3 p, float above) const {
  const Vec3 local = object().toLocal(p) - center;
  if (std::fabs(local.x) > size.x / 2 || std::fabs(local.z) > size.z / 2) return false;
  return p.y >= bottom() && p.y <= surface() + above;
}

void Water::whenEnabled() {
  unlist();
  listedIn_ = &engine();
  enabledWaters()[listedIn_].push_back(this);
}

void Water::whenDisabled() { unlist(); }

// An engine torn down whole frees its components without disabling them first.
Water::~Water() { unlist(); }

void Water::unlist() {
  if (!listedIn_) return;
  auto& all = enabledWaters();
  if (auto it = all.find(listedIn_); it != all.end()) {
    std::erase(it->second, this);
    if (it->second.empty()) all.erase(it);
  }
  listedIn_ = nullptr;
}

void Water::inspect(Inspector& in) const {
  in.field("center", center);
  in.field("size", size);
  in.field("surface", surface());
}

const std::vector<Water*>& waters(const Engine& engine) {
  static const std::vector<Water*> kNone;
  const auto& all = enabledWaters();
  auto it = all.find(&engine);
  return it == all.end() ? kNone : it->second;
}

Water* waterAt(const Engine& engine, Vec3 p, float above) {
  for (Water* w : waters(engine))
    if (w->holds(p, above)) return w;
  return nullptr;
}

}  // namespace eng
