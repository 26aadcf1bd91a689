/*
 * Provides the two parks that the tests run on: RealParkTest loads the Level1 scene, while
 * MiniPark assembles a manager, walker, seated figure, sounds and wallet by hand and makes
 * attractions on demand. Both first reset the static members of the game classes, which all
 * engines in the process share. A test builds a MiniPark, asks it for attractions, and then calls
 * enter and leave, which run the zone's handlers directly without physics. The raw pointers refer
 * to objects owned by the engine, so a MiniPark or MiniAttraction must not be used once its engine
 * is gone.
 */
#pragma once
// A small park for the boarding, wallet, ride and rig tests: the manager with its dialog,
// cameras, controls and characters, the sound manager and the coin wallet, and attractions of
// any kind made to order.
#include <memory>
#include <string>
#include <vector>

#include "characters/IKPoints.h"
#include "characters/IKPointsKid.h"
#include "characters/IKPointsYoungBoyGirl.h"
#include "characters/IKScript.h"
#include "characters/IKScriptKid.h"
#include "characters/IKScriptToonKid.h"
#include "characters/IKScriptYoungB_G.h"
#include "characters/IkPointsToonKid.h"
#include "content/scenes.h"
#include "platform/ads.h"
#include "engine/animation.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/path.h"
#include "engine/store.h"
#include "engine/ui.h"
#include "engine/vehicle.h"
#include "park/GameManagerScript.h"
#include "park/SoundManager.h"
#include "progress/CoinManagerScript.h"
#include "progress/Data_Kestrix.h"
#include "rides/DataScript.h"
#include "support/fixtures.h"
#include "water/LiftScript.h"

namespace testing_support {

// Class-wide state outlives an engine: every test starts from the values a fresh run has.
inline void resetClassWideState() {
  // Asking for a ticket video leaves 4 here. Without the reset, the next test would start with a
  // request it did not make.
  Data_Kestrix::VideoType = 0;
  CoinManagerScript::cointCount = 0;
  // Boarding a car points these static handles at limb points of that car. They are emptied so
  // that a test which finds one set knows its own boarding did it.
  IKScript::leftPoint = IKScript::rightPoint = IKScript::LeftFootPoint = IKScript::RightFootPoint = nullptr;
  IKScriptKid::leftPoint = IKScriptKid::rightPoint = IKScriptKid::LeftFootPoint = IKScriptKid::RightFootPoint = nullptr;
  IKScriptToonKid::leftPoint = IKScriptToonKid::rightPoint = IKScriptToonKid::LeftFootPoint =
      IKScriptToonKid::RightFootPoint = nullptr;
  IKScriptYoungB_G::leftPoint = IKScriptYoungB_G::rightPoint = IKScriptYoungB_G::LeftFootPoint =
      IKScriptYoungB_G::RightFootPoint = nullptr;
}

// The game's own park scene, two frames in: the manager has built the walking character and
// its display figure.
class RealParkTest : public EngineTest {
 protected:
  void SetUp() override {
    resetClassWideState();
    content::registerGameScenes(engine());
    engine().loadSceneNow("Level1");
    frames(2);
    // Read only after the load, since the manager comes with the scene. A test that loads Level1
    // again has to fetch the instance anew.
    gm = GameManagerScript::instance.get();
    ASSERT_NE(gm, nullptr);
  }
  GameManagerScript* gm = nullptr;
};

// One attraction: its zone, seats, exit point, camera and the attraction object.
struct MiniAttraction {
  eng::Object* zone = nullptr;
  DataScript* data = nullptr;
  eng::Object* object = nullptr;  // the ride, animal, vehicle or lift
  eng::Object* camera = nullptr;
  eng::Object* exitPoint = nullptr;
  eng::Object* seats[4] = {};            // older, young, kid, toon kid
  // Filled for Car, Boat and BumperCar, and empty for other kinds. The sets follow in the order
  // older, kid, toon kid, young, which differs from the order of the seats: the kid's left hand is
  // entry 4 and the young right foot is entry 15.
  std::vector<eng::Object*> limbPoints;  // per family set: left hand, right hand, left foot, right foot
};

struct MiniPark {
  eng::Engine& e;
  GameManagerScript* gm = nullptr;
  eng::Object* walker = nullptr;
  eng::Object* figure = nullptr;
  eng::Animator* figureAnim = nullptr;
  SoundManager* sounds = nullptr;
  CoinManagerScript* wallet = nullptr;
  eng::SoundSource* coinSource = nullptr;
  eng::Object* follower = nullptr;  // the scene's waypoint follower of the opponents

