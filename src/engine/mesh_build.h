#pragma once
// Building meshes in code: solids placed, turned and stretched into one mesh, bodies of
// revolution, and cross-sections swept along a path. Every model of the game is made this way.
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/render.h"

namespace eng {

// Where a part sits in the mesh being built: its unit solid stretched by `size`, turned by
// `turn`, then moved to `at`.
struct Place {
  Vec3 at;
  Vec3 size = Vec3::one();
  Quat turn;
};

// A point of a cross-section: `across` to the side of the path, `up` above it.
struct SectionPoint {
  float across = 0, up = 0;
};

class MeshBuilder {
 public:
  explicit MeshBuilder(std::string name);
  // The vertex colour of what is added from now on (white keeps the material's own).
  MeshBuilder& paint(Color c);
  // The unit solids fill the box from -0.5 to 0.5 on every axis; round ones stand along y.
  MeshBuilder& box(const Place& p);
  MeshBuilder& sphere(const Place& p, int rows = 10, int segments = 16);
  MeshBuilder& cylinder(const Place& p, int segments = 16);
  MeshBuilder& cone(const Place& p, int segments = 16);  // the point at the top
  MeshBuilder& capsule(const Place& p, int rows = 12, int segments = 16);
  // A ring lying in the xz plane about y: its middle line a circle of diameter 1, its tube
  // `thickness` across (before the stretch).
  MeshBuilder& ring(const Place& p, float thickness, int segments = 20, int sides = 8);
  // A round bar of `thickness` from `a` to `b`, in the mesh's own axes.
  MeshBuilder& bar(Vec3 a, Vec3 b, float thickness, int segments = 8);
  // `section` swept along `path`: at every point of the path the section stands square to
  // the way the path runs, its `up` as near the world's up as that allows. Texture u runs
  // along the section, v along the path in metres.
  MeshBuilder& sweep(const std::vector<Vec3>& path, const std::vector<SectionPoint>& section);
  // Another mesh, placed.
  MeshBuilder& add(const Mesh& m, const Place& p);

  size_t vertexCount() const { return mesh_.vertices.size(); }
  Mesh take();
  std::shared_ptr<const Mesh> share();

 private:
  // A body of revolution about y, `rows` bands from bottom to top; `at(t, radius, height,
  // slope)` gives the radius, height and the normal's y part at t in [0, 1].
  template <class F>
  void lathe(const Place& p, int rows, int segments, F at);
  void disc(const Place& p, float height, bool up, int segments);
  uint32_t vertex(const Place& p, Vec3 position, Vec3 normal, float u, float v);
  void triangle(uint32_t a, uint32_t b, uint32_t c);

  Mesh mesh_;
  Color colour_;
};

}  // namespace eng
