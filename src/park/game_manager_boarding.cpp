// Tickets, boarding and leaving attractions; coins and the park's rewarded videos.
#include <string>

#include "characters/IKPoints.h"
#include "characters/IKPointsKid.h"
#include "characters/IKPointsYoungBoyGirl.h"
#include "characters/IkPointsToonKid.h"
#include "characters/RadarScript.h"
#include "characters/ik_family.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/vehicle.h"
#include "park/GameManagerScript.h"
#include "park/SoundManager.h"
#include "park/ride_kinds.h"
#include "progress/CoinManagerScript.h"
#include "progress/coins.h"
#include "progress/Data_Kestrix.h"
#include "water/LiftScript.h"

namespace {

using Obj = GameManagerScript::Obj;

// The scene data of the park is checked where it is used: a missing reference is an error
// line, and the rest of the operation still runs.
eng::Object* need(const Obj& o, const char* field) {
  eng::Object* p = o.get();
  if (!p) eng::log::error(std::string("GameManagerScript: ") + field + " is not set");
  return p;
}

void setActive(const Obj& o, bool on, const char* field) {
  if (eng::Object* p = need(o, field)) p->setActive(on);
}

template <class T>
T* componentOf(const Obj& o, const char* field, const char* what) {
  eng::Object* p = need(o, field);
  if (!p) return nullptr;
  T* c = p->getInChildren<T>(true);
  if (!c) eng::log::error("GameManagerScript: " + p->name + " (" + field + ") has no " + what);
  return c;
}

void stopAllSounds() {
  if (SoundManager* s = SoundManager::instance.get())
    s->StopAllSounds();
  else
    eng::log::error("GameManagerScript: no sound manager in this scene");
}

// The attraction's sound replaces whatever was playing.
void stopAllAndPlay(SoundManager::Source SoundManager::*which) {
  SoundManager* s = SoundManager::instance.get();
  if (!s) {
    eng::log::error("GameManagerScript: no sound manager in this scene");
    return;
  }
  s->StopAllSounds();
  if (which) s->PlaySfx(s->*which);
}

// The walking character steps out where the attraction lets the player out; it keeps its rotation.
void putAtExit(const Obj& walker, const Obj& exit) {
  if (eng::Object* w = need(walker, "SelectedCharacter"))
    if (eng::Object* e = need(exit, "PlayerExitPosition")) w->setPosition(e->position());
}

void setWalk(const Obj& animal, bool on) {
  if (auto* anim = componentOf<eng::Animator>(animal, "currentObject", "animator")) anim->setBool("walk", on);
}

void setDriven(const Obj& vehicle, bool on) {
  if (auto* c = componentOf<eng::VehicleController>(vehicle, "currentObject", "vehicle controller"))
    c->canControl = on;
}

void aimVehicleCamera(const Obj& cameraObj, const Obj& target, eng::CameraMode mode) {
  if (auto* cam = componentOf<eng::VehicleCamera>(cameraObj, "CameraObj", "vehicle camera")) {
    cam->target = target;
    cam->mode = mode;
  }
}

}  // namespace

void GameManagerScript::AssignReferences(int _price, const std::string& objName, const std::string& _message,
                                         Obj _ExitTrans, Obj _Characterpos, Obj _youngChPosition, Obj _KidPosition,
                                         Obj _toonKidPos, Obj _Camobj, Obj _CurentObj) {
  price = _price;
  if (eng::Label* l = PriceText.get())
    l->text = "-" + std::to_string(price);
  else
    eng::log::error("GameManagerScript: PriceText is not set");
  CurrentObjectName = objName;
  if (eng::Label* l = ObjectiveText.get())
    l->text = _message;
  else
    eng::log::error("GameManagerScript: ObjectiveText is not set");
  PlayerExitPosition = _ExitTrans;
  PlayerSittingPos = _Characterpos;
  YoungBoyGirlSittingPos = _youngChPosition;
  KidsSittingPosition = _KidPosition;
  ToonKidPosition = _toonKidPos;
  CameraObj = _Camobj;
  currentObject = _CurentObj;
}

void GameManagerScript::BuyTicket() {
  eng::log::info("CASH BEFORE : " + std::to_string(coins::balance()));
  const std::optional<int> left = coins::spend(price);
  if (!left) return;
  if (eng::Label* l = cashText.get())
    l->text = std::to_string(*left);
  else
    eng::log::error("GameManagerScript: cashText is not set");
  BuyTicketSucessfully();
}

