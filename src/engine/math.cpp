#include "engine/math.h"

#include <algorithm>

namespace eng {

bool nearlyEqual(Vec3 a, Vec3 b, float eps) {
  return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps;
}

static float wrapPositive(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  if (r >= 360.0f) r -= 360.0f;
  return r;
}

namespace {
// What the y angle needs of the matrix of R = Ry * Rx * Rz: element (1,2) is -sin(x), and
// (1,0), (1,1) are cos(x) times sin(z) and cos(z), which gives cos(x) without the loss of
// precision of asin near 90.
struct Tilt {
  Quat q;  // normalised
  float m10, m11, cx;
};

Tilt tiltOf(const Quat& r) {
  Tilt t;
  t.q = r.normalized();
  const Quat& q = t.q;
  t.m10 = 2.0f * (q.x * q.y + q.w * q.z);
  t.m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
  t.cx = std::hypot(t.m10, t.m11);
  return t;
}

// Below this the rounding of the elements outweighs the turn that folding z into y drops.
bool gimbalLocked(const Tilt& t) { return !(t.cx > 3e-4f); }

float yawRadians(const Tilt& t) {
  const Quat& q = t.q;
  if (!gimbalLocked(t)) {
    float m02 = 2.0f * (q.x * q.z + q.w * q.y);
    float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    return std::atan2(m02, m22);
  }
  // Gimbal lock: fold all of the turn into y.
  float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
  float m20 = 2.0f * (q.x * q.z - q.w * q.y);
  return std::atan2(-m20, m00);
}
}  // namespace

Vec3 Quat::eulerAngles() const {
  const Tilt t = tiltOf(*this);
  const Quat& q = t.q;
  float m12 = 2.0f * (q.y * q.z - q.w * q.x);
  float ex = std::atan2(-m12, t.cx);
  float ey = yawRadians(t);
  float ez = gimbalLocked(t) ? 0.0f : std::atan2(t.m10, t.m11);
  return {wrapPositive(ex * kRadToDeg), wrapPositive(ey * kRadToDeg), wrapPositive(ez * kRadToDeg)};
}

float Quat::eulerAngleY() const { return wrapPositive(yawRadians(tiltOf(*this)) * kRadToDeg); }

Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
  Vec3 f = forward.normalized();
  if (f.length() < 1e-6f) return identity();
  Vec3 r = cross(up, f);
  if (r.length() < 1e-6f) {
    // Looking along up: keep the world right (or forward) axis as right, so that straight up
    // and straight down are plain pitches rather than one of them rolled over.
    Vec3 axis = std::fabs(f.x) < 0.9f ? Vec3::right() : Vec3::forward();
    r = axis - f * dot(axis, f);
  }
  r = r.normalized();
  Vec3 u = cross(f, r);
  // Rotation matrix with columns r, u, f.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quat q;
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {0.25f * s, (m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {(m21 - m12) / s, 0.25f * s, (m01 + m10) / s, (m02 + m20) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m02 - m20) / s, (m01 + m10) / s, 0.25f * s, (m12 + m21) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m10 - m01) / s, (m02 + m20) / s, (m12 + m21) / s, 0.25f * s};
  }
  return q.normalized();
}

bool nearlyEqual(const Quat& a, const Quat& b, float eps) {
  float d = std::fabs(a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z);
  return d >= 1.0f - eps;
}

float angleBetween(const Quat& a, const Quat& b) {
  float d = std::fabs(a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z);
  return 2.0f * std::acos(std::min(d, 1.0f)) * kRadToDeg;
}

float deltaAngle(float from, float to) {
  float d = wrapPositive(to - from);
  if (d > 180.0f) d -= 360.0f;
  return d;
}

float lerpAngle(float a, float b, float t) { return a + deltaAngle(a, b) * clamp01(t); }

}  // namespace eng
