#include "content/figures/shapes.h"

#include <algorithm>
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

// How far out to set the corners of an n-gon standing for a circle so that it covers as much
// as the circle does: a coarse cut then keeps the solid's size instead of shrinking it, and a
// figure does not change its size when the window swaps a finer cut for a coarser one.
float fit(int n) {
  const float step = 2 * eng::kPi / static_cast<float>(n);
  return std::sqrt(step / std::sin(step));
}

}  // namespace

float Detail::outset(float fits, float r) const { return r > 0 ? std::min(fits, 1 + tolerance / r) : 1; }

int Detail::segments(float r) const {
  // A chord of a circle cut into n strays r (1 - cos(pi / n)), about r (pi / n)^2 / 2, from it.
  const float n = r > 0 && tolerance > 0 ? eng::kPi * std::sqrt(r / (2 * tolerance)) : 0;
  return std::clamp(static_cast<int>(std::ceil(std::min(n, static_cast<float>(most)))), fewest, most);
}

template <class F>
void MeshBuilder::surface(int rows, int segments, unsigned ends, eng::Color c, F at) {
  const auto base = static_cast<uint32_t>(mesh_.vertices.size());
  for (int r = 0; r <= rows; ++r)
    for (int s = 0; s <= segments; ++s) {
      eng::Mesh::Vertex vx;
      const float v = static_cast<float>(s) / static_cast<float>(segments);
      at(r, v, vx.position, vx.normal);
      vx.u = v;
      vx.v = static_cast<float>(r) / static_cast<float>(rows);
      vx.color = c;
      mesh_.vertices.push_back(vx);
    }
  const auto stride = static_cast<uint32_t>(segments + 1);
  const auto last = static_cast<uint32_t>(rows - 1);
  for (uint32_t r = 0; r <= last; ++r)
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
      const uint32_t a = base + r * stride + s, b = a + 1, d = a + stride, e = d + 1;
      if (r > 0 || !(ends & kPointFirst)) mesh_.indices.insert(mesh_.indices.end(), {a, d, b});
      if (r < last || !(ends & kPointLast)) mesh_.indices.insert(mesh_.indices.end(), {b, d, e});
    }
}

void MeshBuilder::spheroid(eng::Vec3 centre, eng::Vec3 radii, eng::Color c, eng::Quat turn, int segments, int rows,
                           bool rowsOutline) {
  const float largest = std::max({radii.x, radii.y, radii.z});
  const float round = detail_.outset(fit(segments), largest);
  const float meridian = rowsOutline ? detail_.outset(round * fit(2 * rows), largest) / round : 1;
  surface(rows, segments, kPointFirst | kPointLast, c, [&](int r, float v, eng::Vec3& p, eng::Vec3& n) {
    const float lat = eng::kPi * (static_cast<float>(r) / static_cast<float>(rows) - 0.5f), lon = 2 * eng::kPi * v;
    const eng::Vec3 unit{std::cos(lat) * std::sin(lon), std::sin(lat), std::cos(lat) * std::cos(lon)};
    const eng::Vec3 out{unit.x * round * meridian, unit.y * meridian, unit.z * round * meridian};
    p = centre + turn * eng::scale(out, radii);
    n = (turn * eng::Vec3{unit.x / radii.x, unit.y / radii.y, unit.z / radii.z}).normalized();
  });
}

void MeshBuilder::ellipsoid(eng::Vec3 centre, eng::Vec3 radii, eng::Color c, eng::Quat turn, int rowsAtLeast) {
  const int segments = detail_.segments(std::max({radii.x, radii.y, radii.z}));
  spheroid(centre, radii, c, turn, segments, std::max({2, (segments + 1) / 2, rowsAtLeast}), true);
}

void MeshBuilder::facing(eng::Vec3 centre, eng::Vec3 radii, eng::Color c, eng::Quat turn) {
  // Its poles front and back: the rim the eye sees is the round, and the bulge a low dome whose
  // depth nobody sees.
  const int segments = std::max(detail_.rim, detail_.segments(std::max(radii.x, radii.y)));
  spheroid(centre, {radii.x, radii.z, radii.y}, c, turn * eng::Quat::axisAngle({1, 0, 0}, 90), segments, 2, false);
}

void MeshBuilder::limb(eng::Vec3 a, eng::Vec3 b, float ra, float rb, eng::Color c, unsigned inside) {
  const eng::Vec3 axis = b - a;
  const float len = axis.length();
  if (len < 1e-5f) return ellipsoid(a, {ra, ra, ra}, c);
  eng::Vec3 u, v;
  across(axis, u, v);
  const eng::Vec3 dir = axis / len;
  const int segments = detail_.segments(std::max(ra, rb));
  // Rows: a rounded cap at a, the tapered side (straight, so one band), a rounded cap at b.
  // Each cap is a quarter circle, cut as finely as the round, or once where nobody sees it.
  const int round = (segments + 2) / 4;
  const int capA = inside & kStartInside ? 1 : round, capB = inside & kEndInside ? 1 : round;
  const float side = (ra - rb) / len, widen = detail_.outset(fit(segments), std::max(ra, rb));
  surface(capA + capB + 1, segments, kPointFirst | kPointLast, c, [&](int r, float s, eng::Vec3& p, eng::Vec3& n) {
    const float ang = 2 * eng::kPi * s;
    const eng::Vec3 ring = u * std::cos(ang) + v * std::sin(ang);
    float along, radius, slope;
    if (r <= capA) {
      const float k = static_cast<float>(r) / static_cast<float>(capA) * eng::kPi / 2;  // tip to equator
      along = -ra * std::cos(k);
      radius = ra * std::sin(k);
      slope = r == capA ? side : -std::cos(k);
    } else {
      const int j = r - capA - 1;
      const float k = static_cast<float>(j) / static_cast<float>(capB) * eng::kPi / 2;  // equator to tip
      along = len + rb * std::sin(k);
      radius = rb * std::cos(k);
      slope = j == 0 ? side : std::sin(k);
    }
    p = a + dir * along + ring * (radius * widen);
    n = (ring + dir * slope).normalized();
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
  const int segments = detail_.segments(std::max(rBase, rTop));
  const float widen = detail_.outset(fit(segments), std::max(rBase, rTop));
  surface(1, segments, rTop > 0 ? kOpen : kPointLast, c, [&](int r, float s, eng::Vec3& p, eng::Vec3& n) {
    const float ang = 2 * eng::kPi * s;
    const eng::Vec3 round = u * std::cos(ang) + v * std::sin(ang);
    p = base + dir * (len * static_cast<float>(r)) + round * ((r ? rTop : rBase) * widen);
    n = (round + dir * slope).normalized();
  });
  // The base's disc, so a brim or a hat is closed below.
  surface(1, segments, kPointFirst, c, [&](int r, float s, eng::Vec3& p, eng::Vec3& n) {
    const float ang = 2 * eng::kPi * s;
    p = base + (u * std::cos(ang) + v * std::sin(ang)) * (rBase * widen * static_cast<float>(r));
    n = -dir;
  });
}

}  // namespace content::figures