  explicit MiniPark(eng::Engine& engine, int characterIndex = 5) : e(engine) {
    resetClassWideState();
    // Stored before the manager exists, so the choice is in place whenever the manager reads it.
    // The default 5 belongs to the older family.
    eng::store().setInt("SelectedCharacter", characterIndex);
    eng::Object& env = e.createTemplate("Environment");
    eng::Object& walking = e.createTemplate("Walker");
    walking.tag = "Player";
    // The order counts: RadarPoint has to be child 2, the child that the radar is expected to
    // follow after an exit.
    for (const char* c : {"Body", "Head", "RadarPoint"}) e.create(c, &walking);
    eng::Object& seated = e.createTemplate("SeatedCopy");

    eng::Object& holder = e.create("GameManager");
    // The manager stays asleep until its references are filled in. Activating the holder further
    // down is what creates SelectedCharacter, which is read soon after, before the engine has made
    // a step.
    holder.setActive(false);
    gm = &holder.add<GameManagerScript>();
    gm->Environment = env;
    // Makes at least seven entries, and more when the index asks for it: index 5 gives 7 entries,
    // index 7 gives 8, so the chosen index stays in range. All entries share one template, as the
    // tests tell characters apart by seat and rig.
    for (int i = 0; i < 7 || i <= characterIndex; ++i) {
      gm->Characters.push_back(walking.handle());
      gm->FakeCharacters.push_back(seated.handle());
    }
    gm->CharacterPositions.push_back(e.create("Start0").handle());
    gm->PlayerCam = e.create("PlayerCam");
    // Objects made with inactive are the ones a boarding or a zone has to reveal. Those made with
    // create start visible, as they are while walking.
    gm->CarControls = inactive("CarControls");
    gm->PlayerContols = e.create("PlayerContols");
    eng::Object& dialog = inactive("TicketBoxDialouge");
    gm->TicketBoxDialouge = dialog;
    gm->PriceText = e.create("PriceText", &dialog).add<eng::Label>();
    gm->ObjectiveText = e.create("ObjectiveText", &dialog).add<eng::Label>();
    gm->cashText = e.create("CashText").add<eng::Label>();
    gm->SwingsCamera = inactive("SwingsCamera");
    gm->Map = e.create("Map");
    gm->AdCallerObject = e.create("AdCaller");
    gm->PauseDial = inactive("PauseDial");
    gm->happyAnimController = std::make_shared<eng::AnimController>(eng::AnimController{"Happy"});
    gm->DrivingAnimController = std::make_shared<eng::AnimController>(eng::AnimController{"Driving"});
    gm->IdleAnimController = std::make_shared<eng::AnimController>(eng::AnimController{"Idle"});
    holder.setActive(true);

    eng::Object& exitButton = inactive("ExitButton");
    // The button calls the manager's method by its name, so a test can leave a ride by pressing it
    // as well as by calling the method.
    exitButton.add<eng::Button>().bind(*gm, "ExitButtonclicked");
    gm->ExitButton = exitButton;

    walker = gm->SelectedCharacter.get();
    // A figure made by hand takes the place of the manager's FakeCharacter. It carries the rigs of
    // all four families at once, so a test can check both which rig was armed and which were left
    // alone.
    figure = &inactive("Figure");
    figureAnim = &figure->add<eng::Animator>();
    addRig<IKScript>();
    addRig<IKScriptKid>();
    addRig<IKScriptToonKid>();
    addRig<IKScriptYoungB_G>();
    gm->FakeCharacter = figure;

    eng::Object& soundHolder = e.create("Sounds");
    soundHolder.setActive(false);
    sounds = &soundHolder.add<SoundManager>();
    // Pointers to members let one loop give eight fields a source of their own. With a shared
    // source, a test could not tell which sound had been started or stopped.
    for (SoundManager::Source SoundManager::*f :
         {&SoundManager::ElephantSound, &SoundManager::HorseSound, &SoundManager::SlidSound,
          &SoundManager::SlideEndSound, &SoundManager::SwimmingSound, &SoundManager::AudienceSound,
          &SoundManager::yahooosound, &SoundManager::LiftSound})
      sounds->*f = e.create("Source", &soundHolder).add<eng::SoundSource>();
    soundHolder.setActive(true);

    eng::Object& walletHolder = e.create("CoinManager");
    // The wallet joins an object that is already active, so its label, source and clip must be set
    // before the step that ends this constructor.
    wallet = &walletHolder.add<CoinManagerScript>();
    wallet->coinText = e.create("CoinText").add<eng::Label>();
    coinSource = &walletHolder.add<eng::SoundSource>();
    wallet->audioSource = *coinSource;
    wallet->coinSound = std::make_shared<eng::SoundClip>(eng::SoundClip{"coin", 0.3f});

    follower = &e.create("OpponentDriver");
    follower->add<eng::WaypointFollower>();
    e.step();  // start steps: the manager places the walker, the wallet publishes itself
  }

  eng::Object& inactive(const std::string& name, eng::Object* parent = nullptr) {
    eng::Object& o = e.create(name, parent);
    o.setActive(false);
    return o;
  }

  template <class Rig>
  Rig& addRig() {
    // The rigs share the figure's one animator and begin disabled, so a rig found enabled was
    // armed by a boarding.
    Rig& r = figure->add<Rig>();
    r.animator = *figureAnim;
    r.setEnabled(false);
    return r;
  }