void GameManagerScript::WatchVideoTicketBox() { requestRewardedVideo(4); }

void GameManagerScript::BuyTicketSucessfully() {
  setActive(CameraObj, true, "CameraObj");
  setActive(SwingsCamera, true, "SwingsCamera");
  setActive(SelectedCharacter, false, "SelectedCharacter");
  setActive(PlayerCam, false, "PlayerCam");
  setActive(TicketBoxDialouge, false, "TicketBoxDialouge");
  setActive(ExitButton, true, "ExitButton");
  setActive(PlayerContols, false, "PlayerContols");
  setActive(FakeCharacter, true, "FakeCharacter");
  const Obj seat = seatForFamily();
  if (eng::Object* figure = FakeCharacter.get(); figure && seat) {
    figure->setParent(seat.get());
    figure->setPosition(seat->position());
    figure->setRotation(seat->rotation());
  }

  const park::RideKind* kind = park::rideKind(CurrentObjectName);
  if (!kind) return;
  switch (kind->board) {
    case park::BoardSteps::LiftUp:
      IdleStanding();
      stopAllAndPlay(kind->sound);
      if (auto* lift = componentOf<LiftScript>(currentObject, "currentObject", "lift")) lift->LiftUPFunction();
      setActive(ExitButton, false, "ExitButton");
      setActive(SwingsCamera, false, "SwingsCamera");
      break;
    case park::BoardSteps::Carousel:
      DrivingAnimFun();
      stopAllAndPlay(kind->sound);
      break;
    case park::BoardSteps::Swing:
      happyAnimFun();
      stopAllAndPlay(kind->sound);
      break;
    case park::BoardSteps::Animal:
      if (auto* mover = componentOf<eng::PathMover>(currentObject, "currentObject", "path mover")) mover->start();
      setWalk(currentObject, true);
      happyAnimFun();
      stopAllAndPlay(kind->sound);
      break;
    case park::BoardSteps::Car:
    case park::BoardSteps::Boat: {
      const bool boat = kind->board == park::BoardSteps::Boat;
      if (boat) setActive(currentObject, true, "currentObject");
      setActive(SwingsCamera, false, "SwingsCamera");
      setActive(PlayerCam, true, "PlayerCam");
      if (eng::Object* vehicle = need(currentObject, "currentObject"))
        if (eng::Object* first = vehicle->child(0)) RadarScript::helpTransform = first;
      if (boat) setActive(Map, false, "Map");
      setDriven(currentObject, true);
      setActive(PlayerContols, false, "PlayerContols");
      setActive(CarControls, true, "CarControls");
      aimVehicleCamera(CameraObj, currentObject, eng::CameraMode::SmoothFollow);
      setRigByFamily();
      DrivingAnimFun();
      if (boat)
        if (eng::Object* vehicle = currentObject.get()) {
          if (eng::Object* sources = vehicle->find("All Audio Sources")) {
            if (eng::Object* c = sources->child(0)) c->setActive(false);
            if (eng::Object* c = sources->child(6)) c->setActive(false);
          } else {
            eng::log::error("GameManagerScript: " + vehicle->name + " has no \"All Audio Sources\"");
          }
        }
      break;
    }
    case park::BoardSteps::BumperCar:
      setActive(currentObject, true, "currentObject");
      StartAiCars(currentObject.get());
      setDriven(currentObject, true);
      setActive(PlayerContols, false, "PlayerContols");
      setActive(CarControls, true, "CarControls");
      setActive(SwingsCamera, false, "SwingsCamera");
      setActive(PlayerCam, true, "PlayerCam");
      aimVehicleCamera(CameraObj, currentObject, eng::CameraMode::SmoothFollow);
      setRigByFamily();
      DrivingAnimFun();
      break;
  }
}

