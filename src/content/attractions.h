#pragma once
// The fun fair's content, put together by addAttractions (park_content.h), one file each:
//   attractions.cpp           the entry point, the coin wallet, the reward holders, the buttons
//   attractions_rides.cpp     the eight swings, the swing carousel, the elephant and horse rides
//   attractions_vehicles.cpp  the car and its track coins, the free-drive car, the boat, the
//                             bumper-car arena
//
// Names used by the tour and the tests:
//   zones "Swing1Zone" … "Swing8Zone", "SwingCorselZone", "ElephantZone", "HorseZone",
//   "CarZone", "BoatZone", "BumperCarZone", "ArenaEntrance" (the slides are boarded at their lift
//   cabins "Lift1" … "Lift3", water.cpp);
//   rides "Swing1" … "Swing8", "SwingCorsel", "Elephant", "Horse"; vehicles "Car", "Boat",
//   "BumperCar"; the car's coins "CarCoin0" …; the free-drive car "FreeCar", with its button
//   "CarEnterButton" (shown while the walker stands at the car) and "FreeCarSide"; the shared
//   "VehicleCamera" and the opponents' "AiCarsDriver"; "CoinManager", "Data_Kestrix",
//   "Lovin_Kestrix".
#include <string>
#include <string_view>

#include "content/builders.h"
#include "content/park_content.h"
#include "engine/animation.h"
#include "engine/math.h"
#include "park/ride_kinds.h"

class DataScript;

namespace content::fair {

// The four family seats below `mount`, at the mount's place, a little lower for smaller figures:
// "PlayerSittingPos", "YoungBoyGirlSittingPos", "KidsSittingPosition", "ToonKidPosition".
struct Seats {
  eng::Object* older;
  eng::Object* young;
  eng::Object* kid;
  eng::Object* toon;
};
// Chains hang this far either side of the middle of a hanging seat.
constexpr float kChainHalfSpan = 0.28f;
// Each seat says how it is sat on; with `hold`, it carries the points its seated pose holds on
// to, placed for the reach of its family's figure.
enum class Hold { None, Chains, Reins };
Seats familySeats(eng::Engine& e, eng::Object& mount, eng::SeatKind kind, Hold hold = Hold::None);
// Makes `seat` a seat of that kind, holding on where the figure of `character` reaches.
void holdSeat(eng::Engine& e, eng::Object& seat, eng::SeatKind kind, Hold hold, int character);
// A general boarding zone at `at` (world), with its exit point at `exitAt` (world).
DataScript& boardingZone(ParkContent& park, const std::string& name, eng::Vec3 at, eng::Vec3 exitAt,
                         std::string_view kind, int price, const std::string& question);
// What the zone's ticket rides: the ride's camera, the ride and the seats on it.
void setRide(DataScript& zone, eng::Object& camera, eng::Object& ride, const Seats& seats);

void addSwingRides(ParkContent& park);
void addAnimalRides(ParkContent& park);
void addVehicles(ParkContent& park);

}  // namespace content::fair
