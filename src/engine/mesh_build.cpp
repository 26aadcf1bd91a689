/*
 * Builds a mesh by appending simple solids, swept sections and whole meshes to one vertex and
 * index list. Each shape is laid out around the origin at about unit size, and vertex() applies
 * the Place and the current paint colour as it stores each point. Shapes note the vertex count
 * before they start and offset their indices from it, so calls can be chained in any order. The
 * round solids share lathe for their sides and disc for flat ends. take or share ends the work by
 * moving the mesh out.
 */
#include "engine/mesh_build.h"

#include <algorithm>
#include <cmath>

namespace eng {

MeshBuilder::MeshBuilder(std::string name) { mesh_.name = std::move(name); }

MeshBuilder& MeshBuilder::paint(Color c) {
  colour_ = c;
  return *this;
}

uint32_t MeshBuilder::vertex(const Place& p, Vec3 position, Vec3 normal, float u, float v) {
  // A stretch bends normals the other way: they scale by the inverse of the size.
  auto inv = [](float s) { return std::abs(s) > 1e-6f ? 1 / s : 0.0f; };
  // With size (2, 1, 1) a normal of (0.707, 0.707, 0) becomes (0.354, 0.707, 0), then (0.447,
  // 0.894, 0) once normalised. An axis squeezed to nothing adds 0 instead of dividing by zero, and
  // a normal left without length falls back to up.
  const Vec3 n = p.turn * scale(normal, {inv(p.size.x), inv(p.size.y), inv(p.size.z)});
  const float len = n.length();
  mesh_.vertices.push_back(
      {p.at + p.turn * scale(position, p.size), len > 1e-9f ? n / len : Vec3::up(), u, v, colour_});
  return static_cast<uint32_t>(mesh_.vertices.size() - 1);
}

void MeshBuilder::triangle(uint32_t a, uint32_t b, uint32_t c) { mesh_.indices.insert(mesh_.indices.end(), {a, b, c}); }

MeshBuilder& MeshBuilder::box(const Place& p) {
  const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (Vec3 n : normals) {
    // Any axis at right angles to n will do, so that the cross product has length 1: x for the top
    // and bottom faces, y for the sides. Faces share no vertices, which keeps their normals flat:
    // 24 vertices for a box.
    const Vec3 a = std::abs(n.y) > 0 ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
    const Vec3 b = cross(n, a);
    const Vec3 c = n * 0.5f;
    uint32_t q[4];
    const float corners[4][2] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}};
    for (int i = 0; i < 4; ++i)
      q[i] = vertex(p, c + (a * corners[i][0] + b * corners[i][1]) * 0.5f, n, 0.5f + 0.5f * corners[i][1],
                    0.5f + 0.5f * corners[i][0]);
    triangle(q[0], q[1], q[2]);
    triangle(q[0], q[2], q[3]);
  }
  return *this;
}

// Turns a profile about the y axis. The callback gives radius, height and the normal's y for t
// from 0 to 1. Heights must rise with t, or the triangles turn the other way round; rows and
// segments must be at least 1, as both are divisors.
template <class F>
void MeshBuilder::lathe(const Place& p, int rows, int segments, F at) {
  const auto first = static_cast<uint32_t>(mesh_.vertices.size());
  for (int r = 0; r <= rows; ++r) {
    const float t = static_cast<float>(r) / static_cast<float>(rows);
    float radius, height, ny;
    at(t, radius, height, ny);
    // The sideways part that makes the normal unit length; max keeps a rounding error from putting
    // a negative under the root.
    const float side = std::sqrt(std::max(0.0f, 1 - ny * ny));
    // The last column repeats the first one's position with u = 1, so the texture does not run
    // backwards across the seam. 8 segments give 9 vertices a row.
    for (int s = 0; s <= segments; ++s) {
      const float u = static_cast<float>(s) / static_cast<float>(segments);
      const float a = 2 * kPi * u;
      vertex(p, {radius * std::cos(a), height, radius * std::sin(a)}, {side * std::cos(a), ny, side * std::sin(a)}, u,
             t);
    }
  }
  const auto row = static_cast<uint32_t>(segments + 1);
  for (uint32_t r = 0; r < static_cast<uint32_t>(rows); ++r)
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
      // With 8 segments and first at 0, the cell r = 1, s = 2 starts at 11 and yields the
      // triangles 11, 12, 21 and 11, 21, 20.
      const uint32_t a = first + r * row + s;
      triangle(a, a + 1, a + row + 1);
      triangle(a, a + row + 1, a + row);
    }
}