void GameManagerScript::ExitButtonclicked() {
  callLater("HideAdCaller", 2.0f);
  putAtExit(SelectedCharacter, PlayerExitPosition);
  setActive(CameraObj, false, "CameraObj");
  setActive(SwingsCamera, false, "SwingsCamera");
  setActive(ExitButton, false, "ExitButton");
  setActive(PlayerContols, true, "PlayerContols");
  setActive(PlayerCam, true, "PlayerCam");
  setActive(SelectedCharacter, true, "SelectedCharacter");
  if (eng::Object* figure = need(FakeCharacter, "FakeCharacter")) {
    figure->setActive(false);
    figure->setParent(nullptr);
  }
  if (eng::Object* walker = SelectedCharacter.get())
    if (eng::Object* help = walker->child(2)) RadarScript::helpTransform = help;
  setActive(Map, true, "Map");
  if (eng::Object* figure = FakeCharacter.get()) ik::disableFamilyRig(*figure, selectedCharacterNum);

  const park::RideKind* kind = park::rideKind(CurrentObjectName);
  if (!kind) return;
  switch (kind->exit) {
    case park::ExitSteps::None: break;
    case park::ExitSteps::Swing:
      happyAnimFun();
      stopAllSounds();
      break;
    case park::ExitSteps::Animal:
      setWalk(currentObject, false);
      if (auto* mover = componentOf<eng::PathMover>(currentObject, "currentObject", "path mover")) mover->stop();
      stopAllSounds();
      break;
    case park::ExitSteps::BumperCar:
      StopAiCars();
      happyAnimFun();
      [[fallthrough]];
    case park::ExitSteps::Car:
    case park::ExitSteps::Boat:
      setDriven(currentObject, false);
      if (kind->exit != park::ExitSteps::Car) setActive(currentObject, false, "currentObject");
      setActive(CarControls, false, "CarControls");
      aimVehicleCamera(CameraObj, SelectedCharacter, eng::CameraMode::MouseOrbit);
      break;
  }
}

void GameManagerScript::ExitPlayerFromLift() {
  putAtExit(SelectedCharacter, PlayerExitPosition);
  setActive(SelectedCharacter, true, "SelectedCharacter");
  setActive(PlayerCam, true, "PlayerCam");
  setActive(FakeCharacter, false, "FakeCharacter");
  if (auto* lift = componentOf<LiftScript>(currentObject, "currentObject", "lift")) lift->LiftDown();
  setActive(PlayerContols, true, "PlayerContols");
  happyAnimFun();
}

void GameManagerScript::StartAiCars(eng::Object* car) {
  for (size_t i = 0; i < aiCars.size(); ++i) {
    eng::Object* original = aiCars[i].get();
    eng::Object* spawn = i < aiSpawnPositions.size() ? aiSpawnPositions[i].get() : nullptr;
    if (!original || !spawn) {
      eng::log::error("StartAiCars: no " + std::string(original ? "spawn position" : "template") + " for opponent " +
                      std::to_string(i));
      continue;
    }
    eng::Object& copy = engine().copy(*original, spawn->position(), spawn->rotation());
    if (auto* c = copy.getInChildren<eng::VehicleController>(true))
      c->canControl = true;
    else
      eng::log::error("StartAiCars: " + copy.name + " has no vehicle controller");
    allAiCars.push_back(copy.handle());
  }
  auto followers = engine().findAll<eng::WaypointFollower>(true);
  if (followers.empty())
    eng::log::error("StartAiCars: no waypoint follower in this scene");
  else
    followers.front()->target = car;
}

void GameManagerScript::StopAiCars() {
  for (const Obj& car : allAiCars)
    if (eng::Object* o = car.get()) engine().destroy(*o);
  allAiCars.clear();
}

namespace {
void giveController(const Obj& figure, const GameManagerScript::Controller& controller, const char* which) {
  eng::Object* f = figure.get();
  if (!f) {
    eng::log::error(std::string("GameManagerScript: no FakeCharacter to give the ") + which + " pose");
    return;
  }
  if (auto* anim = f->getInChildren<eng::Animator>(true))
    anim->controller = controller;
  else
    eng::log::error("GameManagerScript: " + f->name + " has no animator for the " + which + " pose");
}
}  // namespace

void GameManagerScript::happyAnimFun() { giveController(FakeCharacter, happyAnimController, "happy"); }
void GameManagerScript::DrivingAnimFun() { giveController(FakeCharacter, DrivingAnimController, "driving"); }
void GameManagerScript::IdleStanding() { giveController(FakeCharacter, IdleAnimController, "idle"); }

namespace {
template <class Rig>
void armRig(const Obj& figure, eng::Behaviour& points, const Obj& left, const Obj& right, const Obj& leftFoot,
            const Obj& rightFoot) {
  points.setEnabled(true);
  eng::Object* f = figure.get();
  if (!f) {
    eng::log::error("GameManagerScript: no FakeCharacter to arm the rig of");
    ik::setPoints<Rig>(left, right, leftFoot, rightFoot);
    return;
  }
  if (!ik::arm<Rig>(*f, left, right, leftFoot, rightFoot))
    eng::log::error("GameManagerScript: " + f->name + " has no rig of its family");
}
}  // namespace

