#pragma once
// A small park scene for the water tests: the park manager with one walking character and one
// display figure per character index, the sound manager, the coin wallet, a chase camera, and
// one slide tower (lift with doors and walk-in zones, tube spot, slide path with a coin and its
// end, exit camera) next to a pool with entry and exit zones and a coin on the path.
// Lengths are small and round so the tests can reason about them:
//   - the cabin starts at the origin and rises 10 along its own z axis (world up) in `liftTime`;
//     its exit point, a child, is at (0, 0, 2) below and so at (0, 10, 2) once the cabin is up;
//   - the tube spot is on top of the tower at (0, 10, 4), the tube is made at (0, 10, 6);
//   - the slide runs from (0, 10, 6) to (0, 1, 30) and carries a coin at (0, 5.5, 18);
//   - the pool is around (0, 0, 40); its entry zone at (0, 0, 36), exit zone at (6, 0, 40);
//   - a coin lies on the path at (-6, 0.5, 0).
#include <string>
#include <vector>

#include "characters/IKScript.h"
#include "characters/IKScriptKid.h"
#include "characters/IKScriptToonKid.h"
#include "characters/IKScriptYoungB_G.h"
#include "characters/SmoothFollow.h"
#include "engine/animation.h"
#include "engine/audio.h"
#include "engine/character.h"
#include "engine/render.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/path.h"
#include "engine/physics.h"
#include "engine/store.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "park/GameManagerScript.h"
#include "park/SoundManager.h"
#include "progress/CoinManagerScript.h"
#include "support/fixtures.h"
#include "water/LiftScript.h"
#include "water/SlideScript.h"
#include "water/TriggersScript.h"
#include "water/TubeSelectorScript.h"

namespace water_test {

using eng::Object;
using eng::Vec3;

struct MiniParkOptions {
  int slideNo = 2;
  int character = 3;  // stored as "SelectedCharacter" before the scene loads
  float liftTime = 2;
  int cash = 0;
};

class MiniPark : public testing_support::EngineTest {
 protected:
  static constexpr Vec3 kTubePlace{0, 10, 6};
  static constexpr Vec3 kSlideEnd{0, 1, 30};
  static constexpr Vec3 kSlideCoin{0, 5.5f, 18};
  static constexpr Vec3 kPoolEntry{0, 0, 36};
  static constexpr Vec3 kPoolExit{6, 0, 40};
  static constexpr Vec3 kFootCoin{-6, 0.5f, 0};
  static constexpr Vec3 kAway{-30, 0, -30};
  static constexpr int kSlideSpeed = 12;

  ~MiniPark() override { eng::input().clear(); }

  void load(MiniParkOptions o = {}) {
    opts = o;
    eng::store().setInt("SelectedCharacter", o.character);
    eng::store().setInt("ModeNo", 0);
    eng::store().setInt("Cash", o.cash);
    engine().addScene("Mini", [this](eng::Engine& e) { build(e); });
    engine().loadSceneNow("Mini");
    // The skin keeper of the real park publishes the display figure; here the test does.
    gm().FakeCharacter = engine().find("Figure(Clone)");
    frames(1);
  }

  GameManagerScript& gm() { return *GameManagerScript::instance; }
  Object& walker() { return *gm().SelectedCharacter; }
  Object* figure() { return gm().FakeCharacter.get(); }
  Object& lift() { return *lift_; }
  LiftScript& liftScript() { return *lift_->get<LiftScript>(); }
  bool doorBool(const char* door, const char* param) { return lift_->find(door)->get<eng::Animator>()->getBool(param); }
  int cash() { return eng::store().getInt("Cash", -1); }
  SoundManager& sound() { return *SoundManager::instance; }

  // Puts the walking character somewhere; zones notice it in the next physics step.
  void walkTo(Vec3 p) {
    walker().setPosition(p);
    frames(3);
  }
  // Walks onto the tube spot at the top, as the lift's arrival would leave the player.
  void standOnTubeSpot() { walkTo({0, 10, 4}); }

  // What the slide's ticket zone hands over when the walking character steps into the cabin.
  void assignSlideTicket(int price) {
    Object& c = lift();
    gm().AssignReferences(price, "Slide 2", "Ride the slide?", c.find("ExitPoint"), c.find("PlayerSittingPos"),
                          c.find("YoungBoyGirlSittingPos"), c.find("KidsSittingPosition"), c.find("ToonKidPosition"),
                          c.find("LiftCam"), c);
  }

