// Meshes built in code: the shared shapes fill their unit box, every index names a vertex,
// normals are unit length and point out of a solid, and placed parts land where they are put.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/mesh_build.h"
#include "engine/render.h"

namespace {

using eng::Mesh;
using eng::Vec3;

struct Bounds {
  Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
};
Bounds boundsOf(const Mesh& m) {
  Bounds b;
  for (const Mesh::Vertex& v : m.vertices) {
    b.lo = {std::min(b.lo.x, v.position.x), std::min(b.lo.y, v.position.y), std::min(b.lo.z, v.position.z)};
    b.hi = {std::max(b.hi.x, v.position.x), std::max(b.hi.y, v.position.y), std::max(b.hi.z, v.position.z)};
  }
  return b;
}

void expectWellFormed(const Mesh& m) {
  ASSERT_FALSE(m.vertices.empty()) << m.name;
  ASSERT_EQ(m.indices.size() % 3, 0u) << m.name;
  for (uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size()) << m.name;
  for (const Mesh::Vertex& v : m.vertices) ASSERT_NEAR(v.normal.length(), 1, 1e-4f) << m.name;
}

void expectNear(Vec3 a, Vec3 b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

TEST(MeshBuild, EveryShapeFillsItsUnitBoxWithOutwardNormals) {
  for (eng::Shape s : {eng::Shape::Box, eng::Shape::Sphere, eng::Shape::Cylinder, eng::Shape::Capsule}) {
    const Mesh& m = *eng::shapeMesh(s);
    SCOPED_TRACE(eng::shapeName(s));
    expectWellFormed(m);
    const Bounds b = boundsOf(m);
    expectNear(b.lo, {-0.5f, -0.5f, -0.5f}, "low corner");
    expectNear(b.hi, {0.5f, 0.5f, 0.5f}, "high corner");
    // A convex solid about the origin: no normal points back at its middle.
    for (const Mesh::Vertex& v : m.vertices) EXPECT_GE(eng::dot(v.normal, v.position), -1e-4f);
  }
  EXPECT_EQ(eng::shapeMesh(eng::Shape::Box).get(), eng::shapeMesh(eng::Shape::Box).get()) << "built once";
}

TEST(MeshBuild, RendererDrawsItsOwnMeshOrElseItsShape) {
  eng::MeshRenderer r;
  r.shape = eng::Shape::Sphere;
  EXPECT_EQ(&r.drawnMesh(), eng::shapeMesh(eng::Shape::Sphere).get());
  r.mesh = eng::MeshBuilder("hut").box({}).share();
  EXPECT_EQ(r.drawnMesh().name, "hut");
}

TEST(MeshBuild, PlacedPartsAreStretchedTurnedAndMovedWithTheirNormals) {
  eng::Place p;
  p.at = {10, 0, 0};
  p.size = {4, 1, 1};
  p.turn = eng::Quat::axisAngle(Vec3::up(), 90);
  const Mesh m = eng::MeshBuilder("plank").paint({1, 0, 0, 1}).box(p).take();
  expectWellFormed(m);
  const Bounds b = boundsOf(m);
  // Four long along x turned a quarter about y runs along z.
  expectNear(b.lo, {9.5f, -0.5f, -2}, "low corner");
  expectNear(b.hi, {10.5f, 0.5f, 2}, "high corner");
  for (const Mesh::Vertex& v : m.vertices) EXPECT_EQ(v.color, (eng::Color{1, 0, 0, 1}));

  // A flattened sphere's normals lean towards the flat axis, as the surface does.
  eng::Place flat;
  flat.size = {1, 0.1f, 1};
  const Mesh disc = eng::MeshBuilder("disc").sphere(flat).take();
  expectWellFormed(disc);
  for (const Mesh::Vertex& v : disc.vertices)
    if (std::abs(v.position.y) > 0.01f) {
      EXPECT_GT(std::abs(v.normal.y), 0.5f);
    }
}

TEST(MeshBuild, BarsRingsAndSweepsReachTheirEnds) {
  const Mesh bar = eng::MeshBuilder("bar").bar({0, 0, 0}, {0, 3, 4}, 0.2f).take();
  expectWellFormed(bar);
  float far = 0;
  for (const Mesh::Vertex& v : bar.vertices) far = std::max(far, eng::distance(v.position, {0, 0, 0}));
  EXPECT_NEAR(far, std::sqrt(25 + 0.01f), 1e-3f);

  const Mesh ring = eng::MeshBuilder("ring").ring({}, 0.2f).take();
  expectWellFormed(ring);
  EXPECT_NEAR(boundsOf(ring).hi.x, 0.6f, 1e-4f) << "the middle line's half a metre and half the tube";
  EXPECT_LE(boundsOf(ring).hi.y, 0.1f + 1e-4f);

  // A half-pipe along a bend: one row of the section at every point of the path.
  std::vector<eng::SectionPoint> section;
  for (int i = 0; i <= 8; ++i) {
    const float a = eng::kPi * (static_cast<float>(i) / 8 - 0.5f);
    section.push_back({std::sin(a), 1 - std::cos(a)});
  }
  const std::vector<Vec3> path = {{0, 0, 0}, {0, 0, 5}, {5, -1, 10}, {10, -2, 10}};
  const Mesh pipe = eng::MeshBuilder("pipe").sweep(path, section).take();
  expectWellFormed(pipe);
  EXPECT_EQ(pipe.vertices.size(), path.size() * section.size());
  EXPECT_EQ(pipe.indices.size(), (path.size() - 1) * (section.size() - 1) * 6);
  // The bottom of the section runs through the path's points; its rims stand a metre up.
  for (size_t i = 0; i < path.size(); ++i) {
    expectNear(pipe.vertices[i * section.size() + 4].position, path[i], "bottom on the path");
    EXPECT_NEAR(pipe.vertices[i * section.size()].position.y - path[i].y, 1, 0.05f);
  }
  EXPECT_TRUE(eng::MeshBuilder("none").sweep({{0, 0, 0}}, section).take().vertices.empty());
}

// A display may leave out the back faces of closed solids only: a sweep, an open tube, an
// inside-out box or a torn box must keep both sides. (A cylinder's bottom once faced inwards.)
TEST(MeshBuild, OnlyClosedSolidsWoundOutwardsAreTakenForClosed) {
  for (eng::Shape s : {eng::Shape::Box, eng::Shape::Sphere, eng::Shape::Cylinder, eng::Shape::Capsule})
    EXPECT_TRUE(eng::closedSolid(*eng::shapeMesh(s))) << eng::shapeName(s);
  EXPECT_TRUE(eng::closedSolid(
      eng::MeshBuilder("parts")
          .box({{0, 0, 0}, Vec3::one(), {}})
          .cone({{3, 0, 0}, {1, 2, 1}, {}})
          .ring({{0, 5, 0}, Vec3::one(), {}}, 0.2f)
          .take()));
  const Mesh box = eng::MeshBuilder("box").box({}).take();
  Mesh insideOut = box;
  for (size_t t = 0; t < insideOut.indices.size(); t += 3)
    std::swap(insideOut.indices[t + 1], insideOut.indices[t + 2]);
  Mesh torn = box;
  torn.indices.resize(torn.indices.size() - 3);
  const std::vector<eng::SectionPoint> halfPipe{{-1, 1}, {-0.7f, 0.3f}, {0, 0}, {0.7f, 0.3f}, {1, 1}};
  const Mesh sweep = eng::MeshBuilder("slide").sweep({{0, 0, 0}, {0, -1, 5}, {2, -2, 9}}, halfPipe).take();
  const Mesh tube = eng::MeshBuilder("bar").bar({0, 0, 0}, {0, 4, 1}, 0.1f).take();  // open at its ends
  const Mesh none;
  for (const Mesh* open : std::vector<const Mesh*>{&insideOut, &torn, &sweep, &tube, &none})
    EXPECT_FALSE(eng::closedSolid(*open)) << open->name;
}

}  // namespace