  // An attraction of `kind` with the components that kind needs; its zone is not yet entered.
  MiniAttraction attraction(const std::string& kind, int price, const std::string& question = "Ride?") {
    // The kind is both the prefix of the object names and the string the manager boards by, so it
    // must match exactly. A kind that none of the branches below knows still gets a zone, seats,
    // camera and exit, but no components on its object.
    MiniAttraction a;
    const std::string n = kind;
    a.zone = &e.create(n + "Zone");
    a.data = &a.zone->add<DataScript>();
    a.object = &e.create(n);
    // Made before the seats, because they are children of the same object and would otherwise take
    // index 0.
    e.create(n + "Front", a.object);  // child 0: the radar point of a vehicle
    a.camera = &inactive(n + "Camera");
    a.exitPoint = &e.create(n + "Exit");
    a.exitPoint->setPosition({10, 0, -5});
    const char* seatNames[4] = {"Older", "Young", "Kid", "Toon"};
    for (int i = 0; i < 4; ++i) {
      a.seats[i] = &e.create(n + seatNames[i] + "Seat", a.object);
      // Gives the seats different places and turns, so a figure put on the wrong one is noticed.
      // Seat 2, for example, is at (2, 1, 0) with 60 as its second angle.
      a.seats[i]->localPosition = {static_cast<float>(i), 1, 0};
      a.seats[i]->localRotation = eng::Quat::euler(0, 30.0f * static_cast<float>(i), 0);
    }
    if (kind == "Slide 1" || kind == "Slide 2" || kind == "Slide 3") a.object->add<LiftScript>();
    if (kind == "Elephant" || kind == "Horse") {
      a.object->add<eng::Animator>();
      eng::Object& path = e.create(n + "Path");
      auto& p = path.add<eng::Path>();
      p.points = {{0, 0, 0}, {0, 0, 50}};
      a.object->add<eng::PathMover>().path = p;
    }
    if (kind == "Car" || kind == "Boat" || kind == "BumperCar") {
      a.object->add<eng::VehicleController>();
      a.camera->add<eng::VehicleCamera>();
      addTargetSets(a);
    }
    // Boat and bumper car start hidden because boarding has to show them and leaving has to hide
    // them again. The car stays visible throughout.
    if (kind == "Boat" || kind == "BumperCar") a.object->setActive(false);
    if (kind == "Boat") {
      eng::Object& audio = e.create("All Audio Sources", a.object);
      // Seven children are needed because boarding a boat switches off children 0 and 6.
      for (int i = 0; i < 7; ++i) e.create("Engine" + std::to_string(i), &audio).add<eng::SoundSource>();
    }
    a.data->price = price;
    a.data->curentObjectName = kind;
    a.data->ObjeciveText = question;
    a.data->CameraObj = *a.camera;
    a.data->_attractionObject = *a.object;
    a.data->PlayerExitPosition = *a.exitPoint;
    a.data->FakeCharacterPosition = *a.seats[0];
    a.data->YoungBG_Position = *a.seats[1];
    a.data->kidPosition = *a.seats[2];
    a.data->ToonkidPosition = *a.seats[3];
    return a;
  }

  void addTargetSets(MiniAttraction& a) {
    // Makes a child of the ride, records it in limbPoints and returns its handle. The order of the
    // calls below therefore fixes the order of that list.
    auto point = [&](const std::string& name, eng::Vec3 p) {
      eng::Object& o = e.create(a.object->name + name, a.object);
      o.localPosition = p;
      a.limbPoints.push_back(&o);
      return o.handle();
    };
    // The sets are written out one by one because their component types differ and the older one
    // also names its fields differently. They start disabled, so that a test can see boarding
    // enable the right one.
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

  // Bumper-car opponent templates and their spawn points.
  void addOpponents(int n) {
    // To be called before boarding, when the opponents are spawned. Template and spawn point are
    // paired by index: opponent 2 belongs at (10, 0, 3).
    for (int i = 0; i < n; ++i) {
      eng::Object& t = e.createTemplate("Opponent" + std::to_string(i));
      t.add<eng::VehicleController>();
      gm->aiCars.push_back(t.handle());
      eng::Object& spawn = e.create("Spawn" + std::to_string(i));
      spawn.setPosition({static_cast<float>(5 * i), 0, 3});
      gm->aiSpawnPositions.push_back(spawn.handle());
    }
  }

  // Passes the walker to the handler without moving it, so nothing follows from where it stands:
  // leave has to be called by the test.
  void enter(const MiniAttraction& a) { a.data->zoneEntered(*walker); }
  void leave(const MiniAttraction& a) { a.data->zoneLeft(*walker); }
  eng::SoundSource& source(SoundManager::Source SoundManager::*which) { return *(sounds->*which); }
};

}  // namespace testing_support
