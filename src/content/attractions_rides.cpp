// The swings, the swing carousel and the two animal rides, in the north half of the fun fair.
#include <string>

#include "content/models.h"
#include "content/attractions.h"
#include "content/figures/figures.h"
#include "content/prices.h"
#include "content/sounds.h"
#include "engine/animation.h"
#include "engine/render.h"
#include "engine/path.h"
#include "engine/tween.h"
#include "rides/AnimalScript.h"
#include "rides/DataScript.h"
#include "rides/RideDampfkarussell.h"
#include "rides/SwingCameraScript.h"
#include "rides/SwingCharacterScript.h"

namespace content::fair {

using eng::Object;
using eng::Vec3;

namespace {

constexpr float kSwingRowZ = -30;  // the row of the eight swings
constexpr float kSwingSpacing = 13;
constexpr float kFirstSwingX = 32;
// At most seven, since there are eight chairs and chair 0 is the player's; it sets both the number
// of rider seats and the riders asked for.
constexpr int kCarouselRiders = 3;  // extra riders on the carousel's chairs

// The riders of the swing rides, one template per seat index.
void addRiderTemplates(ParkContent& park) {
  // The list belongs to the game manager, so a second call must not append the same four again.
  if (!park.gm.SwingCharacters.empty()) return;
  eng::Engine& e = park.engine;
  // The riders are the roster's figures in skins of their own, cheering when their hands are free.
  constexpr int kRiders[4][2] = {{1, 2}, {3, 1}, {4, 3}, {6, 2}};
  // Each row is a character and its skin: SwingRider0 is character 1 in skin 2. The order of
  // pushing is the index in the list.
  for (int i = 0; i < 4; ++i) {
    Object& t = e.createTemplate("SwingRider" + std::to_string(i));
    figures::addFigure(t, kRiders[i][0], kRiders[i][1]);
    auto& anim = t.add<eng::Animator>();
    anim.controller = figures::controllerOf(figures::Controller::HappySitting);
    anim.avatar = figures::avatarOf(kRiders[i][0]);
    park.gm.SwingCharacters.push_back(t.handle());
  }
}

// The ride's own camera object: switched on while riding, it mounts the shared swing camera
// on `view`.
Object& swingCamera(eng::Engine& e, const std::string& name, Object& parent, Object& view, Object& initial) {
  Object& cam = e.create(name, &parent);
  auto& s = cam.add<SwingCameraScript>();
  s.targetPosition = view;
  s.initialPosition = initial;
  cam.setActive(false);
  return cam;
}

// Builds one swing, counted from 1. The frame, the sound and the starting camera point hang on the
// still ride object; whatever must swing hangs on the arm.
void addSwing(ParkContent& park, int no) {
  eng::Engine& e = park.engine;
  const std::string n = "Swing" + std::to_string(no);
  // Swing1 stands at x 32 and Swing8 at 32 + 13 * 7 = 123.
  const float x = kFirstSwingX + kSwingSpacing * static_cast<float>(no - 1);
  Object& ride = e.create(n, &park.world);
  ride.localPosition = {x, 0, kSwingRowZ};
  placedSound(ride, "SwingCreak", 0.5f, 3, 20);
  solid(visual(e, "FrameLeft", ride, {-2, 2.75f, 0}, {0.2f, 5.5f, 0.2f}, "SwingFrame", eng::Shape::Cylinder));
  solid(visual(e, "FrameRight", ride, {2, 2.75f, 0}, {0.2f, 5.5f, 0.2f}, "SwingFrame", eng::Shape::Cylinder));
  solid(visual(e, "TopBar", ride, {0, 5.5f, 0}, {4.2f, 0.2f, 0.2f}, "SwingFrame"));
  // The arm hangs from the top bar and swings about its x axis, seats and all.
  Object& arm = e.create("Arm", &ride);
  arm.localPosition = {0, 5.5f, 0};
  // Half the sweep of the tween below, the other way: from -20, a turn of 40 ends at +20, so the
  // swing goes equally far to both sides. Change the two together.
  arm.localRotation = eng::Quat::euler(-20, 0, 0);
  model(e, "Bench", arm, {0, -4.2f, 0}, {3, 0.5f, 0.6f}, "SwingSeat", models::chair({3, 0.5f, 0.6f}));
  // The chains are centred halfway down, so their 4.2 metres reach from the pivot to the bench's
  // height.
  for (float side : {-1.4f, 1.4f})
    visual(e, side < 0 ? "ChainLeft" : "ChainRight", arm, {side, -2.1f, 0}, {0.04f, 4.2f, 0.04f}, "Metal",
           eng::Shape::Cylinder);
  // The bench is shared: the player's family seats are at x -0.7 and the extra rider is at 0.7.
  Object& playerSeat = e.create("PlayerSeat", &arm);
  playerSeat.localPosition = {-0.7f, -4.3f, 0};
  const Seats seats = familySeats(e, playerSeat, eng::SeatKind::Swing, Hold::Chains);
  Object& riderSeat = e.create("RiderSeat0", &arm);
  riderSeat.localPosition = {0.7f, -4.3f, 0};
  // The 3 is the character whose reach places the grips, not a seat number.
  holdSeat(e, riderSeat, eng::SeatKind::Swing, Hold::Chains, 3);
  // Each seat hangs on two chains, which its rider holds.
  for (float seatX : {-0.7f, 0.7f})
    for (float side : {-1.0f, 1.0f})
      visual(e, "Chain", arm, {seatX + side * kChainHalfSpan, -2.15f, 0}, {0.03f, 4.3f, 0.03f}, "Metal",
             eng::Shape::Cylinder);
  Object& view = e.create("SeatView", &arm);
  // One metre above the player's seat and a little behind it; being on the arm, it swings along.
  view.localPosition = {-0.7f, -3.3f, -0.1f};
  view.setActive(false);
  Object& initial = e.create("CameraStart", &ride);
  initial.localPosition = {0, 3, -8};
  eng::tweenRotateBy(arm, {40, 0, 0}, eng::TweenSettings{2.2f, 0, eng::Ease::EaseInOutSine, eng::Loop::PingPong, ""});

  auto& riders = ride.add<SwingCharacterScript>();
  riders.characterPositions = {riderSeat.handle()};
  // Must agree with the number of positions listed above.
  riders.TotalCharacters = 1;

  // The zone lies six metres out from the frame and the exit four metres further, to one side: for
  // Swing1, the zone is at (32, -24) and the exit at (35, -20) in x and z.
  DataScript& zone = boardingZone(park, n + "Zone", {x, 0, kSwingRowZ + 6}, Vec3{x + 3, 0, kSwingRowZ + 10},
                                  park::kind::Swing, prices::ticket(park::kind::Swing), "Swing high in the sky?");
  setRide(zone, swingCamera(e, n + "Camera", ride, view, initial), ride, seats);
}

void addCarousel(ParkContent& park) {
  eng::Engine& e = park.engine;
  const Vec3 at{40, 0, -62};
  Object& ride = e.create("SwingCorsel", &park.world);
  ride.localPosition = at;
  placedSound(ride, "CarouselOrgan", 0.6f, 6, 35);
  solid(visual(e, "Pole", ride, {0, 4, 0}, {0.6f, 8, 0.6f}, "CarouselPole", eng::Shape::Cylinder));
  // The crown turns; the chairs hang from it on chains.
  Object& crown = e.create("Crown", &ride);
  crown.localPosition = {0, 8, 0};
  model(e, "Canopy", crown, {0, 0.6f, 0}, {9, 1.8f, 9}, "CarouselCanopy", models::canopy());
  std::vector<eng::Handle<Object>> riderSeats;
  // Both are filled in by chair 0 in the loop; the boarding set-up after it dereferences the view,
  // so that chair must be built.
  Seats seats{};
  Object* view = nullptr;
  for (int i = 0; i < 8; ++i) {
    Object& chair = e.create("Chair" + std::to_string(i), &crown);
    chair.localRotation = eng::Quat::euler(0, 45.0f * static_cast<float>(i), 0);
    Object& hang = e.create("Hang", &chair);
    // Four metres out along the chair's own z axis, which is turned 45 degrees further for each
    // chair, so the eight seats form a circle about the pole. The crown is 8 metres up, so they
    // hang at 3.5.
    hang.localPosition = {0, -4.5f, 4};
    model(e, "ChairSeat", hang, {0, 0.05f, 0}, {0.6f, 0.4f, 0.6f}, "CarouselChair", models::chair({0.6f, 0.4f, 0.6f}));
    // The chair hangs on two chains, which its rider holds.
    for (float side : {-1.0f, 1.0f})
      visual(e, "Chain", hang, {side * kChainHalfSpan, 2.25f, 0}, {0.04f, 4.5f, 0.04f}, "Metal", eng::Shape::Cylinder);
    // Chair 0 takes the player, chairs 1 to 3 the extra riders, and chairs 4 to 7 stay empty.
    if (i == 0) {
      seats = familySeats(e, hang, eng::SeatKind::Carousel, Hold::Chains);
      view = &e.create("SeatView", &hang);
      view->localPosition = {0, 1, 0.1f};
      // The chair's z axis points out from the pole, so a quarter turn makes the view look along
      // the circle instead of away from it.
      view->localRotation = eng::Quat::euler(0, 90, 0);
      view->setActive(false);
    } else if (i <= kCarouselRiders) {
      holdSeat(e, hang, eng::SeatKind::Carousel, Hold::Chains, 3);
      riderSeats.push_back(hang.handle());
    }
  }
  // The crown is the carousel's turntable: chairs, riders and a seated player turn with it.
  ride.add<RideDampfkarussell>().teller = crown;

  auto& riders = ride.add<SwingCharacterScript>();
  riders.characterPositions = riderSeats;
  riders.TotalCharacters = kCarouselRiders;

  Object& initial = e.create("CameraStart", &ride);
  initial.localPosition = {0, 4, -14};
  // Nine metres from the pole, the zone is well outside the four-metre circle of the chairs.
  DataScript& zone =
      boardingZone(park, "SwingCorselZone", at + Vec3{0, 0, 9}, at + Vec3{4, 0, 13}, park::kind::SwingCorsel,
                   prices::ticket(park::kind::SwingCorsel), "Fly round on the swing carousel?");
  setRide(zone, swingCamera(e, "SwingCorselCamera", ride, *view, initial), ride, seats);
}

// An animal that walks a loop of the fair with the rider on its back.
void addAnimal(ParkContent& park, std::string_view kind, Vec3 at, float size, const std::vector<Vec3>& loop) {
  eng::Engine& e = park.engine;
  // The kind also names the skin, the walk controller and the ticket price, so a new animal needs
  // all three under its name.
  const std::string name(kind);
  Object& path = e.create(name + "Path", &park.world);
  // The path object stays at the world's origin, so each point adds the animal's place itself. The
  // Elephant's second point is (62, 0, -58) + (0, 0, -14) = (62, 0, -72).
  for (size_t i = 0; i < loop.size(); ++i) e.create("Point" + std::to_string(i), &path).localPosition = at + loop[i];
  auto& p = path.add<eng::Path>();

  Object& animal = e.create(name, &park.world);
  animal.localPosition = at;
  // The body is centred at 0.6 of the size and is as tall as that, so its top is at 0.9 and the
  // saddle at 0.95 lies just above it: 2.7 and 2.85 metres for the Elephant.
  const Vec3 body{size * 0.6f, size * 0.6f, size};
  model(e, "Body", animal, {0, size * 0.6f, 0}, body, name + "Skin", models::animal(body, kind == "Elephant"));
  auto& anim = animal.add<eng::Animator>();
  anim.controller = std::make_shared<const eng::AnimController>(eng::AnimController{name + "Walk"});
  anim.setBool("walk", false);
  auto& mover = animal.add<eng::PathMover>();
  mover.path = p;
  mover.speed = 1.2f;
  mover.loop = true;
  Object& saddle = e.create("Saddle", &animal);
  saddle.localPosition = {0, size * 0.95f, 0};
  const Seats seats = familySeats(e, saddle, eng::SeatKind::Saddle, Hold::Reins);
  Object& cam = e.create(name + "Camera", &animal);
  cam.localPosition = {0, size + 2.5f, -6};
  // The target is worked out in world space, so the animal and the camera must both be in place
  // first. As a child of the animal, the camera then keeps this view along the whole walk.
  cam.lookAt(animal.toWorld({0, size, 2}));
  viewCamera(cam, kAttractionCameraDepth);
  cam.setActive(false);

  // Zone and exit are children of the world, not of the animal, so they stay put while it walks
  // its loop.
  Object& zoneObj = zoneBox(e, name + "Zone", park.world, at + Vec3{-4, 0, 4}, {3, 2.5f, 3});
  auto& zone = zoneObj.add<AnimalScript>();
  zone.price = prices::ticket(name);
  zone.AnimalName = name;
  zone.CameraObj = cam;
  zone._attractionObject = animal;
  Object& exit = e.create(name + "ZoneExit", &park.world);
  exit.localPosition = at + Vec3{-7, 0, 8};
  zone.PlayerExitPosition = exit;
  // The saddle's four family seats go in by hand here, where the swings pass theirs through
  // setRide.
  zone.FakeCharacterPosition = *seats.older;
  zone.YoungBG_Position = *seats.young;
  zone.KidPosition = *seats.kid;
  zone.ToonKidPosition = *seats.toon;
}

}  // namespace

void addSwingRides(ParkContent& park) {
  // One set of templates serves all nine rides.
  addRiderTemplates(park);
  for (int no = 1; no <= 8; ++no) addSwing(park, no);
  addCarousel(park);
}

void addAnimalRides(ParkContent& park) {
  // Offsets from each animal's own place, starting at zero so that the path begins where the
  // animal stands. The loop spans 14 metres in x: the Elephant's runs from 62 to 76 and the
  // Horse's from 86 to 100, so the two never cross. Widening the loop or moving the starts closer
  // uses up that gap.
  const std::vector<Vec3> loop = {{0, 0, 0}, {0, 0, -14}, {8, 0, -20}, {14, 0, -10}, {8, 0, 0}};
  addAnimal(park, park::kind::Elephant, {62, 0, -58}, 3.0f, loop);
  addAnimal(park, park::kind::Horse, {86, 0, -58}, 1.8f, loop);
}

}  // namespace content::fair
