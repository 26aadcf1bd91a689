// Which camera the player sees on every ride of the park: on the way in, during the ride (the
// view keeps up with the rider) and after leaving it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <stdexcept>
#include <numbers>
#include <span>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "support/fixtures.h"
#include "support/park.h"

namespace {

using eng::Object;
using eng::Vec3;
using testing_support::press;

enum class Way {
  Ticket,   // walk into the zone, buy the ticket, ride, press the exit button
  Drive,    // a ticket vehicle, driven forward while riding
  FreeCar,  // the drive button by the free car, pressed again to get out
  Slide,    // the lift up, the free tube down, flung into the pool
  Pool,     // walk down the pool's steps into the water
  Watch,    // a fair ride nobody boards: walk up to it
};

struct Ride {
  const char* name;
  Way way;
  const char* place;   // the zone, the tower's number, or the fair ride
  const char* in;      // the view just after boarding
  const char* during;  // the view a few seconds into the ride
  const char* after;   // the view once the player walks again
};

const Ride kRides[] = {
    {"swing", Way::Ticket, "Swing1Zone", "SwingsCamera", "SwingsCamera", "PlayerView"},
    {"swing 8", Way::Ticket, "Swing8Zone", "SwingsCamera", "SwingsCamera", "PlayerView"},
    {"swing carousel", Way::Ticket, "SwingCorselZone", "SwingsCamera", "SwingsCamera", "PlayerView"},
    {"elephant", Way::Ticket, "ElephantZone", "ElephantCamera", "ElephantCamera", "PlayerView"},
    {"horse", Way::Ticket, "HorseZone", "HorseCamera", "HorseCamera", "PlayerView"},
    {"car", Way::Drive, "CarZone", "VehicleCamera", "VehicleCamera", "PlayerView"},
    {"boat", Way::Drive, "BoatZone", "VehicleCamera", "VehicleCamera", "PlayerView"},
    {"bumper car", Way::Drive, "BumperCarZone", "VehicleCamera", "VehicleCamera", "PlayerView"},
    {"free car", Way::FreeCar, "FreeCar", "VehicleCamera", "VehicleCamera", "PlayerView"},
    {"slide 1", Way::Slide, "1", "LiftCam", "TubeView", "PlayerView"},
    {"slide 2", Way::Slide, "2", "LiftCam", "ChaseCam", "PlayerView"},
    {"slide 3", Way::Slide, "3", "LiftCam", "TubeView", "PlayerView"},
    {"pool", Way::Pool, "PoolEntrySouth", "PlayerView", "PlayerView", "PlayerView"},
    {"autoscooter", Way::Watch, "Autoscooter", "PlayerView", "PlayerView", "PlayerView"},
    {"breakdancer", Way::Watch, "Breakdancer", "PlayerView", "PlayerView", "PlayerView"},
    {"dampfkarussell", Way::Watch, "Dampfkarussell", "PlayerView", "PlayerView", "PlayerView"},
    {"flyaway", Way::Watch, "Flyaway", "PlayerView", "PlayerView", "PlayerView"},
    {"frisbee", Way::Watch, "Frisbee", "PlayerView", "PlayerView", "PlayerView"},
    {"octopus", Way::Watch, "Octopus", "PlayerView", "PlayerView", "PlayerView"},
    {"schiffschaukel", Way::Watch, "Schiffschaukel", "PlayerView", "PlayerView", "PlayerView"},
    {"topscan", Way::Watch, "Topscan", "PlayerView", "PlayerView", "PlayerView"},
    {"topspin", Way::Watch, "Topspin", "PlayerView", "PlayerView", "PlayerView"},
};

void PrintTo(const Ride& r, std::ostream* os) { *os << r.name; }

// Farther than this from the one it shows, a view has been left behind.
constexpr float kKeepsUp = 12;

class RideViews : public testing_support::RealParkTest, public testing::WithParamInterface<Ride> {
 protected:
  void SetUp() override {
    RealParkTest::SetUp();
    eng::store().setInt("Cash", 5000);
  }
  ~RideViews() override { eng::input().clear(); }

