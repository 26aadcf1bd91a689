/*
 * Builds a small park in code, so that the park's scripts can be tested without loading the whole
 * level. The MiniPark constructor makes sounds, wallet, ground, walking character, manager and
 * figure, adds the slide tower if asked, and steps the engine once; attractions and opponents are
 * added afterwards. Scripts that need wiring are mostly put on inactive objects, filled in and
 * then switched on. Tests drive the park by calling an attraction's zone handlers through enter
 * and leave, or by moving the walker with putOnZone. RealParkTest loads the game's own level
 * instead.
 */
#include "support/park.h"

#include "characters/IKPoints.h"
#include "characters/IKPointsKid.h"
#include "characters/IKPointsYoungBoyGirl.h"
#include "characters/IKScript.h"
#include "characters/IKScriptKid.h"
#include "characters/IKScriptToonKid.h"
#include "characters/IKScriptYoungB_G.h"
#include "characters/IkPointsToonKid.h"
#include "characters/SmoothFollow.h"
#include "content/scenes.h"
#include "engine/animation.h"
#include "engine/audio.h"
#include "engine/character.h"
#include "engine/path.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/store.h"
#include "engine/tween.h"
#include "engine/ui.h"
#include "engine/vehicle.h"
#include "progress/CoinManagerScript.h"
#include "progress/Data_Kestrix.h"
#include "rides/DataScript.h"
#include "water/LiftScript.h"
#include "water/SlideScript.h"
#include "water/TriggersScript.h"
#include "water/TubeSelectorScript.h"

