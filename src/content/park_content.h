#pragma once
// What the park scene's builders share. The park is laid out on a map about 300 m across,
// x and z in [-150, 150], ground at y = 0, north along +z:
//   - the entrance plaza and the start points, spread over the paths: around the centre;
//   - the fun fair (swings, carousel, animal rides, car track, boat lake, bumper-car arena):
//     the south-east quarter, x in [20, 140], z in [-140, 0];
//   - the water park (three slide towers with lifts, pools): the north-west quarter,
//     x in [-140, -20], z in [0, 140].
#include "engine/engine.h"
#include "park/GameManagerScript.h"

namespace content {

struct ParkContent {
  eng::Engine& engine;
  GameManagerScript& gm;
  eng::Object& world;   // parent of the park's placed objects
  eng::Object& canvas;  // parent of the park's on-screen UI
};

// Attractions of the fun fair: zones, seats, cameras, vehicles, paths, opponents, coins.
void addAttractions(ParkContent& park);
// The water park: slide towers, lifts, tube spots, tubes, slide coins, pools, path coins.
void addWaterPark(ParkContent& park);

}  // namespace content
