#pragma once
// The water park's content: what the character templates need from it, and the pieces that
// addWaterPark (park_content.h) puts together, one file each:
//   water.cpp        the three slide towers: lift cabins, tube spots, slides, slide coins
//   water_tubes.cpp  the tube templates, their prices and the tube panel's buttons
//   water_pool.cpp   the splash pool with its entry and exit zones, and the path coins
#include "content/park_content.h"
#include "engine/engine.h"

namespace content {

// Gives a walking character model (the template root tagged "Player") its reactions to the
// park's zones, with the pickup effect shown where it collects a coin.
void addWalkingCharacterTriggers(eng::Object& walkingRoot);

namespace water {

// Names used by other builders and by the tour, with i = 1 … 3 the slide number:
//   "Lift<i>" the cabin (LiftScript), with the children "PlayerSittingPos",
//     "YoungBoyGirlSittingPos", "KidsSittingPosition", "ToonKidPosition" (seats for the ticket
//     ride), "ExitPoint" (where the player is put out; at the top once the cabin is up),
//     "LiftCam", "FrontDoor", "BackDoor" and the walk-in zones "Lift<i>EnterZone",
//     "Lift<i>CabinZone", "Lift<i>ExitZone";
//   "TubeSpot<i>" the tube-selection spot at the top of the tower;
//   "PoolExitEast", "PoolExitNorth" the pool's exit zones.
inline constexpr float kTowerHeight = 12;  // the lift's trip, metres

void addTubes(ParkContent& park);
void addPoolAndPathCoins(ParkContent& park);

}  // namespace water
}  // namespace content
