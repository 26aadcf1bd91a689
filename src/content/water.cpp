// The water park's slide towers, in the north-west quarter of the park (park_content.h).
// Three towers stand in a row at z = 30; their slides run north and end over the splash pool
// (water_pool.cpp). Each tower "SlideTower<i>" is laid out in its own frame: the lift cabin's
// floor is the origin at the bottom, +z points from the cabin's front door to its back door
// and on along the slide.
//   SlideTower<i>
//     Lift<i>            LiftScript, the slide's ticket zone (DataScript) and the doorway trigger;
//                        turned so its own z axis points up
//       FrontDoor, BackDoor, LiftCam, the four seats, ExitPoint, the three walk-in zones
//     TubeSpot<i>        TubeSelectorScript on the top deck
//     Tube<i>Place       where the chosen tube is made
//     Slide<i>Path       the slide, from the tube place down to over the pool
//     Slide<i>Coin<j>    coins on the slide
//     Slide<i>End        the slide end ("SlideEnd"), Slide<i>ExitPoint, Slide<i>ExitCam
// Slide 2 also has a tunnel over part of its run (the chase camera ducks under its roof), the
// water curtain Slide2Cube at its end, and the beach balls thrown into the pool with each run.
#include "content/water.h"

#include "content/builders.h"
#include "content/coin_feedback.h"
#include "progress/coin_pickup.h"
#include "content/models.h"
#include "content/prices.h"
#include "content/sliding_door.h"
#include "content/sound_cues.h"
#include "content/water_effects.h"
#include "content/sounds.h"

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "characters/SmoothFollow.h"
#include "engine/animation.h"
#include "engine/render.h"
#include "engine/path.h"
#include "engine/physics.h"
#include "engine/tween.h"
#include "park/ride_kinds.h"
#include "rides/DataScript.h"
#include "water/LiftScript.h"
#include "water/TriggersScript.h"
#include "water/TubeSelectorScript.h"