void GameManagerScript::SetIkPointsKids(IKPointsKid& p) {
  armRig<IKScriptKid>(FakeCharacter, p, p.leftHand, p.rightHand, p.LeftFoot, p.RightFoot);
}
void GameManagerScript::SetIkPointsToonKids(IkPointsToonKid& p) {
  armRig<IKScriptToonKid>(FakeCharacter, p, p.leftHand, p.rightHand, p.LeftFoot, p.RightFoot);
}
void GameManagerScript::SetIkPointsForYoung(IKPointsYoungBoyGirl& p) {
  armRig<IKScriptYoungB_G>(FakeCharacter, p, p.leftHand, p.rightHand, p.LeftFoot, p.RightFoot);
}
void GameManagerScript::SetIkPoints(IKPoints& p) {
  armRig<IKScript>(FakeCharacter, p, p.leftPoint, p.rightPoint, p.LeftFootPoint, p.RightFootPoint);
}

void GameManagerScript::ChangeToCar() {}
void GameManagerScript::ChangeToPlayer() {}

void GameManagerScript::AddCoins(int Coins) {
  if (CoinManagerScript* wallet = CoinManagerScript::instance.get())
    wallet->AddCoins(Coins);
  else
    eng::log::error("AddCoins: no coin wallet in this scene; " + std::to_string(Coins) + " coins not credited");
}

void GameManagerScript::HandleShowResult(eng::ShowResult result) {
  switch (result) {
    case eng::ShowResult::Failed: eng::log::error("The ad failed to be shown."); break;
    case eng::ShowResult::Skipped: eng::log::info("The ad was skipped before reaching the end."); break;
    case eng::ShowResult::Finished:
      Data_Kestrix::RewardedAdWatched();
      eng::log::info("The ad was successfully shown.");
      break;
  }
}

void GameManagerScript::requestRewardedVideo(int videoType) {
  Data_Kestrix::VideoType = videoType;
  if (eng::videoAds().isReady("rewardedVideo")) {
    // The result comes frames later, from outside any event of this behaviour: reach the
    // manager by handle then, and run the handler as one of its events.
    eng::Handle<GameManagerScript> self(this);
    eng::videoAds().show("rewardedVideo", [self](eng::ShowResult r) {
      GameManagerScript* gm = self.get();
      if (!gm) {
        eng::log::error("The park's rewarded video ended after its park manager was gone; result dropped");
        return;
      }
      gm->engine().guarded(*gm, "HandleShowResult", [gm, r] { gm->HandleShowResult(r); });
    });
    return;
  }
  if (eng::appLovin().hasRewarded()) eng::appLovin().showRewarded();
}

GameManagerScript::Obj GameManagerScript::seatForFamily() const {
  switch (ik::familyOf(selectedCharacterNum)) {
    case ik::Family::Kid: return KidsSittingPosition;
    case ik::Family::ToonKid: return ToonKidPosition;
    case ik::Family::YoungBoyGirl: return YoungBoyGirlSittingPos;
    case ik::Family::Older: return PlayerSittingPos;
    case ik::Family::None: break;
  }
  return {};
}

void GameManagerScript::setRigByFamily() {
  eng::Object* vehicle = need(currentObject, "currentObject");
  if (!vehicle) return;
  auto missing = [vehicle](const char* holder) {
    eng::log::error("GameManagerScript: " + vehicle->name + " has no " + holder + " target set");
  };
  switch (ik::familyOf(selectedCharacterNum)) {
    case ik::Family::Kid:
      if (auto* p = vehicle->getInChildren<IKPointsKid>(true)) SetIkPointsKids(*p); else missing("IKPointsKid");
      break;
    case ik::Family::ToonKid:
      if (auto* p = vehicle->getInChildren<IkPointsToonKid>(true)) SetIkPointsToonKids(*p); else missing("IkPointsToonKid");
      break;
    case ik::Family::YoungBoyGirl:
      if (auto* p = vehicle->getInChildren<IKPointsYoungBoyGirl>(true)) SetIkPointsForYoung(*p);
      else missing("IKPointsYoungBoyGirl");
      break;
    case ik::Family::Older:
      if (auto* p = vehicle->getInChildren<IKPoints>(true)) SetIkPoints(*p); else missing("IKPoints");
      break;
    case ik::Family::None: break;
  }
}