// The rim gets vertices of its own rather than the side's, so the cap keeps a flat normal and a
// hard edge.
void MeshBuilder::disc(const Place& p, float height, bool up, int segments) {
  const Vec3 n{0, up ? 1.0f : -1.0f, 0};
  const uint32_t middle = vertex(p, {0, height, 0}, n, 0.5f, 0.5f);
  const auto first = static_cast<uint32_t>(mesh_.vertices.size());
  for (int s = 0; s <= segments; ++s) {
    const float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
    vertex(p, {0.5f * std::cos(a), height, 0.5f * std::sin(a)}, n, 0.5f + 0.5f * std::cos(a),
           0.5f + 0.5f * std::sin(a));
  }
  // Wound to face the way its normal points, as the solid's other faces do.
  for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s)
    if (up)
      triangle(middle, first + s, first + s + 1);
    else
      triangle(middle, first + s + 1, first + s);
}

MeshBuilder& MeshBuilder::sphere(const Place& p, int rows, int segments) {
  lathe(p, rows, segments, [](float t, float& radius, float& height, float& ny) {
    // Runs from -90 to 90 degrees, bottom to top. At either pole the radius is about 0, so the
    // whole row falls on one point.
    const float a = kPi * (t - 0.5f);
    radius = 0.5f * std::cos(a);
    height = 0.5f * std::sin(a);
    ny = std::sin(a);
  });
  return *this;
}

MeshBuilder& MeshBuilder::cylinder(const Place& p, int segments) {
  lathe(p, 1, segments, [](float t, float& radius, float& height, float& ny) {
    radius = 0.5f;
    height = t - 0.5f;
    ny = 0;
  });
  disc(p, -0.5f, false, segments);
  disc(p, 0.5f, true, segments);
  return *this;
}

MeshBuilder& MeshBuilder::cone(const Place& p, int segments) {
  // The side's normal leans up by the slope of a cone as tall as it is wide.
  const float ny = 1 / std::sqrt(5.0f);
  lathe(p, 1, segments, [ny](float t, float& radius, float& height, float& slope) {
    radius = 0.5f * (1 - t);
    height = t - 0.5f;
    slope = ny;
  });
  disc(p, -0.5f, false, segments);
  return *this;
}

// Half-spheres squeezed to a quarter of the height each, on a cylinder of half the height.
MeshBuilder& MeshBuilder::capsule(const Place& p, int rows, int segments) {
  lathe(p, rows, segments, [](float t, float& radius, float& height, float& ny) {
    // The caps take 3/8 of t each. With 8 rows, rows 3 and 5 land on the seams at heights -0.25
    // and 0.25; a row count that is not a multiple of 8 misses them and cuts the edge off.
    if (t <= 0.375f || t >= 0.625f) {
      const bool top = t >= 0.625f;
      const float u = top ? (t - 0.625f) / 0.375f : t / 0.375f;  // 0 … 1 along this cap
      const float a = top ? kPi / 2 * u : kPi / 2 * (u - 1);
      radius = 0.5f * std::cos(a);
      height = (top ? 0.25f : -0.25f) + 0.25f * std::sin(a);
      ny = std::sin(a);
    } else {
      radius = 0.5f;
      height = (t - 0.5f) * 2.0f;  // -0.25 … 0.25
      ny = 0;
    }
  });
  return *this;
}

// The tube's centre line has radius 0.5, so before the Place is applied a thickness of 0.2 spans
// radii 0.4 to 0.6.
MeshBuilder& MeshBuilder::ring(const Place& p, float thickness, int segments, int sides) {
  const auto first = static_cast<uint32_t>(mesh_.vertices.size());
  const float r = thickness / 2;
  for (int s = 0; s <= segments; ++s) {
    const float u = static_cast<float>(s) / static_cast<float>(segments);
    const float a = 2 * kPi * u;
    const Vec3 out{std::cos(a), 0, std::sin(a)};
    for (int k = 0; k <= sides; ++k) {
      const float v = static_cast<float>(k) / static_cast<float>(sides);
      const float b = 2 * kPi * v;
      const Vec3 n = out * std::cos(b) + Vec3::up() * std::sin(b);
      vertex(p, out * 0.5f + n * r, n, u, v);
    }
  }
  const auto row = static_cast<uint32_t>(sides + 1);
  for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s)
    for (uint32_t k = 0; k < static_cast<uint32_t>(sides); ++k) {
      const uint32_t a = first + s * row + k;
      triangle(a, a + row, a + row + 1);
      triangle(a, a + row + 1, a + 1);
    }
  return *this;
}

