#pragma once
// The park's ground plan, shared by the park scene that lays it out and the start-point map
// that draws it: the walks, the plaza and the lake, on the map of park_content.h.
#include <vector>

#include "engine/math.h"

namespace content {

struct GroundPatch {
  const char* name;
  eng::Vec3 position;  // the middle of its base
  eng::Vec3 size;
  float yaw;  // degrees
  const char* look;
};

// The walks and the plaza, in the order they are laid (later ones over earlier ones).
const std::vector<GroundPatch>& parkWalks();
// The lake in the park's north-east.
const GroundPatch& parkLake();

}  // namespace content