  Object* tube() { return gm().SelectedTube.get(); }
  Object* tubeController() { return tube() ? tube()->find("TubeController") : nullptr; }

  // Launches tube `no` free (as a finished tube video does) from the tube spot.
  void launch(int no) {
    standOnTubeSpot();
    gm().Reward_TubeOnVideo(no);
  }
  // Steps single frames until the tube reaches its slide end; true when it came.
  bool stepToEnd() {
    for (int i = 0; i < 3000; ++i) {
      if (eng::log::contains("Exit")) return true;
      frames(1);
    }
    return eng::log::contains("Exit");
  }

  MiniParkOptions opts;
  Object* lift_ = nullptr;

 private:
  static Object& zone(eng::Engine& e, const std::string& name, const std::string& tag, Vec3 at, Vec3 size,
                      Object* parent = nullptr) {
    Object& z = e.create(name, parent);
    z.tag = tag;
    z.setPosition(at);
    auto& c = z.add<eng::BoxCollider>();
    c.isZone = true;
    c.size = size;
    return z;
  }
  static Object& coin(eng::Engine& e, const std::string& name, Vec3 at) {
    Object& c = zone(e, name, "coin", at, {0.8f, 0.8f, 0.8f});
    c.add<eng::MeshRenderer>();
    return c;
  }
  static Object& tubeTemplate(eng::Engine& e, const std::string& name) {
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
    slide.TubeController = controller;
    slide.KidPos = kid;
    slide.PlayerPos = older;
    return t;
  }

