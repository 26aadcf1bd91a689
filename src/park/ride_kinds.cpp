/*
 * Holds the constant table that turns a kind string into its boarding steps, exit steps, sound and
 * status text, and the lookups into it.
 */
#include "park/ride_kinds.h"

namespace park {

namespace {
using S = SoundManager;
constexpr const char* kLift = "in lift";

// Boarding and exit are chosen separately: SwingCorsel boards as a Carousel but leaves as a Swing.
const RideKind kKinds[] = {
    {kind::Slide1, BoardSteps::LiftUp, ExitSteps::None, &S::LiftSound, kLift},
    {kind::Slide2, BoardSteps::LiftUp, ExitSteps::None, &S::LiftSound, kLift},
    {kind::Slide3, BoardSteps::LiftUp, ExitSteps::None, &S::LiftSound, kLift},
    {kind::Swing, BoardSteps::Swing, ExitSteps::Swing, &S::AudienceSound, "riding Swing"},
    {kind::SwingCorsel, BoardSteps::Carousel, ExitSteps::Swing, &S::AudienceSound, "riding SwingCorsel"},
    {kind::Elephant, BoardSteps::Animal, ExitSteps::Animal, &S::ElephantSound, "riding Elephant"},
    {kind::Horse, BoardSteps::Animal, ExitSteps::Animal, &S::HorseSound, "riding Horse"},
    {kind::Car, BoardSteps::Car, ExitSteps::Car, nullptr, "riding Car"},
    {kind::Boat, BoardSteps::Boat, ExitSteps::Boat, nullptr, "riding Boat"},
    {kind::BumperCar, BoardSteps::BumperCar, ExitSteps::BumperCar, nullptr, "riding BumperCar"},
};
}  // namespace

std::span<const RideKind> rideKinds() { return kKinds; }

const RideKind* rideKind(std::string_view name) {
  // Names must match exactly, including case and the space in "Slide 1".
  for (const RideKind& k : kKinds)
    if (k.name == name) return &k;
  return nullptr;
}

std::string_view slideKind(int no) {
  switch (no) {
    case 1: return kind::Slide1;
    case 2: return kind::Slide2;
    case 3: return kind::Slide3;
  }
  // No row has an empty name, so passing this result to rideKind() gives null.
  return {};
}

}  // namespace park
