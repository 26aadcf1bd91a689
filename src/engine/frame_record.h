#pragma once
// A frame's picture as plain data: what a display draws, in which order, into which shadow
// map, and what it leaves out and why. The library builds it (engine/frame_builder.h); a
// display only carries it out, and tests and benchmarks read it with no display at all.
#include <cstdint>
#include <vector>

#include "engine/mat4.h"
#include "engine/render.h"

namespace eng {

class Object;

// The passes of a frame's picture, in the order they are drawn.
enum class DrawPass : uint8_t { Opaque, SeeThrough };
// The variant of the scene's shaders a surface needs: a pixel works out only what its
// surface does.
enum class SurfaceVariant : uint8_t { Solid, Water, Glows };

// Why a solid or figure is not in the picture.
enum class Culled : uint8_t {
  PastDrawDistance,  // it lies wholly beyond the view's reach
  Speck,             // it would cover a pixel or so at its distance
  OutOfView,         // it lies outside the view's box
};
const char* culledName(Culled c);

// The order of draws: pass, then (solids) variant, depth and material, so each shader variant
// is set once and the nearest solids are drawn first and hide what lies behind them; the
// see-through ones by depth from far to near before their variant, since each must blend over
// what lies behind it. `material` only breaks ties: draws of one look follow one another.
uint64_t sortKey(DrawPass pass, SurfaceVariant variant, uint32_t material, float depth);
DrawPass passOfKey(uint64_t key);

// The figures of a frame, posed into world axes, one mesh for all of them: the closed parts'
// triangles (drawn without their back faces) and the others'.
struct FigureStream {
  std::vector<Mesh::Vertex> vertices;
  std::vector<uint32_t> closed, open;
  bool empty() const { return closed.empty() && open.empty(); }
  void clear() {
    vertices.clear();
    closed.clear();
    open.clear();
  }
};

// One draw: a mesh (or a figure stream) in a placement with a look.
struct DrawItem {
  Mat4 model;
  float normals[9];
  // What is drawn: a mesh, which stays unchanged while `meshVersion` does (a display may keep
  // it), or else a figure stream of this frame.
  const Mesh* mesh = nullptr;
  uint64_t meshVersion = 0;
  const FigureStream* stream = nullptr;
  const Material* material = nullptr;  // null: the plain look
  const Surface* surface = nullptr;    // never null
  Color colour;
  SurfaceVariant variant = SurfaceVariant::Solid;
  // The first this many indices are closed solids', drawn without their back faces; a
  // mirroring placement turns which faces are the back ones.
  uint32_t closedIndices = 0;
  bool mirrored = false;
  float distance = 0;                // of its middle from the eye
  uint64_t key = 0;                  // sortKey
  const Object* object = nullptr;    // its renderer's object; null for a batch or a stream
  int batch = -1;                    // of FrameRecord::batches, or -1
};

// A map of the depth the sunlight reaches, seen from the sun.
struct ShadowMapRecord {
  bool redraw = false;  // drawn again this frame; otherwise the display keeps last time's
  std::vector<DrawItem> casters;
};
// The still scenery's map, the near movers' and figures' (drawn every frame), the far movers'
// (every other frame).
enum class ShadowMapKind : uint8_t { Still, NearMovers, FarMovers };
constexpr int kShadowMaps = 3;

// A merged mesh of still solids of one look: in world axes for still scenery (one per 100 m
// square of ground), in the axes of the moving object that carries them for a ride's parts.
struct BatchRecord {
  const Object* anchor = nullptr;  // null: the world's axes
  int cellX = 0, cellZ = 0;        // the square, in the world's axes
  const std::vector<const Object*>* members = nullptr;
  const Mesh* mesh = nullptr;
  bool seen = false, castsShadow = false;
};

struct FigureRecord {
  const Object* object = nullptr;
  float pixels = 0;  // how far it reaches on the screen, in pixels
  bool farParts = false, seen = false, castsShadow = false;
};

struct CulledRecord {
  const Object* object = nullptr;  // null for a batch
  int batch = -1;
  Culled why = Culled::OutOfView;
};

struct FrameRecord {
  FrameRecord() = default;
  // Its draws point into it (the figure streams) and into the builder that built it (the
  // batches' meshes and members): it stays where it was built, valid until the next build.
  FrameRecord(const FrameRecord&) = delete;
  FrameRecord& operator=(const FrameRecord&) = delete;

  // The view.
  const Camera* camera = nullptr;  // null: from high above the scene's origin
  int width = 0, height = 0;
  Vec3 eye;
  Quat look;
  bool flat = false;  // an orthographic view (a map): no fog, no shadows
  float nearClip = 0, farClip = 0;
  float reach = 0;  // metres: what lies wholly beyond is culled; the fog is full there
  Mat4 view, projection, viewProj;
  Color sky;
  float time = 0;  // seconds, for the water's ripples
  float fogFrom = 0, fogTo = 0;
  // The settings the quality level gave.
  RenderQuality quality;
  // Shadows: the sun's view, the way its light travels, the maps and their settings.
  bool shadows = false;
  int shadowMapSize = 0;
  int shadowTaps = 0;  // lookups a pixel: 0 (no shadows), 1, or 4 around it
  float shadowTexel = 0;
  Vec3 sunTravels;
  Mat4 lightViewProj;
  ShadowMapRecord maps[kShadowMaps];
  // The draws of both passes, in sortKey order.
  std::vector<DrawItem> items;
  FigureStream seenFigures, shadowFigures;  // the figures seen, and those casting shadows
  std::vector<FigureRecord> figures;
  std::vector<BatchRecord> batches;
  std::vector<CulledRecord> culled;

  const ShadowMapRecord& map(ShadowMapKind k) const { return maps[static_cast<int>(k)]; }
  // The draw of an object's own renderer, or null (culled, merged into a batch, hidden).
  const DrawItem* itemOf(const Object& o) const;
  const CulledRecord* culledOf(const Object& o) const;
  const FigureRecord* figureOf(const Object& o) const;
  // Whether the object's renderer casts into the map, on its own or in a batch.
  bool castsInto(ShadowMapKind k, const Object& o) const;
  // The batch holding the object, or -1.
  int batchOf(const Object& o) const;
};

}  // namespace eng
