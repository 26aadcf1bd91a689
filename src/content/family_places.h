#pragma once
// Points an attraction holds out to its rider (footrests), moved for the chosen character's
// family each time the attraction comes out: a place within one family's reach is out of
// another's, and the rigs that pin limbs onto the points take them as they find them.
#include <array>
#include <vector>

#include "engine/behaviour.h"
#include "engine/object.h"

namespace content {

class FamilyPlaces : public eng::Behaviour {
 public:
  struct Point {
    eng::Handle<eng::Object> object;
    std::array<eng::Vec3, 4> localPosition;  // by family: kid, toon kids, young, older
  };
  std::vector<Point> points;

  void whenEnabled() override;
};

}  // namespace content
