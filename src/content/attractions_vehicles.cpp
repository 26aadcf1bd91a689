// The car on its coin track, the boat on the lake and the bumper-car arena, in the south half
// of the fun fair. The three share the park's vehicle follow camera.
#include <iterator>
#include <string>
#include <type_traits>

#include "characters/IKPoints.h"
#include "characters/IKPointsKid.h"
#include "characters/IKPointsYoungBoyGirl.h"
#include "characters/IkPointsToonKid.h"
#include "content/figures/figures.h"
#include "content/attractions.h"
#include "content/builders.h"
#include "content/coin_feedback.h"
#include "progress/coin_pickup.h"
#include "content/models.h"
#include "content/pictures.h"
#include "content/prices.h"
#include "content/sound_cues.h"
#include "content/sounds.h"
#include "engine/animation.h"
#include "engine/audio.h"
#include "engine/physics.h"
#include "engine/ui.h"
#include "engine/vehicle.h"
#include "rides/ArenaPosition.h"
#include "rides/CarEnterScript.h"
#include "rides/CarScript.h"
#include "rides/DataScript.h"
#include "roster/roster.h"

namespace content::fair {

using eng::Object;
using eng::Vec3;

namespace {

constexpr Vec3 kCarStart{40, 0, -100};  // facing north, up the track's west straight
constexpr Vec3 kTrackCentre{52, 0, -108};
constexpr Vec3 kFreeCarStart{30, 0, -134};  // by the fair's south fence, facing east
constexpr float kGetOutReach = 4;           // from the free car's middle to where its driver gets out
constexpr float kGetOutClearance = 0.5f;    // kept clear past that point
constexpr Vec3 kLakeCentre{112, 0, -118};
constexpr Vec3 kLakeSize{40, 0, 30};
constexpr Vec3 kArenaCentre{120, 0, -72};

// A driven body: moved by its controller, touching zones through its own trigger volume.
Object& vehicle(eng::Engine& e, const std::string& name, Object* parent, Vec3 size, const std::string& look,
                models::MeshRef shape) {
  Object& v = parent ? e.create(name, parent) : e.createTemplate(name);
  // Child 0 is what the radar follows while the vehicle is driven.
  e.create(name + "RadarPoint", &v).localPosition = {0, 0, size.z / 2};
  // The shell is solid: a walker stops at the vehicle's side, and the vehicle at a wall.
  Object& shell = solid(model(e, "Shell", v, {0, size.y / 2, 0}, size, look, std::move(shape)));
  auto& body = v.add<eng::Body>();
  body.kinematic = true;
  body.useGravity = false;
  // A hand's breadth past the shell, so that two vehicles stopped shell to shell touch.
  addZone(v, {0, size.y / 2, 0}, size + Vec3{0.2f, 0, 0.2f});
  v.add<eng::VehicleController>().shell = *shell.get<eng::BoxCollider>();
  return v;
}

// The vehicle's motor, heard from the vehicle while it is driven.
void motor(Object& v, const char* clip, float volume) {
  auto& s = v.add<eng::SoundSource>();
  s.clip = soundClip(clip);
  s.volume = volume;
  s.loop = true;
  s.spatial = true;
  s.minDistance = 3;
  s.maxDistance = 40;
  v.get<eng::VehicleController>()->engineSound = s;
}

// Where the driver sits, in the vehicle's own frame.
struct Cockpit {
  Vec3 seat;
};

// The four families' hand and foot points: hands on the wheel ahead of the chest, feet on the
// floor ahead of the seat, each within the reach of that family's figure sitting on its own
// seat (PlayerSittingPos and the lower seats of smaller figures). Each set is off until a
// boarding hands it to the rig.
struct Four {
  eng::Handle<Object> leftHand, rightHand, leftFoot, rightFoot;
};

Four limbPoints(eng::Engine& e, Object& holder, const Cockpit& c, int character, float drop) {
  const figures::SeatedHold hold = figures::seatedHold(character);
  const Vec3 seat = c.seat + Vec3{0, -drop, 0};
  const Vec3 hand = hold.hand, foot = hold.foot;
  auto at = [&](const char* n, Vec3 p) {
    Object& o = e.create(n, &holder);
    o.localPosition = seat + p;
    return o.handle();
  };
  return {at("LeftHand", {-hand.x, hand.y, hand.z}), at("RightHand", hand), at("LeftFoot", {-foot.x, foot.y, foot.z}),
          at("RightFoot", foot)};
}

template <class Holder>
void targetSet(eng::Engine& e, Object& v, const char* name, const Cockpit& c, int character, float drop) {
  Object& o = e.create(name, &v);
  const Four f = limbPoints(e, o, c, character, drop);
  Holder& h = o.add<Holder>();
  if constexpr (std::is_same_v<Holder, IKPoints>) {
    h.leftPoint = f.leftHand;
    h.rightPoint = f.rightHand;
    h.LeftFootPoint = f.leftFoot;
    h.RightFootPoint = f.rightFoot;
  } else {
    h.leftHand = f.leftHand;
    h.rightHand = f.rightHand;
    h.LeftFoot = f.leftFoot;
    h.RightFoot = f.rightFoot;
  }
  h.setEnabled(false);
}

// How much lower than the driver's seat each family sits (older, young, toon kids, kid): on the
// family seats of familySeats, or all on the one seat itself.
constexpr float kFamilySeatDrops[4] = {0, 0.05f, 0.1f, 0.15f};
constexpr float kOneSeat[4] = {0, 0, 0, 0};

// The wheel, just beyond where the hands of a figure of the character sitting on `seat` hold it.
void steeringWheel(eng::Engine& e, Object& v, Vec3 seat, int character) {
  const figures::SeatedHold hold = figures::seatedHold(character);
  Object& wheel = visual(e, "SteeringWheel", v, seat + Vec3{0, hold.hand.y, hold.hand.z + 0.03f}, {0.42f, 0.04f, 0.42f},
                         "Asphalt", eng::Shape::Cylinder);
  wheel.localRotation = eng::Quat::euler(-60, 0, 0);
}

void addTargetSets(eng::Engine& e, Object& v, const Cockpit& c, const float (&drop)[4] = kFamilySeatDrops) {
  targetSet<IKPoints>(e, v, "IKPoints", c, 5, drop[0]);
  targetSet<IKPointsYoungBoyGirl>(e, v, "IKPointsYoungBoyGirl", c, 3, drop[1]);
  targetSet<IkPointsToonKid>(e, v, "IkPointsToonKid", c, 1, drop[2]);
  targetSet<IKPointsKid>(e, v, "IKPointsKid", c, 0, drop[3]);
  // Where the older figure's hands hold it.
  steeringWheel(e, v, c.seat, 5);
}

// How much lower than the driver's seat a figure of the character sits on the family seats.
float familyDrop(int character) {
  switch (roster::familyOf(character)) {
    case roster::Family::Older: return kFamilySeatDrops[0];
    case roster::Family::YoungBoyGirl: return kFamilySeatDrops[1];
    case roster::Family::ToonKid: return kFamilySeatDrops[2];
    case roster::Family::Kid:
    case roster::Family::None: break;
  }
  return kFamilySeatDrops[3];
}

// A driver for the look only: a roster figure in the driving pose on the car's seat, its hands
// on the wheel and its feet on the floor by the seat's own points (no rig pins them). It has
// no collider and no behaviour of its own, so the car goes and meets things as it would empty.
void seatDriver(eng::Engine& e, Object& car, const Cockpit& c, int character, int skin) {
  Object& seat = e.create("DriverSeat", &car);
  seat.localPosition = c.seat + Vec3{0, -familyDrop(character), 0};
  auto& sat = seat.add<eng::Seat>();
  sat.kind = eng::SeatKind::BumperCar;
  const figures::SeatedHold hold = figures::seatedHold(character);
  auto point = [&](const char* n, Vec3 p) {
    Object& o = e.create(n, &seat);
    o.localPosition = p;
    return o.handle();
  };
  sat.leftHand = point("LeftGrip", {-hold.hand.x, hold.hand.y, hold.hand.z});
  sat.rightHand = point("RightGrip", hold.hand);
  sat.leftFoot = point("LeftFootRest", {-hold.foot.x, hold.foot.y, hold.foot.z});
  sat.rightFoot = point("RightFootRest", hold.foot);
  steeringWheel(e, car, seat.localPosition, character);
  Object& driver = e.create("Driver", &seat);
  figures::addFigure(driver, character, skin);
  auto& pose = driver.add<eng::Animator>();
  pose.controller = figures::controllerOf(figures::Controller::Driving);
  pose.avatar = figures::avatarOf(character);
}

Object& driverSeat(eng::Engine& e, Object& v, const Cockpit& c) {
  Object& mount = e.create("DriverSeat", &v);
  mount.localPosition = c.seat;
  return mount;
}

// A ticket vehicle's driver seat, with the families' seats on it and their limb points.
Seats ticketCockpit(eng::Engine& e, Object& v, const Cockpit& c, eng::SeatKind kind) {
  const Seats seats = familySeats(e, driverSeat(e, v, c), kind);
  addTargetSets(e, v, c);
  return seats;
}

// The red car and the free-drive car share their body and cockpit.
constexpr Vec3 kCarSize{1.8f, 1.3f, 3.6f};
constexpr Cockpit kCarCockpit{{-0.35f, 0.45f, -0.2f}};

// Every bumper car's driver sits in the same place.
constexpr Cockpit kBumperCockpit{{0, 0.4f, -0.2f}};

Object& sharedVehicleCamera(ParkContent& park) {
  Object& cam = park.engine.create("VehicleCamera", &park.world);
  viewCamera(cam, kAttractionCameraDepth);
  auto& follow = cam.add<eng::VehicleCamera>();
  follow.distance = 7;
  follow.height = 3;
  cam.setActive(false);
  return cam;
}

void addCar(ParkContent& park, Object& camera) {
  eng::Engine& e = park.engine;
  Object& track = e.create("CarTrack", &park.world);
  track.localPosition = kTrackCentre;
  visual(e, "Asphalt", track, {0, 0.01f, 0}, {30, 0.02f, 30}, "Asphalt");
  visual(e, "Infield", track, {0, 0.03f, 0}, {20, 0.02f, 20}, "Grass");

  Object& car = vehicle(e, "Car", &park.world, kCarSize, "RedCar", models::car(kCarSize));
  motor(car, "EngineHum", 0.6f);
  car.localPosition = kCarStart;
  car.get<eng::VehicleController>()->speed = 7;
  const Seats seats = ticketCockpit(e, car, kCarCockpit, eng::SeatKind::Car);
  auto& pickup = car.add<CarScript>();
  pickup.coinParticle = coinSparkle(e, "CarCoinSparkle", coins::kEffectAboveTheCoin);

  // Coins around the track; the first lies a few metres ahead of the car's start.
  Object& coins = e.create("CarCoins", &park.world);
  const Vec3 spots[] = {{40, 0.5f, -94},  {40, 0.5f, -86},  {48, 0.5f, -95},  {56, 0.5f, -95},  {64, 0.5f, -100},
                        {64, 0.5f, -112}, {56, 0.5f, -121}, {44, 0.5f, -121}, {40, 0.5f, -114}, {40, 0.5f, -106}};
  for (size_t i = 0; i < std::size(spots); ++i) coin(e, "CarCoin" + std::to_string(i), coins, spots[i]);

  DataScript& zone =
      boardingZone(park, "CarZone", kCarStart + Vec3{-5, 0, -3}, kCarStart + Vec3{-9, 0, -3}, park::kind::Car,
                   prices::ticket(park::kind::Car), "Drive the red car round the track?");
  setRide(zone, camera, car, seats);
}

void addBoat(ParkContent& park, Object& camera) {
  eng::Engine& e = park.engine;
  Object& lake = e.create("BoatLake", &park.world);
  lake.localPosition = kLakeCentre;
  visual(e, "Water", lake, {0, 0.02f, 0}, {kLakeSize.x, 0.02f, kLakeSize.z}, "LakeWater");
  solid(visual(e, "Jetty", lake, {-22, 0.15f, 6}, {6, 0.3f, 2}, "Boardwalk"));

  constexpr Vec3 kBoatSize{2, 1, 4.5f};
  Object& boat = vehicle(e, "Boat", &park.world, kBoatSize, "BlueBoat", models::boat(kBoatSize));
  boat.localPosition = kLakeCentre + Vec3{-16, 0.1f, 6};
  boat.localRotation = eng::Quat::euler(0, 90, 0);
  auto& sail = *boat.get<eng::VehicleController>();
  sail.speed = 4;
  // The shore is its barrier: its middle keeps half its length off every shore, so that the
  // hull stays on the water whichever way it turns.
  sail.area = lake;
  sail.areaSize = kLakeSize - Vec3{kBoatSize.z, 0, kBoatSize.z};
  const Seats seats = ticketCockpit(e, boat, {{0, 0.5f, -0.8f}}, eng::SeatKind::Boat);
  // The boat's sounds start as it comes out on the water; the idle hum (0) and the horn (6) are
  // silenced while it is driven.
  Object& audio = e.create("All Audio Sources", &boat);
  struct Part {
    const char* name;
    const char* clip;
    bool loop;
    float volume;
  };
  const Part parts[] = {{"EngineIdle", "EngineHum", true, 0.4f}, {"EngineRun", "EngineHum", true, 0.7f},
                        {"Splash", "Splash", false, 0.8f},       {"Waves", "WaterAmbience", true, 0.6f},
                        {"Seagulls", "Seagulls", true, 0.3f},    {"Creak", "SwingCreak", true, 0.3f},
                        {"Horn", "BoatHorn", false, 0.8f}};
  for (const Part& p : parts) {
    auto& s = e.create(p.name, &audio).add<eng::SoundSource>();
    s.clip = soundClip(p.clip);
    s.loop = p.loop;
    s.volume = p.volume;
    s.spatial = true;
    s.playWhenEnabled = true;
  }
  boat.setActive(false);

  DataScript& zone = boardingZone(park, "BoatZone", kLakeCentre + Vec3{-26, 0, 6}, kLakeCentre + Vec3{-30, 0, 10},
                                  park::kind::Boat, prices::ticket(park::kind::Boat), "Sail the boat across the lake?");
  setRide(zone, camera, boat, seats);
}

void addBumperCars(ParkContent& park, Object& camera) {
  eng::Engine& e = park.engine;
  // The hall stands from the start: its floor, the roof on four posts, and a low barrier round
  // the floor, open at the gate on the west side where the entrance and the boarding pad are.
  Object& hall = e.create("BumperArenaHall", &park.world);
  hall.localPosition = kArenaCentre;
  visual(e, "Floor", hall, {0, 0.02f, 0}, {28, 0.04f, 28}, "ArenaFloor");
  // The roof is solid, as the posts are: a camera behind a car stays below it.
  solid(visual(e, "Canopy", hall, {0, 6, 0}, {30, 0.3f, 30}, "ArenaCanopy"));
  for (int k = 0; k < 4; ++k)
    solid(visual(e, "CanopyPost" + std::to_string(k), hall, {k % 2 ? 14.6f : -14.6f, 3, k / 2 ? 14.6f : -14.6f},
                 {0.3f, 6, 0.3f}, "Metal", eng::Shape::Cylinder));
  constexpr float kGate = 2.5f;  // half the gate's width
  const struct {
    const char* name;
    Vec3 at, size;
  } barriers[] = {{"BarrierNorth", {0, 0.4f, 14.2f}, {28.6f, 0.8f, 0.2f}},
                  {"BarrierSouth", {0, 0.4f, -14.2f}, {28.6f, 0.8f, 0.2f}},
                  {"BarrierEast", {14.2f, 0.4f, 0}, {0.2f, 0.8f, 28.6f}},
                  {"BarrierWestNorth", {-14.2f, 0.4f, (14.3f + kGate) / 2}, {0.2f, 0.8f, 14.3f - kGate}},
                  {"BarrierWestSouth", {-14.2f, 0.4f, -(14.3f + kGate) / 2}, {0.2f, 0.8f, 14.3f - kGate}}};
  for (const auto& b : barriers) solid(visual(e, b.name, hall, b.at, b.size, "RedBumper"));
  visual(e, "BoardingPad", hall, {-10, 0.045f, 0}, {3, 0.01f, 3}, "BumperCarSign");

  // What the entrance switches on: the opponents' starting places and the hall's lights.
  Object& arena = e.create("BumperArena", &park.world);
  arena.localPosition = kArenaCentre;
  for (int i = 0; i < 4; ++i) {
    Object& spawn = e.create("AiSpawn" + std::to_string(i), &arena);
    const float x = (i % 2 ? 8.0f : -4.0f), z = (i < 2 ? 8.0f : -8.0f);
    spawn.localPosition = {x, 0, z};
    spawn.localRotation = eng::Quat::euler(0, 90.0f * static_cast<float>(i), 0);
    park.gm.aiSpawnPositions.push_back(spawn.handle());
  }
  Object& lights = e.create("ArenaLights", &arena);
  for (int k = 0; k < 16; ++k) {
    const float t = -13.125f + 1.75f * static_cast<float>(k % 16);
    for (int side = 0; side < 4; ++side) {
      const Vec3 at = side == 0   ? Vec3{t, 5.7f, 14.5f}
                      : side == 1 ? Vec3{t, 5.7f, -14.5f}
                      : side == 2 ? Vec3{14.5f, 5.7f, t}
                                  : Vec3{-14.5f, 5.7f, t};
      visual(e, "Bulb" + std::to_string(side * 16 + k), lights, at, {0.25f, 0.25f, 0.25f}, "Sparkle",
             eng::Shape::Sphere);
    }
  }
  arena.setActive(false);

  Object& entrance = zoneBox(e, "ArenaEntrance", park.world, kArenaCentre + Vec3{-17, 0, 0}, {3, 2.5f, 4});
  entrance.add<ArenaPosition>().AreanArea = arena;
  // The sign over the way in, on two posts either side of it; a solid board, which a camera
  // looking through the gate stays in front of.
  Object& sign = solid(visual(e, "ArenaSign", entrance, {0, 3, 0}, {3, 1, 0.2f}, "BumperCarSign"));
  sign.localRotation = eng::Quat::euler(0, 90, 0);  // broadside to the west, where walkers come from
  sign.get<eng::MeshRenderer>()->material->mainTexture = bumperCarSignPicture();
  for (float side : {-1.0f, 1.0f})
    solid(visual(e, side < 0 ? "SignPostSouth" : "SignPostNorth", entrance, {0, 1.75f, side * 1.6f},
                 {0.15f, 3.5f, 0.15f}, "Metal", eng::Shape::Cylinder));

  // Every bumper car keeps inside the barrier, the car's own half length clear of it, picks
  // up speed gently, slides a little and bounces well off what it bumps.
  auto bumperCar = [&](eng::VehicleController& drive, float speed) {
    drive.speed = speed;
    drive.acceleration = 8;
    drive.grip = 10;
    drive.bounce = 0.6f;
    drive.area = hall;
    drive.areaSize = {26, 0, 26};
  };
  // The opponents are driven by the arena's computer driver, a little slower than the
  // player's car, so that a player can get away from them.
  auto& driver = e.create("AiCarsDriver", &park.world).add<eng::WaypointFollower>();
  const char* looks[] = {"YellowBumper", "GreenBumper", "PurpleBumper", "OrangeBumper"};
  // Their drivers: one of each family, each in a skin of its own (character, skin).
  constexpr int kDrivers[4][2] = {{2, 1}, {5, 2}, {3, 3}, {0, 1}};
  for (int i = 0; i < 4; ++i) {
    Object& ai =
        vehicle(e, "AiBumperCar" + std::to_string(i), nullptr, {1.4f, 1, 2}, looks[i], models::bumperCar({1.4f, 1, 2}));
    seatDriver(e, ai, kBumperCockpit, kDrivers[i][0], kDrivers[i][1]);
    motor(ai, "BumperBuzz", 0.3f);
    auto& drive = *ai.get<eng::VehicleController>();
    bumperCar(drive, 3.2f);
    drive.driver = driver;
    park.gm.aiCars.push_back(ai.handle());
  }

  Object& car = vehicle(e, "BumperCar", &park.world, {1.4f, 1, 2}, "RedBumper", models::bumperCar({1.4f, 1, 2}));
  motor(car, "BumperBuzz", 0.5f);
  car.add<BumpSound>().clip = soundClip("BumperBump");
  car.localPosition = kArenaCentre + Vec3{-10, 0, 0};
  car.localRotation = eng::Quat::euler(0, 90, 0);
  bumperCar(*car.get<eng::VehicleController>(), 4);
  const Seats seats = ticketCockpit(e, car, kBumperCockpit, eng::SeatKind::BumperCar);
  car.setActive(false);

  DataScript& zone =
      boardingZone(park, "BumperCarZone", kArenaCentre + Vec3{-10, 0, 0}, kArenaCentre + Vec3{-21, 0, 6},
                   park::kind::BumperCar, prices::ticket(park::kind::BumperCar), "Bump the other cars in the arena?");
  setRide(zone, camera, car, seats);
}

// Out of the free car beside it, where it stands: on its left, or on its right when a solid
// (a fence, a tree, a wall) is in the way, or else where the car was parked.
void getOutBeside(const Object& car, Object& walker, const Object* parked) {
  const Vec3 from = car.position() + Vec3{0, 1, 0};
  for (float side : {-1.0f, 1.0f}) {
    Vec3 across = car.rotation() * Vec3{side, 0, 0};
    across.y = 0;
    if (across.length() < 0.5f) continue;  // on its side: neither way is level
    across = across.normalized();
    if (!eng::raycastPast(car, from, across, kGetOutReach + kGetOutClearance)) {
      walker.setPosition(car.position() + across * kGetOutReach);
      return;
    }
  }
  if (parked) walker.setPosition(parked->position());
}

// The free-drive car: no ticket; its button gets in and out. The button's own wiring swaps the
// walking character, its camera and controls for the car's.
void addFreeCar(ParkContent& park, Object& camera) {
  eng::Engine& e = park.engine;
  Object& car = vehicle(e, "FreeCar", &park.world, kCarSize, "YellowCar", models::car(kCarSize));
  motor(car, "EngineHum", 0.6f);
  car.localPosition = kFreeCarStart;
  car.localRotation = eng::Quat::euler(0, 90, 0);
  Object& seat = driverSeat(e, car, kCarCockpit);
  seat.add<eng::Seat>().kind = eng::SeatKind::Car;
  // Its own target sets, for every family on its one seat: getting in hands the figure's
  // family its set (CarEnterScript), as a ticket vehicle's boarding does.
  addTargetSets(e, car, kCarCockpit, kOneSeat);
  // The car's volume reaches past its body: walking up to its side is enough to be offered
  // the button.
  car.get<eng::BoxCollider>()->size = {5, 2, 6};
  // Where the driver gets out of the car as it was parked; getting out after a drive puts the
  // walker beside the car where it stands (getOutBeside).
  Object& side = e.create("FreeCarSide", &park.world);
  side.localPosition = kFreeCarStart + Vec3{0, 0, 4};

  auto& enter = car.add<CarEnterScript>();
  enter.fakecharacterPositin = seat;
  enter.PlayerPositionTrans = side;
  eng::Button& button = uiButton(e, "CarEnterButton", park.canvas, 540, -60, 160, 70, "Drive");
  pin(button.object(), eng::UiAnchor::right());
  button.bind(enter, "EnterInCar");
  eng::Handle<CarEnterScript> script(enter);
  eng::Handle<Object> cam = camera.handle();
  button.onPressCode.push_back([script, cam] {
    GameManagerScript* gm = GameManagerScript::instance.get();
    CarEnterScript* s = script.get();
    if (!gm || !s) return;
    const bool driving = s->driving();
    if (!driving)
      if (Object* walker = gm->SelectedCharacter.get())
        getOutBeside(s->object(), *walker, s->PlayerPositionTrans.get());
    // The same button gets in and out: its caption says which a press does now.
    if (auto* caption = s->CarEnterButton.get() ? s->CarEnterButton.get()->get<eng::Label>() : nullptr)
      caption->text = driving ? "Get out" : "Drive";
    for (const auto& o : {gm->SelectedCharacter, gm->PlayerCam, gm->PlayerContols})
      if (Object* p = o.get()) p->setActive(!driving);
    if (Object* p = gm->CarControls.get()) p->setActive(driving);
    if (Object* c = cam.get()) {
      c->setActive(driving);
      if (auto* follow = c->get<eng::VehicleCamera>()) {
        follow->mode = driving ? eng::CameraMode::SmoothFollow : eng::CameraMode::MouseOrbit;
        if (!driving) follow->target = gm->SelectedCharacter;
      }
    }
  });
  button.object().setActive(false);
  enter.CarEnterButton = button.object().handle();
}

}  // namespace

void addVehicles(ParkContent& park) {
  Object& camera = sharedVehicleCamera(park);
  addCar(park, camera);
  addFreeCar(park, camera);
  addBoat(park, camera);
  addBumperCars(park, camera);
}

}  // namespace content::fair
