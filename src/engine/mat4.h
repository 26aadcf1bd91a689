#pragma once
// 4 x 4 matrices for placing and viewing what is drawn, column-major (the order a graphics
// device reads them in), and the box a view sees. The engine's axes are left-handed; a view
// matrix turns them into the right-handed ones a device's clip space expects.
#include "engine/math.h"

namespace eng {

struct Mat4 {
  float m[16] = {};
  static Mat4 identity();
  float& at(int row, int col) { return m[col * 4 + row]; }
  float at(int row, int col) const { return m[col * 4 + row]; }
  Mat4 operator*(const Mat4& o) const;
  bool operator==(const Mat4& o) const;
};

Mat4 translation(Vec3 t);
Mat4 scaling(Vec3 s);
// Translation, rotation and scale in one, without the general products.
Mat4 placement(Vec3 t, const Quat& q, Vec3 s);
inline Vec3 transformPoint(const Mat4& m, Vec3 p) {
  return {m.m[0] * p.x + m.m[4] * p.y + m.m[8] * p.z + m.m[12], m.m[1] * p.x + m.m[5] * p.y + m.m[9] * p.z + m.m[13],
          m.m[2] * p.x + m.m[6] * p.y + m.m[10] * p.z + m.m[14]};
}
// Of the turning part: below 0, the placement mirrors (a front face comes out a back face).
float determinant(const Mat4& m);
// How much the placement stretches a length at most.
float largestAxis(const Mat4& m);
// A camera's view: the inverse of its placement, with z turned round (it looks down the
// device's negative z).
Mat4 viewMatrix(Vec3 eye, const Quat& q);
Mat4 perspective(float fovDegrees, float aspect, float n, float f);
Mat4 orthographic(float halfWidth, float halfHeight, float n, float f);
// The inverse transpose of the turning part, for normals, as nine floats in columns; a
// flattened axis leaves the normals as they are.
void normalMatrix(const Mat4& m, float out[9]);
// A normal through such a normal matrix.
inline Vec3 turnNormal(const float t[9], Vec3 q) {
  return {t[0] * q.x + t[3] * q.y + t[6] * q.z, t[1] * q.x + t[4] * q.y + t[7] * q.z,
          t[2] * q.x + t[5] * q.y + t[8] * q.z};
}

// The six planes of a view's box, each (a, b, c, d) with a point inside where
// ax + by + cz + d >= 0.
struct Frustum {
  float planes[6][4];
  explicit Frustum(const Mat4& viewProj);
  // Whether the sphere reaches into the box (it may also lie just outside a corner).
  bool touches(Vec3 centre, float radius) const;
};

}  // namespace eng