MeshBuilder& MeshBuilder::bar(Vec3 a, Vec3 b, float thickness, int segments) {
  const Vec3 d = b - a;
  const float length = d.length();
  // Ends that coincide give no direction to divide out, so nothing is added.
  if (length < 1e-6f) return *this;
  Place p;
  p.at = (a + b) * 0.5f;
  p.size = {thickness, length, thickness};
  // The right-hand turn acts first and lays the cylinder's y axis along z; lookRotation then
  // points z along the bar. Within about 8 degrees of vertical, right replaces up, which would be
  // almost parallel to the bar. The ends stay open.
  p.turn = Quat::lookRotation(d / length, std::abs(d.y) < 0.99f * length ? Vec3::up() : Vec3::right()) *
           Quat::axisAngle(Vec3::right(), 90);
  lathe(p, 1, segments, [](float t, float& radius, float& height, float& ny) {
    radius = 0.5f;
    height = t - 0.5f;
    ny = 0;
  });
  return *this;
}

MeshBuilder& MeshBuilder::sweep(const std::vector<Vec3>& path, const std::vector<SectionPoint>& section) {
  if (path.size() < 2 || section.size() < 2) return *this;
  // The section's own normals, from the neighbours of each point.
  std::vector<SectionPoint> normals(section.size());
  std::vector<float> along(section.size(), 0);
  for (size_t i = 0; i < section.size(); ++i) {
    // An end point stands in for its own missing neighbour, so its normal comes from the single
    // edge beside it. A section from across -1 to 1 at constant up gets the normal (0, 1).
    const SectionPoint& lo = section[i > 0 ? i - 1 : i];
    const SectionPoint& hi = section[i + 1 < section.size() ? i + 1 : i];
    const float da = hi.across - lo.across, du = hi.up - lo.up;
    const float len = std::max(1e-6f, std::sqrt(da * da + du * du));
    normals[i] = {-du / len, da / len};
    if (i > 0) {
      const float sa = section[i].across - section[i - 1].across, su = section[i].up - section[i - 1].up;
      along[i] = along[i - 1] + std::sqrt(sa * sa + su * su);
    }
  }
  const float width = std::max(1e-6f, along.back());
  const auto first = static_cast<uint32_t>(mesh_.vertices.size());
  float travelled = 0;
  const Place none;
  for (size_t i = 0; i < path.size(); ++i) {
    if (i > 0) travelled += distance(path[i], path[i - 1]);
    // Inner points take the direction between their two neighbours, so both stretches meet in one
    // shared cross-section at a bend.
    Vec3 ahead = path[std::min(i + 1, path.size() - 1)] - path[i > 0 ? i - 1 : 0];
    ahead = ahead.length() > 1e-6f ? ahead.normalized() : Vec3::forward();
    Vec3 side = cross(Vec3::up(), ahead);
    // A vertical stretch has no sideways direction from up, so right is used.
    side = side.length() > 1e-4f ? side.normalized() : Vec3::right();
    const Vec3 up = cross(ahead, side).normalized();
    // Across the section u runs from 0 to 1, but v is the distance travelled: a path 10 long ends
    // at v = 10.
    for (size_t k = 0; k < section.size(); ++k)
      vertex(none, path[i] + side * section[k].across + up * section[k].up,
             side * normals[k].across + up * normals[k].up, along[k] / width, travelled);
  }
  const auto row = static_cast<uint32_t>(section.size());
  for (uint32_t i = 0; i + 1 < static_cast<uint32_t>(path.size()); ++i)
    for (uint32_t k = 0; k + 1 < row; ++k) {
      const uint32_t a = first + i * row + k;
      triangle(a, a + row, a + row + 1);
      triangle(a, a + row + 1, a + 1);
    }
  return *this;
}

MeshBuilder& MeshBuilder::add(const Mesh& m, const Place& p) {
  const auto first = static_cast<uint32_t>(mesh_.vertices.size());
  const Color keep = colour_;
  for (const Mesh::Vertex& v : m.vertices) {
    // vertex() stamps colour_, so the tinted colour is put there for each vertex and the paint
    // restored after the loop.
    colour_ = {v.color.r * keep.r, v.color.g * keep.g, v.color.b * keep.b, v.color.a * keep.a};
    vertex(p, v.position, v.normal, v.u, v.v);
  }
  colour_ = keep;
  for (uint32_t i : m.indices) mesh_.indices.push_back(first + i);
  return *this;
}

// Leaves the builder's mesh moved from, so take or share is the last call on a builder.
Mesh MeshBuilder::take() { return std::move(mesh_); }

std::shared_ptr<const Mesh> MeshBuilder::share() { return std::make_shared<const Mesh>(take()); }

}  // namespace eng
