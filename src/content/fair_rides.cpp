// The nine fair rides along the fun fair's north edge and by the car track. Moved pieces are
// empty objects; what shows hangs below them as boxes, so a piece's own scale stays 1 and
// whatever rides on it turns with it.
#include "content/fair_rides.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "content/builders.h"
#include "content/models.h"
#include "content/pictures.h"
#include "content/park_content.h"
#include "rides/RideAutoscooter.h"
#include "rides/RideBreakdancer.h"
#include "rides/RideDampfkarussell.h"
#include "rides/RideFlyaway.h"
#include "rides/RideFrisbee.h"
#include "rides/RideOctopus.h"
#include "rides/RideSchiffschaukel.h"
#include "rides/RideTopscan.h"
#include "rides/RideTopspin.h"

namespace content::fair {

using eng::Object;
using eng::Vec3;

namespace {

Object& piece(eng::Engine& e, const std::string& name, Object& parent, Vec3 at, float yaw = 0) {
  Object& o = e.create(name, &parent);
  o.localPosition = at;
  if (yaw != 0) o.localRotation = eng::Quat::euler(0, yaw, 0);
  return o;
}

// The root is built inactive and woken once its animator is set up, so the animator's
// creation step sees the whole model and its scene-set pieces.
Object& rideRoot(eng::Engine& e, const std::string& name, Object& parent, Vec3 at) {
  Object& root = e.create(name, &parent);
  root.localPosition = at;
  root.setActive(false);
  return root;
}

Object& wake(Object& root) {
  root.setActive(true);
  return root;
}

std::string numbered(const char* pattern, int n) {
  char buf[32];
  std::snprintf(buf, sizeof buf, pattern, n);
  return buf;
}

}  // namespace

Object& autoscooterRide(eng::Engine& e, Object& parent, Vec3 at) {
  Object& root = rideRoot(e, "Autoscooter", parent, at);
  visual(e, "Floor", root, {0, 0.05f, 0}, {12, 0.1f, 12}, "ArenaFloor");
  visual(e, "Roof", root, {0, 4.5f, 0}, {13, 0.3f, 13}, "ArenaCanopy");
  Object& wagen = piece(e, "wagen_center", root, {0, 0.1f, 0});
  const char* looks[] = {"YellowBumper", "GreenBumper", "PurpleBumper", "OrangeBumper", "RedBumper", "BlueBumper"};
  for (int i = 0; i < 6; ++i) {
    Object& car = piece(e, numbered("wagen_%02d", i + 1), wagen, {}, 60.0f * static_cast<float>(i));
    model(e, "Shell", car, {0, 0.45f, 4.2f}, {1.4f, 0.9f, 2}, looks[i], models::bumperCar({1.4f, 0.9f, 2}));
  }
  // A show of the fair, not a ride: a fence all round that a child cannot get through, and a
  // sign on it that sends the way on to the bumper cars that are driven, in their arena.
  for (int k = 0; k < 4; ++k) {
    const bool alongX = k < 2;
    const float off = k % 2 ? 7.5f : -7.5f;
    barrier(solid(visual(e, numbered("Fence%d", k + 1), root, alongX ? Vec3{0, 0.55f, off} : Vec3{off, 0.55f, 0},
                         alongX ? Vec3{15.1f, 1.1f, 0.1f} : Vec3{0.1f, 1.1f, 15.1f}, "Fence")));
  }
  Object& sign = visual(e, "ThisWaySign", root, {-7.65f, 1.7f, -4}, {2.4f, 1.2f, 0.08f}, "Fence");
  sign.localRotation = eng::Quat::euler(0, 90, 0);  // broadside to the west, where walkers come from
  sign.get<eng::MeshRenderer>()->material->mainTexture = bumperCarsThisWayPicture();
  root.add<RideAutoscooter>();
  return wake(root);
}

Object& breakdancerRide(eng::Engine& e, Object& parent, Vec3 at) {
  Object& root = rideRoot(e, "Breakdancer", parent, at);
  Object& plattform = piece(e, "plattform_typ_01a", root, {});
  solid(visual(e, "Base", plattform, {0, 0.3f, 0}, {13, 0.6f, 13}, "RideBase"));
  Object& null = piece(e, "teller_null", plattform, {0, 0.6f, 0});
  Object& teller = piece(e, "teller", null, {});
  visual(e, "Disc", teller, {0, 0.1f, 0}, {11, 0.2f, 11}, "BreakdancerDisc");
  for (int k = 0; k < 4; ++k) {
    // The crosses stand at the corners of the turntable; each holds four gondolas at its tips.
    const float a = eng::kDegToRad * (45.0f + 90.0f * static_cast<float>(k));
    Object& kreuz = piece(e, numbered("kreuz_%02d", k + 1), teller, {3.2f * std::sin(a), 0.2f, 3.2f * std::cos(a)});
    visual(e, "Hub", kreuz, {0, 0.4f, 0}, {0.5f, 0.8f, 0.5f}, "Metal");
    for (int j = 0; j < 4; ++j) {
      const float yaw = 90.0f * static_cast<float>(j);
      const eng::Quat heading = eng::Quat::euler(0, yaw, 0);
      visual(e, numbered("Beam%d", j + 1), kreuz, heading * Vec3{0, 0.7f, 0.8f}, {0.2f, 0.2f, 1.6f}, "Metal")
          .localRotation = heading;
      Object& g = piece(e, numbered("gondel%d", j + 1), kreuz, heading * Vec3{0, 0.2f, 1.6f}, yaw);
      model(e, "Seat", g, {0, 0.4f, 0}, {0.9f, 0.8f, 0.9f}, "BreakdancerGondola", models::gondola({0.9f, 0.8f, 0.9f}));
    }
  }
  root.add<RideBreakdancer>();
  return wake(root);
}

Object& dampfkarussellRide(eng::Engine& e, Object& parent, Vec3 at) {
  Object& root = rideRoot(e, "Dampfkarussell", parent, at);
  solid(visual(e, "Base", root, {0, 0.2f, 0}, {11, 0.4f, 11}, "RideBase"));
  Object& teller = piece(e, "teller", root, {0, 0.4f, 0});
  visual(e, "Floor", teller, {0, 0.1f, 0}, {10, 0.2f, 10}, "CarouselFloor");
  visual(e, "Centre", teller, {0, 2.2f, 0}, {1.6f, 4, 1.6f}, "CarouselPole", eng::Shape::Cylinder);
  model(e, "Roof", teller, {0, 4.9f, 0}, {10.5f, 1.5f, 10.5f}, "CarouselCanopy", models::canopy());
  for (int i = 0; i < 8; ++i) {
    Object& horse = piece(e, numbered("pferd_%02d", i + 1), teller, {}, 45.0f * static_cast<float>(i));
    visual(e, "Pole", horse, {0, 2.2f, 4}, {0.1f, 4, 0.1f}, "Metal", eng::Shape::Cylinder);
    model(e, "Steed", horse, {0, 1.2f, 4}, {0.4f, 0.8f, 1.2f}, "CarouselHorse", models::horse({0.4f, 0.8f, 1.2f}));
  }
  auto& ride = root.add<RideDampfkarussell>();
  ride.teller = teller;
  return wake(root);
}

Object& flyawayRide(eng::Engine& e, Object& parent, Vec3 at) {
  Object& root = rideRoot(e, "Flyaway", parent, at);
  Object& plattform = piece(e, "plattform", root, {});
  solid(visual(e, "Base", plattform, {0, 0.3f, 0}, {8, 0.6f, 8}, "RideBase"));
  solid(visual(e, "Tower", plattform, {0, 1.5f, 0}, {1, 3, 1}, "Metal", eng::Shape::Cylinder));
  // The boom tilts about its x axis at the top of the tower; the wheel sits at its far end.
  Object& arm = piece(e, "arm", plattform, {0, 3, 0});
  visual(e, "Boom", arm, {0, 0, -2.5f}, {0.6f, 0.6f, 5}, "Metal");
  Object& teller = piece(e, "teller", arm, {0, 0.3f, -5});
  visual(e, "Hub", teller, {0, 0.2f, 0}, {1.2f, 0.4f, 1.2f}, "Metal");
  for (int i = 0; i < RideFlyaway::kGondolas; ++i) {
    Object& spoke = piece(e, numbered("teller_arm_%02d", i + 1), teller, {}, 20.0f * static_cast<float>(i));
    visual(e, "Spoke", spoke, {0, 0.2f, 1.5f}, {0.1f, 0.1f, 3}, "Metal");
    Object& g = piece(e, "gondel", spoke, {0, 0, 3});
    model(e, "Seat", g, {0, -0.4f, 0}, {0.5f, 0.5f, 0.5f}, "FlyawayGondola", models::chair({0.5f, 0.5f, 0.5f}));
  }
  root.add<RideFlyaway>();
  return wake(root);
}

Object& frisbeeRide(eng::Engine& e, Object& parent, Vec3 at) {
  Object& root = rideRoot(e, "Frisbee", parent, at);
  // The pendulum hangs from the top beam and swings about its z axis, so the legs stand at the
  // beam's ends along z, out of the pendulum's way.
  solid(visual(e, "LeftLeg", root, {0, 4, -2.5f}, {0.6f, 8, 0.6f}, "Metal", eng::Shape::Cylinder));
  solid(visual(e, "RightLeg", root, {0, 4, 2.5f}, {0.6f, 8, 0.6f}, "Metal", eng::Shape::Cylinder));
  visual(e, "Beam", root, {0, 8, 0}, {0.6f, 0.6f, 5.6f}, "Metal");
  Object& arm = piece(e, "arm", root, {0, 8, 0});
  visual(e, "Rod", arm, {0, -3.3f, 0}, {0.4f, 6.6f, 0.4f}, "Metal", eng::Shape::Cylinder);
  Object& gondel = piece(e, "gondel", arm, {0, -6.8f, 0});
  visual(e, "Disc", gondel, {0, 0, 0}, {4, 0.4f, 4}, "FrisbeeDisc", eng::Shape::Cylinder);
  for (int i = 0; i < 8; ++i) {
    const float a = eng::kPi / 4 * static_cast<float>(i);
    model(e, numbered("Seat%d", i + 1), gondel, {1.5f * std::sin(a), 0.45f, 1.5f * std::cos(a)}, {0.6f, 0.5f, 0.6f},
          "FrisbeeSeat", models::chair({0.6f, 0.5f, 0.6f}))
        .localRotation = eng::Quat::euler(0, 180 + 45.0f * static_cast<float>(i), 0);
  }
  auto& ride = root.add<RideFrisbee>();
  ride.arm = arm;
  ride.gondel = gondel;
  return wake(root);
}

Object& octopusRide(eng::Engine& e, Object& parent, Vec3 at) {
  Object& root = rideRoot(e, "Octopus", parent, at);
  solid(visual(e, "Base", root, {0, 0.2f, 0}, {12, 0.4f, 12}, "RideBase"));
  Object& dreharm = piece(e, "dreharm", root, {0, 2.5f, 0});
  visual(e, "Hub", dreharm, {0, 0, 0}, {1.4f, 2, 1.4f}, "OctopusHub", eng::Shape::Cylinder);
  solid(visual(e, "Column", root, {0, 1.3f, 0}, {0.8f, 2.4f, 0.8f}, "Metal", eng::Shape::Cylinder));
  auto& ride = root.add<RideOctopus>();
  for (int k = 0; k < 4; ++k) {
    // Each arm reaches out along its own x axis; the animator gives it its heading of 90 · k.
    Object& arm = piece(e, numbered("arm_%d", k + 1), dreharm, {}, 90.0f * static_cast<float>(k));
    visual(e, "Beam", arm, {2.5f, 0, 0}, {5, 0.4f, 0.4f}, "Metal");
    Object& kreuz = piece(e, "kreuz", arm, {5, -0.6f, 0});
    for (int g = 0; g < 4; ++g) {
      Object& seat = piece(e, numbered("gondel_%d", g + 1), kreuz, {}, 90.0f * static_cast<float>(g));
      model(e, "Seat", seat, {0, -0.5f, 0.8f}, {0.8f, 0.7f, 0.8f}, "OctopusGondola",
            models::gondola({0.8f, 0.7f, 0.8f}));
    }
    ride.arm.push_back(arm.handle());
    ride.kreuz.push_back(kreuz.handle());
  }
  ride.dreharm = dreharm;
  return wake(root);
}

Object& schiffschaukelRide(eng::Engine& e, Object& parent, Vec3 at) {
  Object& root = rideRoot(e, "Schiffschaukel", parent, at);
  Object& plattform = piece(e, "plattform", root, {});
  solid(visual(e, "Base", plattform, {0, 0.2f, 0}, {10, 0.4f, 4}, "RideBase"));
  // The boat hangs from the axle at the top and swings about the arm's z axis, which the
  // ride's law keeps at the frame's own: the A-frames stand at the axle's ends, along z, and
  // the hull lies along x, the way it swings.
  Object& staender = piece(e, "staender", plattform, {});
  for (float side : {-1.6f, 1.6f}) {
    const char* name = side < 0 ? "LeftFrame" : "RightFrame";
    Object& frame = e.create(name, &staender);
    frame.localPosition = {0, 0, side};
    auto& r = frame.add<eng::MeshRenderer>();
    r.material = material("Metal");
    r.mesh = models::aFrame(7, 5);
    // What a walker meets of it: the feet of its legs.
    for (float foot : {-2.5f, 2.5f})
      solidBox(e, name + std::string(foot < 0 ? "FootWest" : "FootEast"), frame, {foot, 1.5f, 0}, {0.5f, 3, 0.5f});
  }
  visual(e, "Axle", staender, {0, 7, 0}, {0.3f, 0.3f, 3.4f}, "Metal");
  Object& arm = piece(e, "gondel_arm", staender, {0, 7, 0});
  visual(e, "RodsFront", arm, {0, -2.5f, 1}, {0.15f, 5, 0.15f}, "Metal", eng::Shape::Cylinder);
  visual(e, "RodsBack", arm, {0, -2.5f, -1}, {0.15f, 5, 0.15f}, "Metal", eng::Shape::Cylinder);
  model(e, "Hull", arm, {0, -5.3f, 0}, {7, 1.2f, 2}, "SwingBoat", models::swingBoat({7, 1.2f, 2}));
  root.add<RideSchiffschaukel>();
  return wake(root);
}

Object& topscanRide(eng::Engine& e, Object& parent, Vec3 at) {
  Object& root = rideRoot(e, "Topscan", parent, at);
  solid(visual(e, "Base", root, {0, 0.2f, 0}, {6, 0.4f, 6}, "RideBase"));
  solid(visual(e, "Tower", root, {0, 3, 0}, {1, 6, 1}, "Metal", eng::Shape::Cylinder));
  Object& arm = piece(e, "arm", root, {0, 6, 0});
  visual(e, "Beam", arm, {0, 0, 2.5f}, {0.6f, 0.6f, 5}, "Metal");
  Object& kreuz = piece(e, "kreuz", arm, {0, 0, 5});
  visual(e, "Star", kreuz, {0, 0, 0}, {0.8f, 0.8f, 0.8f}, "TopscanStar", eng::Shape::Sphere);
  auto& ride = root.add<RideTopscan>();
  for (int k = 0; k < 6; ++k) {
    Object& g = piece(e, numbered("gondel_%d", k + 1), kreuz, {}, 60.0f * static_cast<float>(k));
    model(e, "Seat", g, {0, -1, 1.2f}, {0.9f, 0.7f, 0.9f}, "TopscanGondola", models::chair({0.9f, 0.7f, 0.9f}));
    ride.gondeln.push_back(g.handle());
  }
  ride.arm = arm;
  ride.kreuz = kreuz;
  return wake(root);
}

Object& topspinRide(eng::Engine& e, Object& parent, Vec3 at) {
  Object& root = rideRoot(e, "Topspin", parent, at);
  solid(visual(e, "Base", root, {0, 0.2f, 0}, {10, 0.4f, 6}, "RideBase"));
  solid(visual(e, "LeftTower", root, {-4, 3.5f, 0}, {0.8f, 7, 0.8f}, "Metal"));
  solid(visual(e, "RightTower", root, {4, 3.5f, 0}, {0.8f, 7, 0.8f}, "Metal"));
  // The arms loop about the axle's x axis; the bench hangs at their ends.
  Object& achse = piece(e, "rotationsarm_achse", root, {0, 7, 0});
  visual(e, "Axle", achse, {0, 0, 0}, {0.4f, 8, 0.4f}, "Metal", eng::Shape::Cylinder).localRotation =
      eng::Quat::euler(0, 0, 90);
  visual(e, "LeftArm", achse, {-3.6f, -2, 0}, {0.3f, 4, 0.3f}, "Metal");
  visual(e, "RightArm", achse, {3.6f, -2, 0}, {0.3f, 4, 0.3f}, "Metal");
  Object& gondel = piece(e, "gondel", achse, {0, -4, 0});
  visual(e, "BenchRow", gondel, {0, -0.75f, -0.2f}, {7, 0.3f, 1.4f}, "TopspinBench");
  for (int i = 0; i < 6; ++i)
    model(e, numbered("Seat%d", i + 1), gondel, {-2.9f + 1.16f * static_cast<float>(i), -0.3f, 0}, {1, 0.8f, 0.9f},
          "TopspinBench", models::chair({1, 0.8f, 0.9f}));
  root.add<RideTopspin>();
  return wake(root);
}

void addFairRides(ParkContent& park) {
  eng::Engine& e = park.engine;
  Object& group = e.create("FairRides", &park.world);
  // Seven along the fair's north edge, between the cross avenue and the swings; two between
  // the car track and the lake.
  autoscooterRide(e, group, {30, 0, -12});
  breakdancerRide(e, group, {46, 0, -12});
  dampfkarussellRide(e, group, {62, 0, -12});
  flyawayRide(e, group, {78, 0, -12});
  frisbeeRide(e, group, {94, 0, -12});
  octopusRide(e, group, {110, 0, -12});
  schiffschaukelRide(e, group, {126, 0, -12});
  topscanRide(e, group, {80, 0, -98});
  topspinRide(e, group, {80, 0, -124});
}

}  // namespace content::fair
