#pragma once
// Bodies of water: where a walker swims. A body is a box in its object's axes whose top is the
// water's surface; its bottom reaches down to the floor of the basin it fills. The walking
// character's controller asks the bodies where it stands (character.h), so the state follows
// the water whatever edge a walker crosses.
#include <vector>

#include "engine/behaviour.h"
#include "engine/math.h"

namespace eng {

class Engine;

class Water : public Behaviour {
 public:
  Vec3 center;              // of the box, in the object's axes
  Vec3 size = Vec3::one();  // of the box, in the object's axes

  // World height of the surface.
  float surface() const;
  // Whether `p` lies within the body's extent, from its bottom up to `above` over its surface.
  bool holds(Vec3 p, float above = 0) const;
  // World height of the body's bottom.
  float bottom() const;

  Water() = default;
  // A copy (of a template) is listed when it is enabled, on its own.
  Water(const Water& other) : Behaviour(other), center(other.center), size(other.size) {}
  Water& operator=(const Water&) = delete;
  ~Water() override;

  void whenEnabled() override;
  void whenDisabled() override;
  void inspect(Inspector& in) const override;

 private:
  void unlist();
  const Engine* listedIn_ = nullptr;  // whose list holds it: taken off that list when it goes
};

// The enabled bodies of water of `engine`, in the order they were enabled.
const std::vector<Water*>& waters(const Engine& engine);
// The first enabled body of water holding `p` (within `above` over its surface), or null.
Water* waterAt(const Engine& engine, Vec3 p, float above = 0);

}  // namespace eng
