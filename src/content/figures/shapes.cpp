#include "content/figures/shapes.h"

#include <cmath>

namespace content::figures {

namespace {

// Two directions square to `axis` and to each other.
void across(eng::Vec3 axis, eng::Vec3& u, eng::Vec3& v) {
  eng::Vec3 a = axis.normalized();
  eng::Vec3 helper = std::fabs(a.y) < 0.9f ? eng::Vec3::up() : eng::Vec3::right();
  u = eng::cross(helper, a).normalized();
  v = eng::cross(a, u);
}

}  // namespace

template <class F>
void MeshBuilder::surface(int rows, int segments, eng::Color c, F at) {
  const auto base = static_cast<uint32_t>(mesh_.vertices.size());
  for (int r = 0; r <= rows; ++r)
    for (int s = 0; s <= segments; ++s) {
      eng::Mesh::Vertex vx;
      const float u = static_cast<float>(r) / static_cast<float>(rows);
      const float v = static_cast<float>(s) / static_cast<float>(segments);
      at(u, v, vx.position, vx.normal);
      vx.u = v;
      vx.v = u;
      vx.color = c;
      mesh_.vertices.push_back(vx);
    }
  const auto stride = static_cast<uint32_t>(segments + 1);
  for (uint32_t r = 0; r < static_cast<uint32_t>(rows); ++r)
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
      const uint32_t a = base + r * stride + s, b = a + 1, d = a + stride, e = d + 1;
      mesh_.indices.insert(mesh_.indices.end(), {a, d, b, b, d, e});
    }
}

void MeshBuilder::ellipsoid(eng::Vec3 centre, eng::Vec3 radii, eng::Color c, eng::Quat turn) {
  surface(8, 12, c, [&](float u, float v, eng::Vec3& p, eng::Vec3& n) {
    const float lat = eng::kPi * (u - 0.5f), lon = 2 * eng::kPi * v;
    const eng::Vec3 unit{std::cos(lat) * std::sin(lon), std::sin(lat), std::cos(lat) * std::cos(lon)};
    p = centre + turn * eng::scale(unit, radii);
    n = (turn * eng::Vec3{unit.x / radii.x, unit.y / radii.y, unit.z / radii.z}).normalized();
  });
}

void MeshBuilder::limb(eng::Vec3 a, eng::Vec3 b, float ra, float rb, eng::Color c) {
  const eng::Vec3 axis = b - a;
  const float len = axis.length();
  if (len < 1e-5f) return ellipsoid(a, {ra, ra, ra}, c);
  eng::Vec3 u, v;
  across(axis, u, v);
  const eng::Vec3 dir = axis / len;
  // Rows: a rounded cap at a, the tapered side, a rounded cap at b.
  surface(10, 12, c, [&](float t, float s, eng::Vec3& p, eng::Vec3& n) {
    const float ang = 2 * eng::kPi * s;
    const eng::Vec3 round = u * std::cos(ang) + v * std::sin(ang);
    float along, radius, slope;
    if (t < 0.3f) {
      const float k = (t / 0.3f) * eng::kPi / 2;  // from the tip of the cap to its equator
      along = -ra * std::cos(k);
      radius = ra * std::sin(k);
      slope = -std::cos(k);
    } else if (t > 0.7f) {
      const float k = ((t - 0.7f) / 0.3f) * eng::kPi / 2;
      along = len + rb * std::sin(k);
      radius = rb * std::cos(k);
      slope = std::sin(k);
    } else {
      const float k = (t - 0.3f) / 0.4f;
      along = len * k;
      radius = eng::lerpf(ra, rb, k);
      slope = (ra - rb) / len;
    }
    p = a + dir * along + round * radius;
    n = (round + dir * slope).normalized();
  });
}

void MeshBuilder::box(eng::Vec3 centre, eng::Vec3 size, eng::Color c, eng::Quat turn) {
  const eng::Vec3 h = size * 0.5f;
  const eng::Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (eng::Vec3 nn : normals) {
    eng::Vec3 a = std::fabs(nn.y) > 0 ? eng::Vec3{1, 0, 0} : eng::Vec3{0, 1, 0};
    eng::Vec3 b = eng::cross(nn, a);
    const auto base = static_cast<uint32_t>(mesh_.vertices.size());
    const float corners[4][2] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}};
    for (const auto& k : corners) {
      eng::Mesh::Vertex vx;
      const eng::Vec3 local = nn + a * k[0] + b * k[1];
      vx.position = centre + turn * eng::scale(local, h);
      vx.normal = turn * nn;
      vx.color = c;
      mesh_.vertices.push_back(vx);
    }
    mesh_.indices.insert(mesh_.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
}

void MeshBuilder::cone(eng::Vec3 base, eng::Vec3 axis, float rBase, float rTop, eng::Color c) {
  const float len = axis.length();
  if (len < 1e-5f) return;
  eng::Vec3 u, v;
  across(axis, u, v);
  const eng::Vec3 dir = axis / len;
  const float slope = (rBase - rTop) / len;
  surface(1, 14, c, [&](float t, float s, eng::Vec3& p, eng::Vec3& n) {
    const float ang = 2 * eng::kPi * s;
    const eng::Vec3 round = u * std::cos(ang) + v * std::sin(ang);
    p = base + dir * (len * t) + round * eng::lerpf(rBase, rTop, t);
    n = (round + dir * slope).normalized();
  });
  // The base's disc, so a brim or a hat is closed below.
  surface(1, 14, c, [&](float t, float s, eng::Vec3& p, eng::Vec3& n) {
    const float ang = 2 * eng::kPi * s;
    p = base + (u * std::cos(ang) + v * std::sin(ang)) * (rBase * t);
    n = -dir;
  });
}

}  // namespace content::figures