namespace content {

using eng::Object;
using eng::Quat;
using eng::Vec3;
using water::kTowerHeight;

namespace {

constexpr float kLiftTime = 5;  // seconds per trip
constexpr float kDoorSeamOverlap = 0.02f;  // how far a shut leaf's solid reaches past the seam
// Above the water: a rider sitting 0.3 m higher, pushed up at 2 m/s, is back at the water line
// after the 0.8 s of flight.
constexpr float kSlideEndHeight = 1.3f;

struct TowerPlan {
  int no;
  Vec3 base;
  int speed;    // tube speed on the slide, m/s
  int forward;  // pushes at the slide end (mass-scaled force over one physics step)
  int up;
  // The slide after the tube place, in the tower's frame; the last point is the slide end.
  std::vector<Vec3> bends;
};

const TowerPlan kTowers[] = {
    {1,
     {-40, 0, 30},
     8,
     250,
     100,
     {{0, 11.6f, 11}, {2.5f, 9.5f, 17}, {-2.5f, 7, 24}, {2, 4.5f, 31}, {0, 2.6f, 38}, {0, kSlideEndHeight, 44}}},
    {2,
     {-75, 0, 30},
     10,
     250,
     100,
     {{0, 11.6f, 11}, {-3, 10, 16}, {-4, 8, 22}, {0, 6, 28}, {3, 4, 34}, {1, 2.6f, 40}, {0, kSlideEndHeight, 44}}},
    {3,
     {-110, 0, 30},
     12,
     250,
     100,
     {{0, 11.6f, 11}, {0, 8, 20}, {0, 4.5f, 30}, {0, 2.4f, 39}, {0, kSlideEndHeight, 44}}},
};

const Vec3 kTubePlace{0, kTowerHeight + 0.4f, 7.5f};

Object& zone(Object& o, const std::string& tag, Vec3 center, Vec3 size) {
  o.tag = tag;
  addZone(o, center, size);
  return o;
}

// A child of the cabin, placed by the tower's frame and upright like the tower.
Object& inCabin(eng::Engine& e, const std::string& name, Object& cabin, const Object& tower, Vec3 at) {
  Object& o = e.create(name, &cabin);
  o.setPosition(tower.toWorld(at));
  o.setRotation(tower.rotation());
  return o;
}

Object& lift(eng::Engine& e, Object& tower, int no) {
  const std::string n = std::to_string(no);
  Object& cabin = e.create("Lift" + n, &tower);
  cabin.localRotation = Quat::euler(-90, 0, 0);
  auto& ls = cabin.add<LiftScript>();
  ls.time = kLiftTime;
  ls.UpAmount = kTowerHeight;
  ls.easeType = eng::Ease::EaseInOutSine;
  // The doorway and the cabin behind it up to the back door, in the cabin's own axes (its z is
  // the tower's up, its -y the tower's forward): the ticket dialog shows from the first step
  // in, however fast, and stays while the walker is inside.
  addZone(cabin, {0, 0.225f, 1.3f}, {2.2f, 2.75f, 2.6f});

  Object& shell = inCabin(e, "CabinShell", cabin, tower, {0, 1.3f, 0});
  shell.localScale = {2.4f, 2.6f, 2.4f};
  shell.add<eng::MeshRenderer>().material = material("LiftGlass");
  // The cabin's floor carries whoever stands on it; its side walls and roof keep them in.
  // The doors' sides stay open: the way in at the front, out at the back.
  inCabin(e, "CabinFloor", cabin, tower, {0, -0.05f, 0}).add<eng::BoxCollider>().size = {2.4f, 0.1f, 2.4f};
  inCabin(e, "CabinRoof", cabin, tower, {0, 2.65f, 0}).add<eng::BoxCollider>().size = {2.4f, 0.1f, 2.4f};
  for (float side : {-1.0f, 1.0f})
    inCabin(e, side < 0 ? "CabinWallLeft" : "CabinWallRight", cabin, tower, {side * 1.15f, 1.3f, 0})
        .add<eng::BoxCollider>()
        .size = {0.1f, 2.6f, 2.4f};
  Object& frame = inCabin(e, "CabinFrame", cabin, tower, {0, 1.3f, 0});
  frame.localScale = {2.4f, 2.6f, 2.4f};
  auto& frameLook = frame.add<eng::MeshRenderer>();
  frameLook.material = material("LiftFrame");
  frameLook.mesh = models::cabinFrame();

  // Each door is two leaves that slide apart (sliding_door.h); shut, they close the cabin's
  // front and back, so a walker holding its way into the cabin stops at the back door.
  auto doorController = std::make_shared<const eng::AnimController>(eng::AnimController{"LiftDoor"});
  auto door = [&](const char* name, const char* flag, float z) -> Object& {
    Object& d = inCabin(e, name, cabin, tower, {0, 1.3f, z});
    d.add<eng::Animator>().controller = doorController;
    auto& slider = d.add<SlidingDoor>();
    slider.flag = flag;
    for (float side : {-1.0f, 1.0f}) {
      Object& leaf = e.create(side < 0 ? "LeftLeaf" : "RightLeaf", &d);
      leaf.localPosition = {side * slider.leafWidth / 2, 0, 0};
      auto& look = leaf.add<eng::MeshRenderer>();
      look.material = material("LiftDoor");
      const Vec3 measure{slider.leafWidth, 2.5f, 0.08f};
      look.mesh = models::door(measure);
      look.size = measure;
      // Shut, the leaves meet on the doorway's middle line, where a walker put out at the top
      // stands and the walking view's ray runs: solid a little past the seam, they close it.
      leaf.add<eng::BoxCollider>().size = measure + Vec3{2 * kDoorSeamOverlap, 0, 0};
      (side < 0 ? slider.leftLeaf : slider.rightLeaf) = leaf;
    }
    eng::SoundSource& sound = placedSound(d, "LiftDoors", 0.7f, 3, 30);
    sound.loop = false;
    sound.playWhenEnabled = false;
    d.add<DoorSound>().flag = flag;
    return d;
  };
  Object& front = door("FrontDoor", "Opendoor", -1.2f);
  Object& back = door("BackDoor", "Openbackdoor", 1.2f);
  ls.FrontDoor = front;
  ls.BackDoor = back;

  Object& cam = inCabin(e, "LiftCam", cabin, tower, {0, 2.3f, -1.0f});
  cam.lookAt(tower.toWorld({0, 0.9f, 0.4f}));
  viewCamera(cam, kAttractionCameraDepth);
  cam.setActive(false);
  ls.LiftCam = cam;

  // The cabin is the slide's boarding zone too: stepping into its doorway opens the front door
  // and the ticket dialog together. Seats for the ticket ride face the back door and the slide;
  // the exit point lies past the back door, on the top deck once the cabin has arrived.
  auto& ticket = cabin.add<DataScript>();
  ticket.price = prices::ticket(park::slideKind(no));
  ticket.curentObjectName = std::string(park::slideKind(no));
  ticket.ObjeciveText = "Ride the lift up to slide " + n + "?";
  ticket.FakeCharacterPosition = inCabin(e, "PlayerSittingPos", cabin, tower, {0, 0.5f, 0.3f});
  ticket.YoungBG_Position = inCabin(e, "YoungBoyGirlSittingPos", cabin, tower, {0, 0.45f, 0.3f});
  ticket.kidPosition = inCabin(e, "KidsSittingPosition", cabin, tower, {0, 0.35f, 0.3f});
  ticket.ToonkidPosition = inCabin(e, "ToonKidPosition", cabin, tower, {0, 0.4f, 0.3f});
  ticket.PlayerExitPosition = inCabin(e, "ExitPoint", cabin, tower, {0, 0, 2.2f});
  ticket.CameraObj = cam;
  ticket._attractionObject = cabin;

  // The walk-in zones: in front of the front door (far enough out that the door has parted
  // before a runner reaches it), the back of the cabin, the back door's threshold. The ticket
  // zone's middle lies clear of the cabin zone, so a walker who stops there is only offered
  // the ticket.
  zone(inCabin(e, "Lift" + n + "EnterZone", cabin, tower, {0, 0, -3}), "enterLift", {0, 1.3f, 0}, {3, 2.6f, 2});
  zone(inCabin(e, "Lift" + n + "CabinZone", cabin, tower, {0, 0, 0.7f}), "inLift", {0, 1.3f, 0}, {1.6f, 2.6f, 0.5f});
  zone(inCabin(e, "Lift" + n + "ExitZone", cabin, tower, {0, 0, 1.05f}), "exitUser", {0, 1.3f, 0}, {1.6f, 2.6f, 0.3f});
  return cabin;
}

// Slide 2's tunnel: a roof 0.8 m above the chute between two of its bends, tilted with it.
void tunnel(eng::Engine& e, Object& tower, Vec3 from, Vec3 to) {
  const Vec3 a = tower.toWorld(from), b = tower.toWorld(to);
  const Quat tilt = Quat::lookRotation(b - a);
  Object& roof = e.create("Slide2Tunnel", &tower);
  roof.setRotation(tilt);
  roof.setPosition((a + b) * 0.5f + tilt.up() * 0.8f);
  roof.add<eng::MeshRenderer>().material = material("TunnelPlastic");
  roof.add<eng::BoxCollider>().size = {3, 0.2f, eng::distance(a, b)};
}

void tower(ParkContent& park, const TowerPlan& plan) {
  eng::Engine& e = park.engine;
  GameManagerScript& gm = park.gm;
  const std::string n = std::to_string(plan.no);
  Object& t = e.create("SlideTower" + n, &park.world);
  t.localPosition = plan.base;

  // An open frame round the shaft the cabin runs in, so the cabin, its doors and whoever rides
  // in it show from outside: four solid corner posts, tied by beams every 3 m above the
  // cabin's doorway (none across the back at the deck, where the back door lets out).
  for (int k = 0; k < 4; ++k)
    solid(visual(e, "TowerPost" + std::to_string(k), t, {k % 2 ? 1.5f : -1.5f, kTowerHeight / 2, k / 2 ? 1.5f : -1.5f},
                 {0.2f, kTowerHeight, 0.2f}, "TowerSteel"));
  Object& frame = e.create("TowerFrame", &t);
  for (int level = 1; level <= 4; ++level) {
    const float y = 3.0f * static_cast<float>(level);
    const std::string l = std::to_string(level);
    for (float side : {-1.0f, 1.0f})
      visual(e, (side < 0 ? "BeamLeft" : "BeamRight") + l, frame, {side * 1.5f, y, 0}, {0.12f, 0.12f, 2.8f},
             "TowerSteel");
    visual(e, "BeamFront" + l, frame, {0, y, -1.5f}, {2.8f, 0.12f, 0.12f}, "TowerSteel");
    if (y < kTowerHeight) visual(e, "BeamBack" + l, frame, {0, y, 1.5f}, {2.8f, 0.12f, 0.12f}, "TowerSteel");
  }
  solid(visual(e, "TopDeck", t, {0, kTowerHeight - 0.1f, 4.5f}, {4, 0.2f, 7}, "DeckBoards"));
  // Railings along the deck's sides, its far end, where the slide begins, and across the
  // shaft: the lift puts its riders out on the deck and goes down at once, and a walker who
  // steps back must not drop down the empty shaft. Each is solid to 1.1 m, where it shows as a
  // handrail and a knee rail on posts, and holds higher than a jump reaches: a jump over one
  // drops 12 m.
  auto rails = [&](const std::string& name, Vec3 at, Vec3 size) {
    for (float h : {0.5f, 1.05f})
      visual(e, name + (h < 1 ? "Knee" : "Hand"), t, {at.x, kTowerHeight + h, at.z}, {size.x, 0.06f, size.z},
             "TowerSteel");
  };
  auto post = [&](const std::string& name, float x, float z) {
    visual(e, name, t, {x, kTowerHeight + 0.55f, z}, {0.08f, 1.1f, 0.08f}, "TowerSteel");
  };
  for (float side : {-1.0f, 1.0f}) {
    const std::string name = side < 0 ? "DeckRailLeft" : "DeckRailRight";
    const Vec3 at{side * 2.05f, kTowerHeight + 0.55f, 4.5f};
    barrier(solidBox(e, name, t, at, {0.1f, 1.1f, 7}));
    rails(name, at, {0.06f, 0, 7});
    for (int k = 0; k < 3; ++k) post(name + "Post" + std::to_string(k), at.x, 1.05f + 3.45f * static_cast<float>(k));
  }
  // The end is solid all across; its rails stop short of the chute's mouth, where the tube
  // sets out over the end.
  barrier(solidBox(e, "DeckRailEnd", t, {0, kTowerHeight + 0.55f, 8.05f}, {4.2f, 1.1f, 0.1f}));
  for (float side : {-1.0f, 1.0f}) {
    const std::string name = side < 0 ? "DeckRailEndLeft" : "DeckRailEndRight";
    rails(name, {side * 1.6f, 0, 8.05f}, {0.9f, 0, 0.06f});
    post(name + "Post", side * 1.15f, 8.05f);
  }
  // Clear of the cabin's back door (1.2 m out), between the shaft's back posts.
  barrier(solidBox(e, "DeckRailShaft", t, {0, kTowerHeight + 0.55f, 1.33f}, {2.8f, 1.1f, 0.06f}));
  rails("DeckRailShaft", {0, 0, 1.33f}, {2.8f, 0, 0.06f});
  lift(e, t, plan.no);

  Object& place = e.create("Tube" + n + "Place", &t);
  place.localPosition = kTubePlace;

  Object& pathObj = e.create("Slide" + n + "Path", &t);
  auto& path = pathObj.add<eng::Path>();
  path.points.push_back(t.toWorld(kTubePlace));
  for (Vec3 p : plan.bends) path.points.push_back(t.toWorld(p));
  // The chute: a half-pipe along the run, a little under the path the tube follows, on
  // columns down to the ground.
  std::vector<Vec3> channel;
  for (const Vec3& p : path.points) channel.push_back(t.toLocal(p) - Vec3{0, 0.25f, 0});
  Object& chute = e.create("Slide" + n + "Chute", &t);
  auto& chuteLook = chute.add<eng::MeshRenderer>();
  chuteLook.material = material("SlideFibreglass");
  chuteLook.mesh = models::halfPipe(channel, 0.9f);
  for (size_t k = 2; k < path.points.size(); ++k) {
    const Vec3 top = t.toLocal(path.points[k - 1]) - Vec3{0, 0.35f, 0};
    if (top.y < 1) continue;
    visual(e, "Slide" + n + "Column" + std::to_string(k - 1), t, {top.x, top.y / 2, top.z}, {0.25f, top.y, 0.25f},
           "TowerSteel", eng::Shape::Cylinder);
  }
  // A coin halfway along each bend of the run, leaving out the first drop and the run-out.
  for (size_t k = 2; k + 1 < path.points.size(); ++k)
    coin(e, "Slide" + n + "Coin" + std::to_string(k - 1), t,
         t.toLocal((path.points[k - 1] + path.points[k]) * 0.5f + Vec3{0, 0.3f, 0}));

  const Vec3 end = path.points.back();
  // Just past the last point, so the tube meets it where it stops and not on the way down.
  Object& endZone = e.create("Slide" + n + "End", &t);
  endZone.setPosition(end + t.forward() * 1.0f);
  endZone.setRotation(t.rotation());
  zone(endZone, "SlideEnd", {}, {3, 2, 2});
  Object& exitPoint = e.create("Slide" + n + "ExitPoint", &t);
  exitPoint.setPosition(end);
  exitPoint.setRotation(t.rotation());
  Object& exitCam = e.create("Slide" + n + "ExitCam", &t);
  exitCam.setPosition(end + Vec3{7, 3, 1});
  exitCam.lookAt(end + t.forward() * 4.0f);
  viewCamera(exitCam);
  exitCam.setActive(false);

  Object& spot = e.create("TubeSpot" + n, &t);
  spot.localPosition = {0, kTowerHeight, 4.5f};
  zone(spot, "tubeSelector", {0, 1.3f, 0}, {2.4f, 2.6f, 2});
  auto& sel = spot.add<TubeSelectorScript>();
  sel.tubeTransform = place;
  sel.pathManager = path;
  sel.speed = plan.speed;
  sel.F_force = plan.forward;
  sel.Up_force = plan.up;
  sel.SlideNo = plan.no;
  sel.FakeCamera = exitCam;
  sel.ExitPoint = exitPoint;

  if (plan.no == 2) {
    tunnel(e, t, plan.bends[1], plan.bends[2]);
    Object& curtain = visual(e, "Slide2Cube", t, {0, 3, 46.5f}, {4, 3, 0.3f}, "WaterCurtain");
    gm.Slide2Cube = curtain;
    Object& balls = e.createTemplate("BeachBalls");
    balls.localPosition = t.toWorld({0, 0.3f, 50});
    const Vec3 spread[] = {{0, 0, 0}, {-2.5f, 0, 1.5f}, {2.2f, 0, 2}, {-1, 0, 3.5f}, {1.5f, 0, -1.2f}};
    for (size_t k = 0; k < std::size(spread); ++k) {
      Object& ball = e.createTemplate("BeachBall" + std::to_string(k), &balls);
      ball.localPosition = spread[k];
      ball.localScale = {0.6f, 0.6f, 0.6f};
      auto& mesh = ball.add<eng::MeshRenderer>();
      mesh.material = material("BeachBallStripes");
      mesh.shape = eng::Shape::Sphere;
    }
    gm.BeachBallsTemplate = balls;
  }
}

}  // namespace

void addWalkingCharacterTriggers(eng::Object& walkingRoot) {
  eng::Engine& e = walkingRoot.engine();
  walkingRoot.add<TriggersScript>().coinParticle = coinSparkle(e, "CoinSparkle", coins::kEffectAboveTheCoin);
}

void addWaterPark(ParkContent& park) {
  eng::Engine& e = park.engine;
  GameManagerScript& gm = park.gm;
  for (const TowerPlan& plan : kTowers) tower(park, plan);

  gm.coinParticle = coinSparkle(e, "SlideCoinSparkle", coins::kEffectOnTheCoin);

  // The slide-2 chase camera, switched on by the first run on that slide.
  Object& chase = e.create("ChaseCam", &park.world);
  chase.localPosition = kTowers[1].base + Vec3{0, kTowerHeight + 2, 2};
  // Off until a run on slide 2 starts its follow, which makes it the view for the run.
  viewCamera(chase).setEnabled(false);
  auto& follow = chase.add<SmoothFollow>();
  follow.distance = 4;
  follow.height = 0.45f;
  follow.heightDamping = 4;
  follow.rotationDamping = 5;
  follow.setEnabled(false);

  water::addTubes(park);
  water::addPoolAndPathCoins(park);
  addWaterEffects(park.world);
}

}  // namespace content
