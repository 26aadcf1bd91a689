#pragma once
// Builds each frame's record of the picture (engine/frame_record.h): the view, what is culled
// and why, the draws in order, the still scenery merged, the figures posed into one stream,
// and what casts into which shadow map and when each map is drawn again. What it keeps from
// frame to frame (which solids have kept still, the merged batches, the shadow maps' state)
// lives here, so the same builder must build every record a display draws, in the order it
// draws them. The quality level changes only the record's settings.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/figure_meshes.h"
#include "engine/frame_record.h"
#include "engine/still_batches.h"

namespace eng {

class Engine;
class Figure;

class FrameBuilder {
 public:
  // A solid farther away than this many times its radius is a speck on the screen; its shadow,
  // smaller still on the map, sooner.
  static constexpr float kSpeckFar = 500;
  static constexpr float kSpeckShadowFar = 120;
  // What moves within this many metres of the eye (and every figure) casts into the moving map
  // drawn every frame; what moves farther away into the one drawn every other frame, where a
  // shadow a frame old does not show.
  static constexpr float kNearShadows = 30;
  // A figure whose reach spans fewer pixels than this on the screen is drawn with its far
  // parts (its height, about 100 pixels).
  static constexpr float kFarFigurePixels = 70;
  // The shadow maps' square moves in steps of this part of its side.
  static constexpr float kShadowSteps = 8;

  // Builds `into` for the view through `camera` (null: from high above the scene's origin) of
  // a `width` x `height` picture at the quality `q`.
  void build(FrameRecord& into, const Engine& e, const Camera* camera, int width, int height, const RenderQuality& q);

 private:
  const MeshFacts& factsOf(const std::shared_ptr<const Mesh>& mesh);
  void setView(FrameRecord& r, const Engine& e, const Camera* camera, int width, int height, const RenderQuality& q);
  void collect(FrameRecord& r, const Engine& e);
  void addSolid(FrameRecord& r, const Object& o, const MeshFacts& m, const Mesh& mesh, const Mat4& model,
                const Material* material, Color c, const Surface& surface);
  void addFigure(FrameRecord& r, const Object& o, const Figure& f, float& nearest);
  void addBatches(FrameRecord& r);
  void addStreams(FrameRecord& r, float nearestFigure);
  void decideShadowMaps(FrameRecord& r);
  void cast(FrameRecord& r, const DrawItem& item, bool still, float nearEdge);

  StillBatches stills_;
  FigureMeshes figures_;
  std::unordered_map<const Mesh*, MeshFacts> meshes_;
  // The state of the shadow maps the records before asked a display to draw.
  struct MapsDrawn {
    bool any = false;
    int size = 0;
    Mat4 light;                         // the sun's view the still map was drawn in
    const Camera* camera = nullptr;     // only compared
    uint64_t stillRevision = 0;
    int turn = 0;  // the far movers' map is drawn on every other turn
  } drawn_;
  std::vector<std::pair<uint64_t, uint32_t>> order_;  // the draws' keys, to sort
  std::vector<DrawItem> unsorted_;
  // Set per build, for the parts that need them.
  const Frustum* view_ = nullptr;
  const Frustum* light_ = nullptr;
  float pixelsPerUnit_ = 0;  // on the screen, of a thing a unit away (a flat view: anywhere)
};

}  // namespace eng
