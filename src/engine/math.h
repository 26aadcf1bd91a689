#pragma once
// Vectors and rotations. Axes: y up, z forward, x right (left-handed). Euler angles are in degrees
// and applied z first, then x, then y; rotations are kept as unit quaternions and converted to
// Euler angles only at the edges.
#include <cmath>

namespace eng {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kRadToDeg = 180.0f / kPi;

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float ax, float ay, float az) : x(ax), y(ay), z(az) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(Vec3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  Vec3& operator-=(Vec3 o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  Vec3& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  constexpr bool operator==(const Vec3&) const = default;
  float length() const { return std::sqrt(x * x + y * y + z * z); }
  Vec3 normalized() const {
    float len = length();
    return len > 1e-12f ? *this / len : Vec3{};
  }
  static constexpr Vec3 zero() { return {0, 0, 0}; }
  static constexpr Vec3 one() { return {1, 1, 1}; }
  static constexpr Vec3 up() { return {0, 1, 0}; }
  static constexpr Vec3 forward() { return {0, 0, 1}; }
  static constexpr Vec3 right() { return {1, 0, 0}; }
};

inline constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }
inline constexpr float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline constexpr Vec3 cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline constexpr Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline float distance(Vec3 a, Vec3 b) { return (a - b).length(); }
inline Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
bool nearlyEqual(Vec3 a, Vec3 b, float eps = 1e-4f);
inline bool isFinite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Sine and cosine of half of `degrees`. Most angles written are a zero on one axis or two,
// which cost no call: sin(±0) is that zero and cos(±0) is 1.
inline void halfSinCos(float degrees, float& s, float& c) {
  const float half = degrees * kDegToRad * 0.5f;
  if (half == 0) {
    s = half;
    c = 1;
  } else {
    s = std::sin(half);
    c = std::cos(half);
  }
}

struct Quat {
  float w = 1, x = 0, y = 0, z = 0;
  constexpr Quat() = default;
  constexpr Quat(float aw, float ax, float ay, float az) : w(aw), x(ax), y(ay), z(az) {}
  static constexpr Quat identity() { return {}; }
  // Rotation by `degrees` about `axis` (any length).
  static Quat axisAngle(Vec3 axis, float degrees) {
    Vec3 n = axis.normalized();
    float half = degrees * kDegToRad * 0.5f;
    float s = std::sin(half);
    return {std::cos(half), n.x * s, n.y * s, n.z * s};
  }
  // Euler degrees, applied z, then x, then y: qy * qx * qz, multiplied out. The products are
  // grouped as that multiplication groups them, so the result is the same to the bit; the
  // added +0 makes a zero part +0 as the multiplication's zero terms did.
  static Quat euler(float ex, float ey, float ez) {
    float sx, cx, sy, cy, sz, cz;
    halfSinCos(ex, sx, cx);
    halfSinCos(ey, sy, cy);
    halfSinCos(ez, sz, cz);
    const float cycx = cy * cx, sysx = sy * sx, cysx = cy * sx, sycx = sy * cx;
    return {cycx * cz + sysx * sz + 0.0f, cysx * cz + sycx * sz + 0.0f, sycx * cz - cysx * sz + 0.0f,
            cycx * sz - sysx * cz + 0.0f};
  }
  static Quat euler(Vec3 e) { return euler(e.x, e.y, e.z); }
  // A rotation whose forward (z) axis points along `forward`, with its up as close to `up` as it can be.
  static Quat lookRotation(Vec3 forward, Vec3 up = Vec3::up());
  // Euler degrees of this rotation, each in [0, 360), as the inverse of euler().
  Vec3 eulerAngles() const;
  // The y of eulerAngles(), the same to the bit, without working out the other two.
  float eulerAngleY() const;
  Quat operator*(const Quat& o) const {
    return {w * o.w - x * o.x - y * o.y - z * o.z, w * o.x + x * o.w + y * o.z - z * o.y,
            w * o.y - x * o.z + y * o.w + z * o.x, w * o.z + x * o.y - y * o.x + z * o.w};
  }
  Vec3 operator*(Vec3 v) const {
    Vec3 u{x, y, z};
    Vec3 t = cross(u, v) * 2.0f;
    return v + t * w + cross(u, t);
  }
  Quat inverse() const { return {w, -x, -y, -z}; }
  Quat normalized() const {
    float n = std::sqrt(w * w + x * x + y * y + z * z);
    if (n < 1e-12f) return identity();
    return {w / n, x / n, y / n, z / n};
  }
  Vec3 forward() const { return *this * Vec3::forward(); }
  Vec3 up() const { return *this * Vec3::up(); }
  Vec3 right() const { return *this * Vec3::right(); }
};

bool nearlyEqual(const Quat& a, const Quat& b, float eps = 1e-4f);  // same rotation (q ~ -q)
float angleBetween(const Quat& a, const Quat& b);                   // degrees

// Remainder of truncating division by 360: keeps the sign of v. Within a turn either way it is
// v itself, which needs no division (most calls wrap a small step).
inline float wrap360(float v) { return v < 360.0f && v > -360.0f ? v : std::fmod(v, 360.0f); }
// Shortest signed difference from `from` to `to`, degrees in (-180, 180].
float deltaAngle(float from, float to);
// Interpolates angles the shorter way round.
float lerpAngle(float a, float b, float t);
inline float clampf(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float clamp01(float v) { return clampf(v, 0.0f, 1.0f); }
inline float lerpf(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace eng
