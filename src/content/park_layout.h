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
// The walk or plaza laid topmost at a point of the park (its height aside), or null on the
// grass: the surface a walker on the terrain stands on there.
const GroundPatch* walkAt(eng::Vec3 p);
// The lake in the park's north-east.
const GroundPatch& parkLake();
// The look of the park's floor at (x, z): the topmost walk there, the lake, or the grass.
const char* groundLookAt(float x, float z);

// A body of water let into the ground: the terrain leaves a hole for it, lined with a floor
// and walls, and a swimmer's water (engine/water.h) fills it to its surface.
struct WaterBasin {
  const char* name;
  eng::Vec3 surface;  // the middle of the water's surface
  float width, length;  // along x and z
  float depth;          // from the surface to the floor
  const char* lining;   // the look of its floor and walls
};
// The splash pool (water_pool.cpp), the lake and the boat's lake (attractions_vehicles.cpp).
const std::vector<WaterBasin>& waterBasins();

}  // namespace content