  void build(eng::Engine& e) {
    // Sounds first: the manager is created before anything plays.
    Object& sounds = e.create("Sounds");
    auto& sm = sounds.add<SoundManager>();
    SoundManager::Source* fields[] = {&sm.ElephantSound, &sm.HorseSound,    &sm.SlidSound,   &sm.SlideEndSound,
                                      &sm.SwimmingSound, &sm.AudienceSound, &sm.yahooosound, &sm.LiftSound};
    int i = 0;
    for (auto* f : fields) *f = e.create("Source" + std::to_string(i++), &sounds).add<eng::SoundSource>();

    Object& wallet = e.create("Wallet");
    auto& coins = wallet.add<CoinManagerScript>();
    coins.coinText = e.create("CoinText", &wallet).add<eng::Label>();
    coins.audioSource = wallet.add<eng::SoundSource>();
    coins.coinSound = std::make_shared<eng::SoundClip>(eng::SoundClip{"coin", 0.3f});

    // The ground, and the top deck the lift puts the walking character out on.
    Object& ground = e.create("Ground");
    ground.setPosition({0, -0.5f, 0});
    ground.add<eng::BoxCollider>().size = {200, 1, 200};
    Object& deck = e.create("TopDeck");
    deck.setPosition({0, kTubePlace.y - 0.1f, 4.5f});
    deck.add<eng::BoxCollider>().size = {4, 0.2f, 7};

    Object& chase = e.create("ChaseCam");
    chase.add<SmoothFollow>().setEnabled(false);

    Object& manager = e.create("Manager");
    auto& g = manager.add<GameManagerScript>();
    g.Environment = e.createTemplate("Environment");
    Object& footFx = e.createTemplate("FootCoinFx");
    for (int n = 0; n < 7; ++n) {
      Object& w = e.createTemplate("Walker");
      w.tag = "Player";
      w.add<eng::CharacterController>();
      w.add<eng::CharacterInput>();
      auto& body = w.add<eng::Body>();
      body.kinematic = true;
      body.useGravity = false;
      auto& c = w.add<eng::BoxCollider>();
      c.isZone = true;
      c.size = {0.6f, 1.8f, 0.6f};
      w.add<TriggersScript>().coinParticle = footFx;
      for (const char* part : {"Body", "Feet", "HelpPoint"}) e.createTemplate(part, &w);
      g.Characters.push_back(w);

      Object& f = e.createTemplate("Figure");
      auto& anim = f.add<eng::Animator>();
      f.add<IKScriptKid>().animator = anim;
      f.add<IKScriptToonKid>().animator = anim;
      f.add<IKScriptYoungB_G>().animator = anim;
      f.add<IKScript>().animator = anim;
      g.FakeCharacters.push_back(f);
    }
    for (int n = 0; n < 14; ++n) {
      Object& p = e.create("Start" + std::to_string(n));
      p.setPosition(kAway + Vec3{static_cast<float>(n), 0, 0});
      g.CharacterPositions.push_back(p);
    }
    Object& ui = e.create("Canvas");
    g.PlayerCam = e.create("PlayerCam");
    g.PlayerContols = e.create("PlayerContols", &ui);
    g.CarControls = e.create("CarControls", &ui);
    g.ExitButton = e.create("ExitButton", &ui);
    g.TicketBoxDialouge = e.create("TicketBox", &ui);
    g.ObjectiveText = e.create("Objective", g.TicketBoxDialouge.get()).add<eng::Label>();
    g.PriceText = e.create("Price", g.TicketBoxDialouge.get()).add<eng::Label>();
    g.cashText = e.create("CashText", &ui).add<eng::Label>();
    g.TubeSelectionPanel = e.create("TubePanel", &ui);
    g.PauseDial = e.create("PauseDial", &ui);
    g.Map = e.create("Map", &ui);
    g.SwingsCamera = e.create("SwingsCamera");
    g.AdCallerObject = e.create("AdCaller");
    for (Object* o : {g.ExitButton.get(), g.TicketBoxDialouge.get(), g.TubeSelectionPanel.get(), g.PauseDial.get(),
                      g.SwingsCamera.get(), g.CarControls.get(), g.AdCallerObject.get()})
      o->setActive(false);
    g.happyAnimController = std::make_shared<eng::AnimController>(eng::AnimController{"happy"});
    g.DrivingAnimController = std::make_shared<eng::AnimController>(eng::AnimController{"driving"});
    g.IdleAnimController = std::make_shared<eng::AnimController>(eng::AnimController{"idle"});
    g.Slide2Cube = e.create("Slide2Cube");
    g.BeachBallsTemplate = e.createTemplate("BeachBalls");
    g.coinParticle = e.createTemplate("SlideCoinFx");
    for (const char* name : {"PlainTube", "BananaTubeNew2", "fishnew", "TubeDoubleTube"})
      g.Tubes.push_back(tubeTemplate(e, name));
    g.TubePrices = {0, 10, 20, 30};

    // The tower: the cabin's z axis points up, so the lift rises along it.
    Object& cabin = e.create("Lift");
    cabin.setRotation(eng::Quat::euler(-90, 0, 0));
    auto& ls = cabin.add<LiftScript>();
    ls.time = opts.liftTime;
    ls.UpAmount = 10;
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
    ls.LiftCam = e.create("LiftCam", &cabin);
    ls.LiftCam->setActive(false);
    for (const char* seat : {"PlayerSittingPos", "YoungBoyGirlSittingPos", "KidsSittingPosition", "ToonKidPosition"})
      e.create(seat, &cabin).setPosition({0, 0.5f, 0});
    // The exit point moves with the cabin: it is at the top exactly when the cabin has arrived.
    e.create("ExitPoint", &cabin).setPosition({0, 0, 2});
    zone(e, "EnterZone", "enterLift", {0, 0, -4}, {2, 2, 2}, &cabin);
    zone(e, "CabinZone", "inLift", {0, 0, 0.5f}, {1, 1, 1}, &cabin);
    zone(e, "ExitZone", "exitUser", {4, 0, 0}, {1, 1, 1}, &cabin);
    lift_ = &cabin;

    Object& spot = zone(e, "TubeSpot", "tubeSelector", {0, 10, 4}, {2, 2, 2});
    auto& sel = spot.add<TubeSelectorScript>();
    sel.tubeTransform = e.create("TubePlace");
    sel.tubeTransform->setPosition(kTubePlace);
    Object& path = e.create("SlidePath");
    auto& p = path.add<eng::Path>();
    p.points = {kTubePlace, {0, 6, 16}, kSlideCoin, kSlideEnd};
    sel.pathManager = p;
    sel.speed = kSlideSpeed;
    sel.F_force = 200;
    sel.Up_force = 300;
    sel.SlideNo = opts.slideNo;
    sel.FakeCamera = e.create("ExitCam");
    sel.FakeCamera->setActive(false);
    sel.ExitPoint = e.create("TubeExitPoint");
    sel.ExitPoint->setPosition(kSlideEnd);
    zone(e, "SlideEnd", "SlideEnd", kSlideEnd, {3, 2, 2});
    coin(e, "SlideCoin", kSlideCoin);

    zone(e, "PoolEntry", "enterWater", kPoolEntry, {4, 2, 1});
    zone(e, "PoolExit", "ExitWater", kPoolExit, {1, 2, 4});
    coin(e, "FootCoin", kFootCoin);
  }
};

}  // namespace water_test
