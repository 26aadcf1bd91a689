#pragma once
// Simple solids added into one mesh, each in its own colour: what the figures are made of.
#include "engine/render.h"

namespace content::figures {

class MeshBuilder {
 public:
  explicit MeshBuilder(eng::Mesh& mesh) : mesh_(mesh) {}
  // An ellipsoid about `centre` with these half-axes, turned by `turn`.
  void ellipsoid(eng::Vec3 centre, eng::Vec3 radii, eng::Color c, eng::Quat turn = {});
  // A limb from `a` to `b`, round, `ra` thick at a and `rb` at b, with rounded ends.
  void limb(eng::Vec3 a, eng::Vec3 b, float ra, float rb, eng::Color c);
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
  // A grid of rows x segments around an axis: `at(u, v)` gives position and normal for
  // u, v in [0, 1].
  template <class F>
  void surface(int rows, int segments, eng::Color c, F at);
  eng::Mesh& mesh_;
};

}  // namespace content::figures
