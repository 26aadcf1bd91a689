// The vehicle camera on every drivable vehicle of the real park, driven round for half a minute:
// from the ride's first frame it shows the vehicle from behind, and no frame puts it inside a
// solid (a wall, a post, the arena's roof) or behind one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>

#include "engine/input.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/vehicle.h"
#include "park/GameManagerScript.h"
#include "support/fixtures.h"
#include "support/park.h"

namespace {

using eng::Object;
using eng::Vec3;

// Boards each vehicle of a table and watches the screen camera while the vehicle is driven with
// its steering held. The single test body runs once per row: it boards, lets one frame pass,
// judges the camera's place and aim, then drives for 1800 frames. The drive only gathers the worst
// values and a count, which are judged after the loop, so a bad ride is reported once and not on
// every frame.
struct Drive {
  const char* vehicle;
  const char* zones[2];  // walked onto in turn (the arena's entrance first); none: the drive button
  float steer;           // held with full throttle
};

const Drive kDrives[] = {
    {"Car", {"CarZone", nullptr}, 0.3f},
    {"FreeCar", {nullptr, nullptr}, -0.3f},
    {"Boat", {"BoatZone", nullptr}, 0.4f},
    {"BumperCar", {"ArenaEntrance", "BumperCarZone"}, 0.3f},
};

// gtest finds this by argument lookup and shows the vehicle's name for a failing parameter instead
// of its raw bytes.
void PrintTo(const Drive& d, std::ostream* os) { *os << d.vehicle; }

class VehicleCameraView : public testing_support::RealParkTest, public testing::WithParamInterface<Drive> {
 protected:
  void SetUp() override {
    RealParkTest::SetUp();
    eng::store().setInt("Cash", 5000);
  }
  // The test never lets go of the axes it sets, and an ASSERT may end it early, so the held input
  // is dropped here.
  ~VehicleCameraView() override { eng::input().clear(); }
  void board(const Drive& d) {
    Object& walker = *gm->SelectedCharacter;
    if (!d.zones[0]) {
      testing_support::putOnZone(walker, *engine().find(d.vehicle));
      frames(3);
      ASSERT_TRUE(testing_support::press("CarEnterButton"));
      return;
    }
    for (const char* z : d.zones)
      if (z) {
        testing_support::putOnZone(walker, *engine().find(z));
        frames(3);
      }
    ASSERT_TRUE(testing_support::press("BuyTicketButton"));
  }
};

TEST_P(VehicleCameraView, ShowsTheVehicleFromItsFirstFrameAndNeverFromInsideOrBehindASolid) {
  const Drive& d = GetParam();
  board(d);
  frames(1);
  const eng::Camera* view = eng::screenCamera(engine());
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->object().name, "VehicleCamera");
  Object& cam = view->object();
  Object& vehicle = *engine().find(d.vehicle);
  const auto& follow = *cam.get<eng::VehicleCamera>();
  // The camera's place is distance back and height up, so the straight line to it is the
  // hypotenuse: 4 back and 3 up would give 5. It serves as an upper bound; a camera standing
  // closer passes.
  const float chase = std::hypot(follow.distance, follow.height);
  EXPECT_LE(eng::distance(cam.position(), vehicle.position()), chase + 0.01f) << "at its chase place at once";
  const Vec3 toVehicle = vehicle.position() - cam.position();
  // Compares the cosine of the angle without dividing by the length: 0.99 allows about 8 degrees
  // off the line to the vehicle.
  EXPECT_GT(eng::dot(cam.forward(), toVehicle), 0.99f * toVehicle.length()) << "looking at the vehicle";

  eng::input().setVirtualAxis("Vertical", 1);
  eng::input().setVirtualAxis("Horizontal", d.steer);
  float farthest = 0, deepest = 0, driven = 0;
  int hidden = 0;
  for (int frame = 0; frame < 30 * 60; ++frame) {
    const Vec3 was = vehicle.position();
    frames(1);
    // Summed frame by frame, because a vehicle that keeps turning may end near where it began.
    driven += eng::distance(was, vehicle.position());
    const Vec3 at = cam.position(), eye = vehicle.position() + Vec3{0, 1, 0};
    farthest = std::max(farthest, eng::distance(at, vehicle.position()));
    eng::Box speck;
    speck.center = at;
    speck.half = {0.05f, 0.05f, 0.05f};
    if (const auto in = eng::boxInside(speck)) deepest = std::max(deepest, in->depth);
    const Vec3 way = at - eye;
    // A camera right at the eye point gives no direction to normalise, so such a frame is skipped.
    // Otherwise the ray is only as long as the way to the camera, and solids beyond it do not
    // count.
    if (way.length() > 1e-3f && eng::raycastPast(vehicle, eye, way.normalized(), way.length())) ++hidden;
  }
  EXPECT_GT(driven, 40) << "metres driven";
  std::printf("%s driven %.1f farthest %.2f\n", d.vehicle, driven, farthest);
  EXPECT_LT(farthest, 12) << "the view kept up with the vehicle";
  EXPECT_EQ(deepest, 0) << "the camera was never inside a solid";
  EXPECT_EQ(hidden, 0) << "frames with a solid between the vehicle and the camera";
}

// gtest takes only letters, digits and underscores in these names and wants them unique, so a new
// row's vehicle has to fit that.
std::string driveName(const testing::TestParamInfo<Drive>& info) { return info.param.vehicle; }

INSTANTIATE_TEST_SUITE_P(Park, VehicleCameraView, testing::ValuesIn(kDrives), driveName);

}  // namespace
