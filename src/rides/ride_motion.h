#pragma once
// What the nine fair-ride animators share: the two motion primitives, the pose write, and
// binding the moved pieces once when the ride is created. A ride that lacks a piece says so
// in one error line and stands still, rather than writing through a missing object.
#include <cmath>
#include <span>
#include <string_view>

#include "engine/behaviour.h"
#include "engine/math.h"

namespace rides {

// angle ← wrap360(angle + rate · dt): a negative rate keeps the angle in (−360, 0].
inline void spin(float& angle, float rate, float dt) { angle = eng::wrap360(angle + rate * dt); }

// value from the phase before it advances; the phase wraps at 360 (not 2π), as the rides
// always did, so the sine jumps a little once every 360 radians.
inline void sineSwing(float& value, float& phase, float amplitude, float omega, float offset, float dt) {
  value = amplitude * std::sin(phase) + offset;
  phase = eng::wrap360(phase + omega * dt);
}

// All three local Euler angles at once, replacing whatever the model had on every axis.
inline void pose(const eng::Handle<eng::Object>& piece, float x, float y, float z) {
  if (eng::Object* o = piece.get()) o->setLocalEulerAngles({x, y, z});
}

// The same three angles on every piece, converted once.
inline void poseAll(std::span<const eng::Handle<eng::Object>> pieces, float x, float y, float z) {
  const eng::Quat q = eng::Quat::euler(x, y, z);
  for (const auto& piece : pieces)
    if (eng::Object* o = piece.get()) o->localRotation = q;
}

// The piece at `path` below `from`, or an error line naming the ride and the path.
eng::Handle<eng::Object> pieceAt(const eng::Behaviour& ride, const eng::Object* from, std::string_view path);
// An editor-assigned piece must be set; otherwise an error line naming the ride and the field.
bool assigned(const eng::Behaviour& ride, const eng::Handle<eng::Object>& piece, std::string_view field);
// An editor-assigned array must hold at least `count` set pieces.
bool assigned(const eng::Behaviour& ride, std::span<const eng::Handle<eng::Object>> pieces, size_t count,
              std::string_view field);

}  // namespace rides
