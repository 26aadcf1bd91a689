#pragma once
// Simple solids added into one mesh, each in its own colour: what the figures are made of.
#include "engine/render.h"

namespace content::figures {

// How finely the round solids are cut. A solid gets as many segments round as keep its outline
// within `tolerance` metres of the true curve (a pupil a few, a torso many), and never fewer
// than `fewest` nor more than `most`. A face-on rim (an eye against the skin) is the sharpest
// outline a figure shows, and cheap, so it gets `rim` segments at least.
struct Detail {
  float tolerance;
  int fewest, most, rim;
  // Segments round a circle of radius `r` metres.
  int segments(float r) const;
  // How far out a cut solid of radius `r` sets its corners: `fits` times the radius, to cover
  // as much as the round solid, but never beyond the tolerance.
  float outset(float fits, float r) const;
};

class MeshBuilder {
 public:
  MeshBuilder(eng::Mesh& mesh, Detail detail) : mesh_(mesh), detail_(detail) {}
  // An ellipsoid about `centre` with these half-axes, turned by `turn`. A pattern painted on
  // its vertices later needs `rowsAtLeast` bands from pole to pole to show.
  void ellipsoid(eng::Vec3 centre, eng::Vec3 radii, eng::Color c, eng::Quat turn = {}, int rowsAtLeast = 0);
  // An ellipsoid seen face on along its z axis (an eye, a badge): finely cut round its rim,
  // coarsely in depth.
  void facing(eng::Vec3 centre, eng::Vec3 radii, eng::Color c, eng::Quat turn = {});
  // Ends of a limb that lie inside another solid (the ball of the joint above, the trunk).
  enum LimbEnds : unsigned { kBothShown = 0, kStartInside = 1, kEndInside = 2 };
  // A limb from `a` to `b`, round, `ra` thick at a and `rb` at b, with rounded ends; an end
  // inside another solid is rounded coarsely.
  void limb(eng::Vec3 a, eng::Vec3 b, float ra, float rb, eng::Color c, unsigned inside = kBothShown);
  // A box about `centre`, turned by `turn`.
  void box(eng::Vec3 centre, eng::Vec3 size, eng::Color c, eng::Quat turn = {});
  // A cone (or a cut cone when `rTop` > 0) standing from `base` along `axis` for its length.
  void cone(eng::Vec3 base, eng::Vec3 axis, float rBase, float rTop, eng::Color c);
  // Vertices from here on take the colour `pick(position)` instead of their own (patterns).
  template <class F>
  void recolourFrom(size_t first, F pick) {
    for (size_t i = first; i < mesh_.vertices.size(); ++i) mesh_.vertices[i].color = pick(mesh_.vertices[i].position);
  }
  size_t vertexCount() const { return mesh_.vertices.size(); }

 private:
  // Where a grid's first or last row closes to a single point (a pole, a tip): its bands are
  // fans there, without the quads' empty half.
  enum Ends : unsigned { kOpen = 0, kPointFirst = 1, kPointLast = 2 };
  // A grid of rows x segments around an axis: `at(row, v)` gives position and normal for row
  // 0..rows and v in [0, 1].
  template <class F>
  void surface(int rows, int segments, unsigned ends, eng::Color c, F at);
  // An ellipsoid cut into `rows` from pole to pole along its y axis and `segments` round it;
  // `rowsOutline` when the rows make an outline the eye sees, so they are set out to fit it.
  void spheroid(eng::Vec3 centre, eng::Vec3 radii, eng::Color c, eng::Quat turn, int segments, int rows,
                bool rowsOutline);
  eng::Mesh& mesh_;
  Detail detail_;
};

}  // namespace content::figures
