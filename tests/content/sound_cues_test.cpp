// Sounds that follow the scene: a door's slide each time its flag turns, a bump each time the
// bumper car touches another vehicle and never for anything else it touches.
#include <gtest/gtest.h>

#include "content/builders.h"
#include "content/sound_cues.h"
#include "content/sounds.h"
#include "engine/physics.h"
#include "engine/vehicle.h"
#include "support/fixtures.h"

namespace {

// Each test builds its objects by hand, steps frames and reads the source's oneShots, the record
// of what was asked to play, so no audio has to be listened to.
class SoundCues : public testing_support::EngineTest {
 protected:
  eng::Object& mover(const char* name, eng::Vec3 at) {
    eng::Object& o = engine().create(name);
    o.localPosition = at;
    auto& body = o.add<eng::Body>();
    // Kinematic and without gravity, so the object moves only when the test sets its position.
    body.kinematic = true;
    body.useGravity = false;
    content::addZone(o, {}, {1, 1, 1});
    return o;
  }
};

TEST_F(SoundCues, ADoorSlidesEachTimeItsFlagTurns) {
  eng::Object& door = engine().create("Door");
  auto& animator = door.add<eng::Animator>();
  door.add<eng::SoundSource>().clip = content::soundClip("LiftDoors");
  door.add<content::DoorSound>().flag = "Opendoor";
  frames(1);
  const auto* source = door.get<eng::SoundSource>();
  for (bool open : {true, true, false, true}) {
    animator.setBool("Opendoor", open);
    frames(1);
  }
  EXPECT_EQ(source->oneShots.size(), 3u) << "open, shut, open: the second true changed nothing";

  // Shut and opened again within one frame, the door never moved: no sound.
  animator.setBool("Opendoor", false);
  animator.setBool("Opendoor", true);
  frames(1);
  EXPECT_EQ(source->oneShots.size(), 3u);
  // Shut while the door is switched off, it slides shut as it comes back: one sound then.
  door.setActive(false);
  frames(1);
  door.setActive(true);
  animator.setBool("Opendoor", false);
  frames(1);
  EXPECT_EQ(source->oneShots.size(), 4u);
  // A copy of the door hears its own flag, and the original's turns are no news to it.
  eng::Object& copy = engine().copy(door);
  frames(1);
  const int copyHeard = copy.get<eng::SoundSource>()->oneShotCount;
  animator.setBool("Opendoor", true);
  frames(1);
  EXPECT_EQ(source->oneShots.size(), 5u);
  EXPECT_EQ(copy.get<eng::SoundSource>()->oneShotCount, copyHeard);
  copy.get<eng::Animator>()->setBool("Opendoor", true);
  frames(1);
  EXPECT_EQ(copy.get<eng::SoundSource>()->oneShotCount, copyHeard + 1);
  EXPECT_EQ(source->oneShots.size(), 5u);
}

TEST_F(SoundCues, TheBumperCarBumpsOnlyIntoVehicles) {
  eng::Object& car = mover("BumperCar", {0, 0, 0});
  car.add<eng::SoundSource>();
  car.add<content::BumpSound>().clip = content::soundClip("BumperBump");
  eng::Object& other = mover("Other", {10, 0, 0});
  other.add<eng::VehicleController>();
  eng::Object& post = mover("Post", {0, 0, 10});
  // Both others start 10 units off along different axes, so each can be brought to the car alone.
  frames(2);
  // Half a unit from the car, so the zones overlap.
  post.localPosition = {0, 0, 0.5f};
  frames(3);
  EXPECT_TRUE(car.get<eng::SoundSource>()->oneShots.empty()) << "a post is no vehicle";
  other.localPosition = {0.5f, 0, 0};
  // Three frames in contact and still one bump: the sound marks the start of a touch, not its
  // duration.
  frames(3);
  EXPECT_EQ(car.get<eng::SoundSource>()->oneShots, (std::vector<std::string>{"BumperBump"}));
}

}  // namespace
