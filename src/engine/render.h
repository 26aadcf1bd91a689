#pragma once
// What the scene shows: materials, the meshes and shapes that renderers draw, and cameras. The
// window draws these; headless they are plain data that scripts and tests can read.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/behaviour.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/ui.h"

namespace eng {

class Engine;

// A triangle mesh in an object's own axes. Three indices a triangle, wound counter-clockwise
// seen from the side the normal points to.
struct Mesh {
  struct Vertex {
    Vec3 position;
    Vec3 normal;
    float u = 0, v = 0;  // texture coordinates
    Color color;         // multiplied with the material's colour and texture
  };
  std::string name;
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;
  // Counts edits of a mesh that changes after it was first shown (a posed figure): whoever
  // changes the vertices adds one, so the display takes them up anew.
  uint64_t revision = 0;
};

// True when the mesh is made of closed solids wound as above, their fronts facing out: every
// edge is shared by two triangles that run it opposite ways. Seen from outside, such a mesh
// never shows a back face, so a display need not draw them.
bool closedSolid(const Mesh& m);
// Whether every index names a vertex: drawing a mesh with one past its vertices would read
// beyond them.
bool indicesInRange(const Mesh& m);
// Appends a triangle whose corners are numbered from `first`; a mirroring placement turns the
// faces inside out, so its corners are then taken the other way.
void appendTriangle(std::vector<uint32_t>& into, uint32_t first, const uint32_t* corners, bool mirrored);

// How a look shows beyond its colour: set by whoever makes the look, read by the display.
struct Surface {
  // The look's own texture, made the first time a display asks for it (headless runs never
  // do, so they make none); null: the plain colour.
  const std::shared_ptr<const Picture>& (*texture)() = nullptr;
  // Ground-like surfaces take their texture from the world's axes, `tile` metres a repeat,
  // so a long path and a small step show stones of the same size; others follow the mesh.
  bool followsWorld = false;
  float tile = 1;
  bool water = false;  // rippling, partly see-through, mirrors the sky at a glancing angle
  float shine = 0;     // 0 … 1: how much of the sun a glossy surface throws back
};
// The surface of a material without one: its plain colour, following its mesh.
const Surface& plainSurface();

// A material: named textures that renderers show, and the plain colour a surface has where
// no texture covers it. A texture the game sets as `mainTexture` shows instead of the
// surface's own. A texture named "_Illum" (any picture, even none) makes the surface glow: it
// is drawn in its own colours, unlit and unshadowed.
struct Material {
  std::string name;
  Color color;
  std::shared_ptr<const Picture> mainTexture;
  std::unordered_map<std::string, std::shared_ptr<const Picture>> textures;
  std::shared_ptr<const Surface> surface;  // null: plainSurface()
  const Surface& surfaceOrPlain() const { return surface ? *surface : plainSurface(); }
  bool glows() const;
};

// The solid a renderer draws when it has no mesh of its own, fitted into its box: a cylinder
// and a capsule stand along y.
enum class Shape { Box, Sphere, Cylinder, Capsule };
const char* shapeName(Shape s);
// The shape as a mesh filling the unit box about the origin, built once and shared.
const std::shared_ptr<const Mesh>& shapeMesh(Shape s);

// Draws its object; switching it off hides the object without deactivating it. It draws its
// mesh, or else its shape's, stretched by `size` about `center` in the object's own axes and
// scale (a mesh of its own usually keeps the unit size and no offset).
class MeshRenderer : public Component {
 public:
  std::shared_ptr<Material> material;
  std::shared_ptr<const Mesh> mesh;
  Shape shape = Shape::Box;
  Vec3 size = Vec3::one();
  Vec3 center;
  const Mesh& drawnMesh() const { return mesh ? *mesh : *shapeMesh(shape); }
  void inspect(Inspector& in) const override;
};

// What the player sees through: an object carrying a camera looks along its forward (z) axis.
// Cameras are switched by activating their objects (or enabling the camera). A camera with a
// `target` draws into that UI image instead (a map or a picture-in-picture).
class Camera : public Behaviour {
 public:
  float fieldOfView = 60;      // vertical, degrees
  float orthographicSize = 0;  // above 0: a flat view, this many metres from its centre to the top
  float nearClip = 0.3f, farClip = 1000;
  // Decides only between cameras switched on in the same frame: the higher is the view.
  int depth = 0;
  uint32_t layers = ~0u;                     // bit n set: the camera shows objects of layer n
  Color background{0.56f, 0.79f, 0.96f, 1};  // where nothing is drawn: the sky
  Handle<Image> target;
  bool sees(int layer) const { return layer >= 0 && layer < 32 && (layers >> layer & 1u); }
  // Makes this camera the view from now on, as if it had just been switched on (a follower
  // that starts following through it).
  void takeView();
  void whenEnabled() override;
  void whenDisabled() override;
  void inspect(Inspector& in) const override;
  // When it was last switched on: the frame, and the order among all switchings.
  uint64_t onSinceFrame() const { return onSinceFrame_; }
  uint64_t onSinceOrder() const { return onSinceOrder_; }

 private:
  uint64_t onSinceFrame_ = 0, onSinceOrder_ = 0;
};

// The view: the camera the player sees this frame, or null when no camera draws to the screen.
// This is the one rule (the window draws through it, the mixer hears from it, scripts read it):
// of the switched-on cameras that draw to no image, the one switched on in the latest frame;
// among those switched on in that same frame, the higher `depth`, then the one switched on
// last. So a camera the game switches on for a moment (a ride's, the lift's, a slide's chase
// camera) is the view for that moment, and when it goes off the one switched on before it is
// the view again. The engine tells its services the view at the end of every frame
// (Service::viewDecided). It walks only the cameras that are on and allocates nothing.
Camera* screenCamera(const Engine& e);

// What a quality level (0, the cheapest, to 5) asks of the picture. The settings' Low, Medium
// and High are levels 0, 2 and 4.
struct RenderQuality {
  int shadowMapSize = 0;     // texels a side; 0 leaves shadows out
  int shadowSoftness = 0;    // 0: one lookup a pixel; 1: four around it, for softer edges
  float shadowReach = 0;     // metres around the view that cast shadows
  int antiAliasSamples = 0;  // samples a pixel; 0 or 1 draws each pixel once
  float drawDistance = 0;    // metres: farther solids are left out, the fog is full there
  // One pass over the finished picture that softens its jagged edges: the anti-aliasing of the
  // steps that cannot pay for drawing each pixel many times.
  bool smoothEdges = false;
};
RenderQuality renderQuality(int level);

}  // namespace eng