  Object& walker() { return *gm->SelectedCharacter; }
  Object& named(const std::string& name) {
    Object* o = engine().find(name);
    if (!o) throw std::runtime_error("no active object " + name);
    return *o;
  }
  std::string seen() {
    const eng::Camera* c = eng::screenCamera(engine());
    return c ? c->object().name : "nothing";
  }
  // How far the view stands from whom the player follows: the rider, or the walker.
  float viewDistance() {
    const eng::Camera* c = eng::screenCamera(engine());
    if (!c) return 1e9f;
    const Object& who = walker().activeInHierarchy() ? walker() : *gm->FakeCharacter;
    return eng::distance(c->object().position(), who.position());
  }
  void walkOnto(const std::string& zone) {
    testing_support::putOnZone(walker(), named(zone));
    frames(3);
  }
  bool stepUntil(const std::string& line, float limit) {
    for (int i = 0; i < static_cast<int>(limit * 60) && !eng::log::contains(line); ++i) frames(1);
    return eng::log::contains(line);
  }
  // What was seen at each stage, for the failure message.
  std::string in, during, after;
  float duringDistance = 0;
  void sawIn() {
    frames(2);
    in = seen();
  }
  void sawDuring() {
    during = seen();
    duringDistance = viewDistance();
  }
  void sawAfter() {
    frames(2);
    after = seen();
  }
  void ride(const Ride& r);
};

using ParkSounds = testing_support::RealParkTest;

void RideViews::ride(const Ride& r) {
  switch (r.way) {
    case Way::Ticket:
    case Way::Drive:
      walkOnto(r.place);
      ASSERT_TRUE(press("BuyTicketButton"));
      sawIn();
      if (r.way == Way::Drive) eng::input().setAxis("Vertical", 1);
      seconds(3);
      eng::input().setAxis("Vertical", 0);
      sawDuring();
      ASSERT_TRUE(press("ExitButton"));
      sawAfter();
      return;
    case Way::FreeCar:
      walkOnto("FreeCar");
      ASSERT_TRUE(press("CarEnterButton"));
      sawIn();
      eng::input().setAxis("Vertical", 1);
      seconds(3);
      eng::input().setAxis("Vertical", 0);
      sawDuring();
      ASSERT_TRUE(press("CarEnterButton"));
      sawAfter();
      return;
    case Way::Slide: {
      const std::string n = r.place;
      walkOnto("Lift" + n);
      ASSERT_TRUE(press("BuyTicketButton"));
      sawIn();
      seconds(6);
      EXPECT_EQ(seen(), "PlayerView") << "put out at the top";
      walkOnto("TubeSpot" + n);
      ASSERT_TRUE(press("TubeButton0"));
      seconds(4);
      sawDuring();
      ASSERT_TRUE(stepUntil("Exit", 30));
      frames(2);
      EXPECT_EQ(seen(), "Slide" + n + "ExitCam") << "flung off the tube";
      seconds(1.7f);
      sawAfter();
      return;
    }
    case Way::Pool:
      walkOnto(r.place);
      sawIn();
      seconds(2);
      sawDuring();
      walkOnto("PoolExitEast");
      sawAfter();
      return;
    case Way::Watch: {
      Object& rideRoot = named(r.place);
      walker().setPosition(rideRoot.position() + Vec3{0, 0, -12});
      sawIn();
      seconds(3);
      sawDuring();
      walker().setPosition({0, 0, -100});
      sawAfter();
      return;
    }
  }
}

TEST_P(RideViews, TheRidesCameraIsSeenForTheWholeRideAndTheWalkingViewAfter) {
  const Ride& r = GetParam();
  ride(r);
  EXPECT_EQ(in, r.in) << "on the way in";
  EXPECT_EQ(during, r.during) << "during the ride";
  EXPECT_LT(duringDistance, kKeepsUp) << "the view keeps up with the rider";
  EXPECT_EQ(after, r.after) << "after leaving";
  std::printf("[ view ] %-15s in %-14s during %-14s (%4.1f m away) after %s\n", r.name, in.c_str(), during.c_str(),
              duringDistance, after.c_str());
}

// Every block the mixer hands out.
struct Heard : eng::AudioListener {
  std::vector<int16_t> samples;
  void heard(const int16_t* s, size_t frames) override { samples.assign(s, s + frames * eng::kChannels); }
  int peak() const {
    int top = 0;
    for (int16_t v : samples) top = std::max(top, std::abs(static_cast<int>(v)));
    return top;
  }
};

// On slide 2 the chase camera is the view while the tube runs, so a sound placed on it is heard
// at full and one placed on the tube's own (unseen) view, a few metres off, is out of earshot.
TEST_F(ParkSounds, OnASlide2RunPlacedSoundsAreHeardFromTheChaseCamera) {
  eng::store().setInt("Cash", 100);
  Heard heard;
  eng::mixer().addListener(heard);
  Object& w = *gm->SelectedCharacter;
  w.setPosition(engine().find("Lift2")->find("ExitPoint")->position() + Vec3{0, 12, 0});
  testing_support::putOnZone(w, *engine().find("TubeSpot2"));
  frames(3);
  ASSERT_TRUE(press("TubeButton0"));
  seconds(4);
  ASSERT_EQ(eng::screenCamera(engine())->object().name, "ChaseCam");
  // Every other sound goes quiet, one-shots too, so what is heard is the placed ones.
  for (eng::SoundSource* s : engine().findAll<eng::SoundSource>()) s->setEnabled(false);
  auto placedOn = [&](Object& camera) -> eng::SoundSource& {
    auto& s = engine().create("Placed", &camera).add<eng::SoundSource>();
    s.clip = std::make_shared<const eng::SoundClip>("Level", 5.0f, [](std::span<float> out) {
      for (float& v : out) v = 0.5f;
    });
    s.loop = true;
    s.spatial = true;
    s.minDistance = 0.5f;
    s.maxDistance = 1.5f;
    return s;
  };
  Object* tubeView = gm->SelectedTube->find("TubeView");
  ASSERT_NE(tubeView, nullptr);
  ASSERT_GT(eng::distance(tubeView->position(), engine().find("ChaseCam")->position()), 1.5f);
  eng::SoundSource& onChase = placedOn(*engine().find("ChaseCam"));
  eng::SoundSource& onTube = placedOn(*tubeView);
  onChase.play();
  frames(2);
  EXPECT_NEAR(heard.peak(), 0.5f * std::cos(std::numbers::pi_v<float> / 4) * 32767, 40) << "on the view";
  onChase.stop();
  onTube.play();
  frames(2);
  EXPECT_EQ(heard.peak(), 0) << "on the tube's own view, which is not seen";
  eng::mixer().removeListener(heard);
}

std::string rideName(const testing::TestParamInfo<Ride>& info) {
  std::string n;
  for (const char* c = info.param.name; *c; ++c) n += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  return n;
}

INSTANTIATE_TEST_SUITE_P(EveryRide, RideViews, testing::ValuesIn(kRides), rideName);

}  // namespace
