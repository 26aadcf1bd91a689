#pragma once
// The attraction kinds a boarding zone can name, and what each one adds to the common steps of
// boarding and leaving. The zones of the content, the park manager and the program's status all
// read this one table, so a kind is spelt in one place and a zone naming a kind outside it
// shows up in a test instead of boarding with the common steps only.
#include <span>
#include <string_view>

#include "park/SoundManager.h"

namespace park {

// What boarding does after the figure is seated.
enum class BoardSteps {
  LiftUp,     // the lift takes the figure up the slide tower; no exit button
  Carousel,   // the driving pose
  Swing,      // the happy pose
  Animal,     // the animal walks its path; the happy pose
  Car,        // drivable, under the walking camera with the radar on the car
  Boat,       // as the car, shown while in use, with the map hidden and two engine sounds off
  BumperCar,  // drivable in the arena against the computer-driven opponents
};

// What the exit button does after the walking character is back.
enum class ExitSteps {
  None,       // slides: the way off is the lift's arrival, not the exit button
  Swing,      // the happy pose; sounds stop
  Animal,     // the animal stops; sounds stop
  Car,        // locked where it stands, visible; the camera orbits the walker again
  Boat,       // as the car, and hidden
  BumperCar,  // the opponents go, the happy pose, then as the boat
};

struct RideKind {
  std::string_view name;  // the kind string, as the zone hands it to the park manager
  BoardSteps board;
  ExitSteps exit;
  // Played (after every sound is stopped) on boarding; none for vehicles, which keep the park's sounds.
  SoundManager::Source SoundManager::*sound;
  std::string_view playerState;  // what the program says the player is doing while on it
};

namespace kind {
inline constexpr std::string_view Slide1 = "Slide 1";
inline constexpr std::string_view Slide2 = "Slide 2";
inline constexpr std::string_view Slide3 = "Slide 3";
inline constexpr std::string_view Swing = "Swing";
inline constexpr std::string_view SwingCorsel = "SwingCorsel";
inline constexpr std::string_view Elephant = "Elephant";
inline constexpr std::string_view Horse = "Horse";
inline constexpr std::string_view Car = "Car";
inline constexpr std::string_view Boat = "Boat";
inline constexpr std::string_view BumperCar = "BumperCar";
}  // namespace kind

std::span<const RideKind> rideKinds();
// The row of `name`, or null for a kind outside the table.
const RideKind* rideKind(std::string_view name);
// The kind of water slide number `no` (1 … 3); empty for any other number.
std::string_view slideKind(int no);

}  // namespace park