namespace testing_support {

using eng::Object;
using eng::Vec3;

namespace {

// Leaves the rig wired but disabled. The figure carries four kinds of rig at once, so one found
// enabled was switched on by the code under test.
template <class Rig>
void addRig(Object& figure, eng::Animator& animator) {
  Rig& r = figure.add<Rig>();
  r.animator = animator;
  r.setEnabled(false);
}

// Makes an active zone, told apart by its tag. The place goes through setPosition and not
// localPosition, so it is a world position even when the zone has a parent; the parent carries it
// along from there.
Object& zone(eng::Engine& e, const std::string& name, const std::string& tag, Vec3 at, Vec3 size,
             Object* parent = nullptr) {
  Object& z = e.create(name, parent);
  z.tag = tag;
  z.setPosition(at);
  auto& c = z.add<eng::BoxCollider>();
  c.isZone = true;
  c.size = size;
  return z;
}

// A coin is a zone with the tag "coin" and a renderer, so it is met like any other zone and can
// also be seen or hidden.
Object& coin(eng::Engine& e, const std::string& name, Vec3 at) {
  Object& c = zone(e, name, "coin", at, {0.8f, 0.8f, 0.8f});
  c.add<eng::MeshRenderer>();
  return c;
}

// Builds the tube as a template with the parts a ride needs: a zone to touch things with, a path
// mover, and seats under TubeController. The body is kinematic and without gravity, so the mover
// alone carries it and it does not fall off the path. The two seats differ in height, 0.2 and 0.3,
// which tells a small rider's place from an older one's.
Object& tubeTemplate(eng::Engine& e, const std::string& name) {
  Object& t = e.createTemplate(name);
  auto& body = t.add<eng::Body>();
  body.kinematic = true;
  body.useGravity = false;
  auto& c = t.add<eng::BoxCollider>();
  c.isZone = true;
  c.size = {1.5f, 0.8f, 1.5f};
  t.add<eng::PathMover>();
  Object& controller = e.createTemplate("TubeController", &t);
  Object& kid = e.createTemplate("KidPos", &controller);
  kid.localPosition = {0, 0.2f, 0};
  Object& older = e.createTemplate("PlayerPos", &controller);
  older.localPosition = {0, 0.3f, 0};
  auto& slide = t.add<SlideScript>();
  // These point at the template's own children, so all three must exist before the script is
  // wired.
  slide.TubeController = controller;
  slide.KidPos = kid;
  slide.PlayerPos = older;
  return t;
}

}  // namespace

MiniPark::MiniPark(eng::Engine& engine, MiniParkOptions options) : e(engine) {
  // Stored before anything is built, so whatever starts up below can already read the choice.
  eng::store().setInt("SelectedCharacter", options.character);

  // Sounds and the wallet first: the manager is made before anything plays or is credited.
  Object& soundHolder = inactive("Sounds");
  sounds = &soundHolder.add<SoundManager>();
  // Walks a list of pointers to members, giving each sound its own source under the holder. A
  // sound added to the manager needs an entry here too, or it stays without a source in this park.
  for (SoundManager::Source SoundManager::*f :
       {&SoundManager::ElephantSound, &SoundManager::HorseSound, &SoundManager::SlidSound, &SoundManager::SlideEndSound,
        &SoundManager::SwimmingSound, &SoundManager::AudienceSound, &SoundManager::yahooosound,
        &SoundManager::LiftSound})
    sounds->*f = e.create("Source", &soundHolder).add<eng::SoundSource>();
  // Switched on only now, when every source is set.
  soundHolder.setActive(true);

  Object& walletHolder = e.create("CoinManager");
  wallet = &walletHolder.add<CoinManagerScript>();
  wallet->coinText = e.create("CoinText").add<eng::Label>();
  // Kept in a member as well as given to the wallet, so a test can look at the source that plays
  // the coin sound.
  coinSource = &walletHolder.add<eng::SoundSource>();
  wallet->audioSource = *coinSource;
  wallet->coinSound = std::make_shared<eng::SoundClip>(eng::SoundClip{"coin", 0.3f});

  // The ground the walking character stands on.
  Object& ground = e.create("Ground");
  // The box is one metre high and sits half a metre down, which puts its top at y = 0.
  ground.setPosition({0, -0.5f, 0});
  ground.add<eng::BoxCollider>().size = {200, 1, 200};

  // The follow behaviour is disabled while its object is still inactive, so it is already off when
  // the object is switched on.
  Object& chase = inactive("ChaseCam");
  chase.add<SmoothFollow>().setEnabled(false);
  chase.setActive(true);

  // The walking character as the park's: a kinematic body in a zone of its own, the
  // controller that walks and swims it, and the trigger zones' behaviour. Its third child is
  // the radar's help point.
  Object& env = e.createTemplate("Environment");
  Object& footFx = e.createTemplate("FootCoinFx");
  Object& walking = e.createTemplate("Walker");
  walking.tag = "Player";
  walking.add<eng::CharacterController>();
  walking.add<eng::CharacterInput>();
  auto& body = walking.add<eng::Body>();
  body.kinematic = true;
  body.useGravity = false;
  auto& box = walking.add<eng::BoxCollider>();
  box.isZone = true;
  box.size = {0.6f, 1.8f, 0.6f};
  walking.add<TriggersScript>().coinParticle = footFx;
  for (const char* part : {"Body", "Feet", "HelpPoint"}) e.createTemplate(part, &walking);
  Object& seated = e.createTemplate("SeatedCopy");

  // The manager stays inactive while its fields are filled. A field it needs on activation has to
  // be set before holder.setActive(true) below.
  Object& holder = inactive("GameManager");
  gm = &holder.add<GameManagerScript>();
  gm->Environment = env;
  // At least seven entries, and more when the option asks for a higher character: 9 gives ten
  // entries, 0 to 9. All share one template, so every choice walks the same way and no index falls
  // outside the list.
  for (int i = 0; i < 7 || i <= options.character; ++i) {
    gm->Characters.push_back(walking.handle());
    gm->FakeCharacters.push_back(seated.handle());
  }
  // Fourteen start places in a row, one metre apart along x: number 13 is 13 metres from
  // options.start.
  for (int n = 0; n < 14; ++n) {
    Object& p = e.create("Start" + std::to_string(n));
    p.setPosition(options.start + Vec3{static_cast<float>(n), 0, 0});
    gm->CharacterPositions.push_back(p.handle());
  }
  gm->PlayerCam = e.create("PlayerCam");
  gm->CarControls = inactive("CarControls");
  gm->PlayerContols = e.create("PlayerContols");
  // The dialog is hidden, and its price and objective labels are its children, so they come into
  // view only with it.
  Object& dialog = inactive("TicketBoxDialouge");
  gm->TicketBoxDialouge = dialog;
  gm->PriceText = e.create("PriceText", &dialog).add<eng::Label>();
  gm->ObjectiveText = e.create("ObjectiveText", &dialog).add<eng::Label>();
  gm->cashText = e.create("CashText").add<eng::Label>();
  gm->TubeSelectionPanel = inactive("TubeSelectionPanel");
  gm->SwingsCamera = inactive("SwingsCamera");
  gm->Map = e.create("Map");
  gm->AdCallerObject = e.create("AdCaller");
  gm->PauseDial = inactive("PauseDial");
  gm->happyAnimController = std::make_shared<eng::AnimController>(eng::AnimController{"Happy"});
  gm->DrivingAnimController = std::make_shared<eng::AnimController>(eng::AnimController{"Driving"});
  gm->IdleAnimController = std::make_shared<eng::AnimController>(eng::AnimController{"Idle"});
  gm->Slide2Cube = e.create("Slide2Cube");
  gm->BeachBallsTemplate = e.createTemplate("BeachBalls");
  gm->coinParticle = e.createTemplate("SlideCoinFx");
  for (const char* name : {"PlainTube", "BananaTubeNew2", "fishnew", "TubeDoubleTube"})
    gm->Tubes.push_back(tubeTemplate(e, name));
  // One price for each of the four tubes above, with the first one free.
  gm->TubePrices = {0, 10, 20, 30};
  // Activation makes the manager choose its walking character: SelectedCharacter is read a few
  // lines below, before the engine has taken a step.
  holder.setActive(true);

  // Made once the manager is already active, as the figure is too, so nothing the manager does on
  // activation can count on either of them.
  Object& exitButton = inactive("ExitButton");
  exitButton.add<eng::Button>().bind(*gm, "ExitButtonclicked");
  gm->ExitButton = exitButton;

  walker = gm->SelectedCharacter.get();
  // The display figure, published to the manager as the park's skin keeper does.
  figure = &inactive("Figure");
  figureAnim = &figure->add<eng::Animator>();
  // All four kinds of rig share the one figure and its one animator.
  addRig<IKScript>(*figure, *figureAnim);
  addRig<IKScriptKid>(*figure, *figureAnim);
  addRig<IKScriptToonKid>(*figure, *figureAnim);
  addRig<IKScriptYoungB_G>(*figure, *figureAnim);
  gm->FakeCharacter = figure;

  follower = &e.create("OpponentDriver");
  follower->add<eng::WaypointFollower>();
  // Comes before the step, so the tower's scripts start in the same first step as the manager and
  // the wallet.
  if (options.slideTower) addSlideTower(options.tower);
  e.step();  // start steps: the manager places the walker, the wallet publishes itself
}

// For objects that must start hidden, and for holders whose scripts are to be wired before they
// are switched on.
Object& MiniPark::inactive(const std::string& name, Object* parent) {
  Object& o = e.create(name, parent);
  o.setActive(false);
  return o;
}

// Builds the whole round in the order a visitor meets it: lift, top deck, tube spot, slide, slide
// end and pool. The shared places come from SlideTower's constants, so tests can aim at the same
// points.
void MiniPark::addSlideTower(const SlideTower& tower) {
  // The cabin's z axis points up, so the lift rises along it.
  Object& cabin = inactive("Lift");
  cabin.setRotation(eng::Quat::euler(-90, 0, 0));
  auto& ls = cabin.add<LiftScript>();
  ls.time = tower.liftTime;
  ls.UpAmount = 10;
  // A linear ease covers equal parts of the way in equal times, so half of the lift time means
  // half of the rise.
  ls.easeType = eng::Ease::Linear;
  auto& cabinZone = cabin.add<eng::BoxCollider>();
  cabinZone.isZone = true;
  cabinZone.size = {2, 2, 2};
  Object& front = e.create("FrontDoor", &cabin);
  front.add<eng::Animator>();
  Object& back = e.create("BackDoor", &cabin);
  back.add<eng::Animator>();
  ls.FrontDoor = front;
  ls.BackDoor = back;
  ls.LiftCam = inactive("LiftCam", &cabin);
  // The seats are not handed to the lift script, so their names are all that identifies them. They
  // share one place, half a metre up.
  for (const char* seat : {"PlayerSittingPos", "YoungBoyGirlSittingPos", "KidsSittingPosition", "ToonKidPosition"})
    e.create(seat, &cabin).setPosition({0, 0.5f, 0});
  // The exit point moves with the cabin: it is at the top exactly when the cabin has arrived.
  e.create("ExitPoint", &cabin).setPosition({0, 0, 2});
  // The three zones are children of the cabin and rise with it. Each is a cube, so the cabin's
  // quarter turn does not change how far they reach.
  zone(e, "EnterZone", "enterLift", {0, 0, -4}, {2, 2, 2}, &cabin);
  zone(e, "CabinZone", "inLift", {0, 0, 0.5f}, {1, 1, 1}, &cabin);
  zone(e, "ExitZone", "exitUser", {4, 0, 0}, {1, 1, 1}, &cabin);
  // Switched on after the doors, camera, seats and zones are in place.
  cabin.setActive(true);
  lift = &cabin;

  // The top deck the lift puts the walking character out on.
  Object& deck = e.create("TopDeck");
  // The deck is 0.2 thick and its centre lies 0.1 below the tube's place, so its top is level with
  // the tube. It reaches from z = 1 to z = 8, as 4.5 plus or minus 3.5.
  deck.setPosition({0, SlideTower::kTubePlace.y - 0.1f, 4.5f});
  deck.add<eng::BoxCollider>().size = {4, 0.2f, 7};

  Object& spot = zone(e, "TubeSpot", "tubeSelector", SlideTower::kTubeSpot, {2, 2, 2});
  // zone() returns an active object, so it is switched off again until the selector has its path,
  // speed and places.
  spot.setActive(false);
  auto& sel = spot.add<TubeSelectorScript>();
  sel.tubeTransform = e.create("TubePlace");
  sel.tubeTransform->setPosition(SlideTower::kTubePlace);
  Object& path = e.create("SlidePath");
  auto& p = path.add<eng::Path>();
  // The coin is itself a point of the path, so a rider passes through it. The last point is shared
  // with the SlideEnd zone and the tube's exit point, and moving one without the others would
  // break the end of the ride.
  p.points = {SlideTower::kTubePlace, {0, 6, 16}, SlideTower::kSlideCoin, SlideTower::kSlideEnd};
  sel.pathManager = p;
  sel.speed = SlideTower::kSlideSpeed;
  sel.F_force = 200;
  sel.Up_force = 300;
  sel.SlideNo = tower.slideNo;
  sel.FakeCamera = inactive("ExitCam");
  sel.ExitPoint = e.create("TubeExitPoint");
  sel.ExitPoint->setPosition(SlideTower::kSlideEnd);
  spot.setActive(true);
  zone(e, "SlideEnd", "SlideEnd", SlideTower::kSlideEnd, {3, 2, 2});
  coin(e, "SlideCoin", SlideTower::kSlideCoin);

  // The entry is wide in x and thin in z, the exit thin in x and long in z, so each is a narrow
  // gate to walk through.
  zone(e, "PoolEntry", "enterWater", SlideTower::kPoolEntry, {4, 2, 1});
  zone(e, "PoolExit", "ExitWater", SlideTower::kPoolExit, {1, 2, 4});
  coin(e, "FootCoin", SlideTower::kFootCoin);
}

// Builds one attraction and fills its DataScript. The exact text of `kind` decides the extra
// parts: "Slide 1" gets a lift script, "Horse" an animator and a path, "Boat" a vehicle, its
// camera, limb points and engine sounds. A kind not named here gets only the zone, camera, exit
// and seats.
MiniAttraction MiniPark::attraction(const std::string& kind, int price, const std::string& question) {
  MiniAttraction a;
  const std::string n = kind;
  a.zone = &e.create(n + "Zone");
  a.data = &a.zone->add<DataScript>();
  a.object = &e.create(n);
  e.create(n + "Front", a.object);  // child 0: the radar point of a vehicle
  a.camera = &inactive(n + "Camera");
  a.exitPoint = &e.create(n + "Exit");
  a.exitPoint->setPosition({10, 0, -5});
  const char* seatNames[4] = {"Older", "Young", "Kid", "Toon"};
  for (int i = 0; i < 4; ++i) {
    // Each seat has its own place and turn, so a test can tell which one a rider took: seat 3 is
    // at x = 3, turned 90 degrees.
    a.seats[i] = &e.create(n + seatNames[i] + "Seat", a.object);
    a.seats[i]->localPosition = {static_cast<float>(i), 1, 0};
    a.seats[i]->localRotation = eng::Quat::euler(0, 30.0f * static_cast<float>(i), 0);
  }
  if (kind == "Slide 1" || kind == "Slide 2" || kind == "Slide 3") a.object->add<LiftScript>();
  if (kind == "Elephant" || kind == "Horse") {
    a.object->add<eng::Animator>();
    Object& path = e.create(n + "Path");
    auto& p = path.add<eng::Path>();
    // A straight path of 50 metres along z.
    p.points = {{0, 0, 0}, {0, 0, 50}};
    a.object->add<eng::PathMover>().path = p;
  }
  if (kind == "Car" || kind == "Boat" || kind == "BumperCar") {
    a.object->add<eng::VehicleController>();
    a.camera->add<eng::VehicleCamera>();
    addTargetSets(a);
  }
  // These two start hidden, while a car stays visible. Their vehicle parts and limb points are
  // already on them by now.
  if (kind == "Boat" || kind == "BumperCar") a.object->setActive(false);
  if (kind == "Boat") {
    Object& audio = e.create("All Audio Sources", a.object);
    for (int i = 0; i < 7; ++i) e.create("Engine" + std::to_string(i), &audio).add<eng::SoundSource>();
  }
  a.data->price = price;
  a.data->curentObjectName = kind;
  a.data->ObjeciveText = question;
  a.data->CameraObj = *a.camera;
  a.data->_attractionObject = *a.object;
  a.data->PlayerExitPosition = *a.exitPoint;
  // The seat order is fixed by seatNames: older, young, kid, toon. Changing it there means
  // changing these four lines.
  a.data->FakeCharacterPosition = *a.seats[0];
  a.data->YoungBG_Position = *a.seats[1];
  a.data->kidPosition = *a.seats[2];
  a.data->ToonkidPosition = *a.seats[3];
  return a;
}

// Adds four disabled sets of hand and foot targets to a vehicle. Every point also goes into
// limbPoints, in the order older, kid, toon, young, and within a set left hand, right hand, left
// foot, right foot. A point's index is thus 4 * set + limb: toon's right hand is 4 * 2 + 1 = 9.
// Reordering the calls shifts these indices.
void MiniPark::addTargetSets(MiniAttraction& a) {
  // Places the point in the vehicle's own axes, so it moves along with it. The vehicle's name goes
  // in front, as in "CarOlderL", which keeps the points of different vehicles apart.
  auto point = [&](const std::string& name, Vec3 p) {
    Object& o = e.create(a.object->name + name, a.object);
    o.localPosition = p;
    a.limbPoints.push_back(&o);
    return o.handle();
  };
  auto& older = e.create("OlderPoints", a.object).add<IKPoints>();
  older.leftPoint = point("OlderL", {-1, 1, 1});
  older.rightPoint = point("OlderR", {1, 1, 1});
  older.LeftFootPoint = point("OlderLF", {-1, 0, 1});
  older.RightFootPoint = point("OlderRF", {1, 0, 1});
  older.setEnabled(false);
  auto& kid = e.create("KidPoints", a.object).add<IKPointsKid>();
  kid.leftHand = point("KidL", {-0.5f, 0.6f, 0.5f});
  kid.rightHand = point("KidR", {0.5f, 0.6f, 0.5f});
  kid.LeftFoot = point("KidLF", {-0.5f, 0, 0.5f});
  kid.RightFoot = point("KidRF", {0.5f, 0, 0.5f});
  kid.setEnabled(false);
  auto& toon = e.create("ToonPoints", a.object).add<IkPointsToonKid>();
  toon.leftHand = point("ToonL", {-0.6f, 0.7f, 0.6f});
  toon.rightHand = point("ToonR", {0.6f, 0.7f, 0.6f});
  toon.LeftFoot = point("ToonLF", {-0.6f, 0, 0.6f});
  toon.RightFoot = point("ToonRF", {0.6f, 0, 0.6f});
  toon.setEnabled(false);
  auto& young = e.create("YoungPoints", a.object).add<IKPointsYoungBoyGirl>();
  young.leftHand = point("YoungL", {-0.8f, 0.8f, 0.8f});
  young.rightHand = point("YoungR", {0.8f, 0.8f, 0.8f});
  young.LeftFoot = point("YoungLF", {-0.8f, 0, 0.8f});
  young.RightFoot = point("YoungRF", {0.8f, 0, 0.8f});
  young.setEnabled(false);
}

// Adds car templates and start places in pairs, so the same index fits both lists. The places are
// five metres apart: number 2 is at x = 10.
void MiniPark::addOpponents(int n) {
  for (int i = 0; i < n; ++i) {
    Object& t = e.createTemplate("Opponent" + std::to_string(i));
    t.add<eng::VehicleController>();
    gm->aiCars.push_back(t.handle());
    Object& spawn = e.create("Spawn" + std::to_string(i));
    spawn.setPosition({static_cast<float>(5 * i), 0, 3});
    gm->aiSpawnPositions.push_back(spawn.handle());
  }
}

// Calls the handler directly: the walker is not moved, and no contact between colliders is needed.
void MiniPark::enter(const MiniAttraction& a) { a.data->zoneEntered(*walker); }
void MiniPark::leave(const MiniAttraction& a) { a.data->zoneLeft(*walker); }

// Moves the walker so that its collider's centre, not its origin, lands on the zone's centre. If
// that centre is 0.9 above the origin, a zone centred at y = 1 puts the origin at y = 0.1. An
// object without a collider counts by its position.
void putOnZone(eng::Object& walker, const eng::Object& zone) {
  auto contact = [](const eng::Object& o) {
    const auto* c = o.get<eng::Collider>();
    return c ? o.toWorld(c->center) : o.position();
  };
  walker.setPosition(contact(zone) - (contact(walker) - walker.position()));
}

// Scenes must be registered before one can be loaded by name. Two frames then let the level start
// up before the manager is fetched. If there is none, the fatal check ends the set-up and the test
// body does not run, so tests may use gm without checking it.
void RealParkTest::SetUp() {
  content::registerGameScenes(engine());
  engine().loadSceneNow("Level1");
  frames(2);
  gm = GameManagerScript::instance.get();
  ASSERT_NE(gm, nullptr);
}

}  // namespace testing_support
