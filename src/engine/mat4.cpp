/*
 * Builds the matrices that place, view and project what is drawn, and the planes that decide
 * whether a sphere can be seen. Points are columns, so in a product the right-hand factor acts
 * first and a move sits in column 3. A projection times a view matrix gives what Frustum takes its
 * planes from.
 */
#include "engine/mat4.h"

#include <algorithm>
#include <cmath>

namespace eng {

Mat4 Mat4::identity() {
  Mat4 r;
  r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1;
  return r;
}

Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 r;
  for (int c = 0; c < 4; ++c)
    for (int rr = 0; rr < 4; ++rr) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += at(rr, k) * o.at(k, c);
      r.at(rr, c) = s;
    }
  return r;
}

// Exact comparison, with no tolerance: 0 equals -0, and a matrix holding a NaN does not equal
// itself.
bool Mat4::operator==(const Mat4& o) const { return std::equal(m, m + 16, o.m); }

Mat4 translation(Vec3 t) {
  Mat4 r = Mat4::identity();
  r.at(0, 3) = t.x;
  r.at(1, 3) = t.y;
  r.at(2, 3) = t.z;
  return r;
}

Mat4 scaling(Vec3 s) {
  Mat4 r = Mat4::identity();
  r.at(0, 0) = s.x;
  r.at(1, 1) = s.y;
  r.at(2, 2) = s.z;
  return r;
}

Mat4 placement(Vec3 t, const Quat& q, Vec3 s) {
  Mat4 r = Mat4::identity();
  // Each column is where the rotation sends one stretched axis, which is what translation *
  // rotation * scaling would multiply out to.
  const Vec3 axes[3] = {q * Vec3{s.x, 0, 0}, q * Vec3{0, s.y, 0}, q * Vec3{0, 0, s.z}};
  for (int c = 0; c < 3; ++c) {
    r.at(0, c) = axes[c].x;
    r.at(1, c) = axes[c].y;
    r.at(2, c) = axes[c].z;
  }
  r.at(0, 3) = t.x;
  r.at(1, 3) = t.y;
  r.at(2, 3) = t.z;
  return r;
}

float determinant(const Mat4& m) {
  return m.at(0, 0) * (m.at(1, 1) * m.at(2, 2) - m.at(1, 2) * m.at(2, 1)) -
         m.at(0, 1) * (m.at(1, 0) * m.at(2, 2) - m.at(1, 2) * m.at(2, 0)) +
         m.at(0, 2) * (m.at(1, 0) * m.at(2, 1) - m.at(1, 1) * m.at(2, 0));
}

float largestAxis(const Mat4& m) {
  float best = 0;
  // Squared lengths are compared, so one root at the end is enough. A mirrored axis counts by its
  // size: scales 1, -3, 2 give 3.
  for (int c = 0; c < 3; ++c)
    best = std::max(best, m.at(0, c) * m.at(0, c) + m.at(1, c) * m.at(1, c) + m.at(2, c) * m.at(2, c));
  return std::sqrt(best);
}

Mat4 viewMatrix(Vec3 eye, const Quat& q) {
  Mat4 inv = Mat4::identity();
  const Vec3 axes[3] = {q * Vec3::right(), q * Vec3::up(), q * Vec3::forward()};
  for (int r = 0; r < 3; ++r) {
    // A rotation's inverse is its transpose, so the axes go in as rows. From an eye at z = -10
    // looking along +z, the origin lands at z = -10, ahead of the device's camera.
    const float sign = r == 2 ? -1.0f : 1.0f;
    inv.at(r, 0) = sign * axes[r].x;
    inv.at(r, 1) = sign * axes[r].y;
    inv.at(r, 2) = sign * axes[r].z;
    inv.at(r, 3) = -sign * dot(axes[r], eye);
  }
  return inv;
}

Mat4 perspective(float fovDegrees, float aspect, float n, float f) {
  const float t = 1.0f / std::tan(fovDegrees * kDegToRad / 2);
  Mat4 r;
  r.at(0, 0) = t / aspect;
  r.at(1, 1) = t;
  // With the -1 below, w becomes -z, and the division by w brings depth to -1 … 1. For n = 1 and f
  // = 3 the two terms are -2 and -3: z = -1 gives -1 / 1 and z = -3 gives 3 / 3. Equal n and f
  // would divide by zero.
  r.at(2, 2) = (f + n) / (n - f);
  r.at(2, 3) = 2 * f * n / (n - f);
  r.at(3, 2) = -1;
  return r;
}

Mat4 orthographic(float halfWidth, float halfHeight, float n, float f) {
  Mat4 r = Mat4::identity();
  r.at(0, 0) = 1 / halfWidth;
  r.at(1, 1) = 1 / halfHeight;
  r.at(2, 2) = -2 / (f - n);
  r.at(2, 3) = -(f + n) / (f - n);
  return r;
}

void normalMatrix(const Mat4& m, float out[9]) {
  const float a = m.at(0, 0), b = m.at(0, 1), c = m.at(0, 2);
  const float d = m.at(1, 0), e = m.at(1, 1), f = m.at(1, 2);
  const float g = m.at(2, 0), h = m.at(2, 1), i = m.at(2, 2);
  const float co[9] = {e * i - f * h,    -(d * i - f * g), d * h - e * g,    -(b * i - c * h), a * i - c * g,
                       -(a * h - b * g), b * f - c * e,    -(a * f - c * d), a * e - b * d};
  const float det = a * co[0] + b * co[1] + c * co[2];
  // Too flat to divide by: the matrix's own 3 x 3 part is handed out instead, in column order.
  if (std::abs(det) < 1e-12f) {
    const float same[9] = {a, d, g, b, e, h, c, f, i};
    std::copy(same, same + 9, out);
    return;
  }
  // The inverse's transpose is the cofactor matrix over the determinant; row r of it is
  // column r in the device's order.
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) out[col * 3 + row] = co[row * 3 + col] / det;
}

Frustum::Frustum(const Mat4& vp) {
  for (int i = 0; i < 3; ++i)
    for (int sign = 0; sign < 2; ++sign) {
      float* p = planes[i * 2 + sign];
      const float s = sign ? -1.0f : 1.0f;
      // Clip space keeps -w <= x <= w, so row 3 plus row i bounds the low side and row 3 minus row
      // i the high side.
      for (int c = 0; c < 4; ++c) p[c] = vp.at(3, c) + s * vp.at(i, c);
      // Scaled to a unit normal, a plane gives true distances, which touches() needs to compare
      // with a radius.
      const float len = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
      if (len > 0)
        for (int c = 0; c < 4; ++c) p[c] /= len;
    }
}

bool Frustum::touches(Vec3 c, float r) const {
  for (const auto& p : planes)
    if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -r) return false;
  return true;
}

}  // namespace eng
