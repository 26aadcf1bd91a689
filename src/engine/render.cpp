/*
 * Checks and assembles triangle meshes, hands out the stock shape meshes and picks the camera that
 * is the view. Cameras enter and leave a list held by the engine as they go on and off, and each
 * going on stamps them with the frame and a running number. screenCamera reads only that list and
 * those stamps, so the view depends on whenEnabled and whenDisabled having run for each change.
 * The mesh helpers and the quality table keep no state that cameras use.
 */
#include "engine/render.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>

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

bool closedSolid(const Mesh& m) {
  if (m.indices.empty() || m.indices.size() % 3 != 0) return false;
  // Corners are matched by place, not by index: a solid's faces carry their own vertices
  // where the normals break at an edge.
  std::unordered_map<uint64_t, uint32_t> corner;
  std::vector<uint32_t> ids(m.vertices.size());
  // Rounds each coordinate to a step of 1/4096 and packs three 21-bit numbers into one key, so
  // 0.25 becomes 1024. The 21 bits tell apart coordinates from -256 to just under 256; beyond that
  // they wrap round.
  auto key = [](Vec3 p) {
    auto q = [](float f) { return static_cast<uint64_t>(static_cast<int64_t>(std::lround(f * 4096.0f)) & 0x1fffff); };
    return q(p.x) | q(p.y) << 21 | q(p.z) << 42;
  };
  for (size_t i = 0; i < m.vertices.size(); ++i)
    ids[i] = corner.try_emplace(key(m.vertices[i].position), static_cast<uint32_t>(corner.size())).first->second;
  // Each edge as it is run: once each way in a closed solid.
  std::unordered_map<uint64_t, int> runs;
  double volume = 0;
  for (size_t t = 0; t < m.indices.size(); t += 3) {
    if (m.indices[t] >= ids.size() || m.indices[t + 1] >= ids.size() || m.indices[t + 2] >= ids.size()) return false;
    const uint32_t a = ids[m.indices[t]], b = ids[m.indices[t + 1]], c = ids[m.indices[t + 2]];
    if (a == b || b == c || c == a) continue;  // no area: shows nothing from either side
    for (auto [from, to] : {std::pair{a, b}, std::pair{b, c}, std::pair{c, a}})
      if (++runs[static_cast<uint64_t>(from) << 32 | to] > 1) return false;
    const Vec3 p = m.vertices[m.indices[t]].position, q = m.vertices[m.indices[t + 1]].position,
               r = m.vertices[m.indices[t + 2]].position;
    // Adds six times the signed volume of the tetrahedron from the origin to this triangle. Over a
    // closed surface the origin's place cancels out, and only the sign of the sum is used.
    volume += dot(p, cross(q, r));
  }
  // Swapping the key's halves gives the same edge run backwards: 3 to 7 needs a 7 to 3. An edge
  // without its partner borders a hole.
  for (const auto& [edge, n] : runs)
    if (!runs.count(edge << 32 | edge >> 32)) return false;
  // In these left-handed axes a front face's corners turn so that the volume comes out negative.
  return volume < 0;
}

bool indicesInRange(const Mesh& mesh) {
  const size_t n = mesh.vertices.size();
  return std::all_of(mesh.indices.begin(), mesh.indices.end(), [n](uint32_t i) { return i < n; });
}

void appendTriangle(std::vector<uint32_t>& into, uint32_t first, const uint32_t* corners, bool mirrored) {
  into.push_back(first + corners[0]);
  // Swapping the last two corners reverses the winding: with `first` 10 and corners 0, 1, 2, a
  // mirrored triangle becomes 10, 12, 11.
  into.push_back(first + corners[mirrored ? 2 : 1]);
  into.push_back(first + corners[mirrored ? 1 : 2]);
}

const Surface& plainSurface() {
  static const Surface kPlain;
  return kPlain;
}

bool Material::glows() const { return !textures.empty() && textures.count("_Illum") > 0; }

const std::shared_ptr<const Mesh>& shapeMesh(Shape s) {
  static const std::shared_ptr<const Mesh> kMeshes[4] = {
      MeshBuilder("box").box({}).share(),
      MeshBuilder("sphere").sphere({}).share(),
      MeshBuilder("cylinder").cylinder({}).share(),
      MeshBuilder("capsule").capsule({}, 8, 12).share(),
  };
  // The value indexes kMeshes directly, so the table must keep the order of Shape. A value outside
  // the enum, negative ones included, gives the box.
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

// The cameras that are on, so the view is found without walking the scene.
class CamerasOn : public Service {
 public:
  std::vector<Handle<Camera>> cameras;
};

CamerasOn& camerasOn(const Engine& e) { return const_cast<Engine&>(e).service<CamerasOn>(); }

}  // namespace

void Camera::whenEnabled() {
  onSinceFrame_ = currentFrame();
  onSinceOrder_ = ++gSwitchings;
  auto& on = camerasOn(engine()).cameras;
  const Handle<Camera> me(this);
  if (std::find(on.begin(), on.end(), me) == on.end()) on.push_back(me);
}

void Camera::whenDisabled() { std::erase(camerasOn(engine()).cameras, Handle<Camera>(this)); }

void Camera::takeView() {
  if (!enabled()) setEnabled(true);
  // Called directly so that a camera already on gets fresh stamps too; whenEnabled looks for the
  // handle first, so the camera is not listed twice.
  whenEnabled();
}

Camera* screenCamera(const Engine& e) {
  auto ahead = [](const Camera& a, const Camera& b) {
    if (a.onSinceFrame() != b.onSinceFrame()) return a.onSinceFrame() > b.onSinceFrame();
    if (a.depth != b.depth) return a.depth > b.depth;
    return a.onSinceOrder() > b.onSinceOrder();
  };
  Camera* best = nullptr;
  for (const Handle<Camera>& h : camerasOn(e).cameras) {
    Camera* c = h.get();
    // Being listed is not enough: the handle may have lost its camera, and the camera must still
    // be active and draw to no image.
    if (c && c->activeAndEnabled() && c->target.slot() == 0 && (!best || ahead(*c, *best))) best = c;
  }
  return best;
}

RenderQuality renderQuality(int level) {
  static constexpr RenderQuality kLevels[6] = {
      {0, 0, 0, 0, 140, false},     {0, 0, 0, 0, 180, false},     {1024, 0, 50, 0, 240, true},
      {2048, 0, 60, 0, 300, true}, {2048, 0, 70, 0, 400, true}, {4096, 1, 90, 4, 500, false},
  };
  // Levels outside the table are clamped: -1 gives level 0 and 9 gives level 5.
  return kLevels[level < 0 ? 0 : (level > 5 ? 5 : level)];
}

}  // namespace eng
