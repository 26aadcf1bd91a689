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
#include "engine/reference.h"
#include "engine/vehicle.h"
#include "park/GameManagerScript.h"
#include "park/SoundManager.h"
#include "park/ride_kinds.h"
#include "progress/CoinManagerScript.h"
#include "progress/coins.h"
#include "progress/Data_Kestrix.h"
#include "progress/rewarded_video.h"
#include "roster/roster.h"
#include "water/LiftScript.h"

namespace {

using Obj = GameManagerScript::Obj;

// The scene data of the park is checked where it is used (eng::need): a missing reference is
// an error line naming the operation and the field, and the rest of the operation still runs.
void setActive(const char* op, const Obj& o, bool on, const char* field) {
  if (eng::Object* p = eng::need(o, op, field)) p->setActive(on);
}

// Looks for the component on the object and below it. An unset reference and an object without the
// component get different error lines, so callers only test for null and skip their step.
template <class T>
T* componentOf(const char* op, const Obj& o, const char* field, const char* what) {
  eng::Object* p = eng::need(o, op, field);
  if (!p) return nullptr;
  T* c = p->getInChildren<T>(true);
  if (!c) eng::log::error(std::string(op) + ": " + p->name + " (" + field + ") has no " + what);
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
  // `which` is a pointer to a member of SoundManager, so a ride kind can name its sound without
  // holding a source of any particular scene.
  SoundManager* s = SoundManager::instance.get();
  if (!s) {
    eng::log::error("GameManagerScript: no sound manager in this scene");
    return;
  }
  // Stopping has to come first, since StopAllSounds covers every source and would silence the new
  // one as well. A ride kind with a null `which` just leaves the park quiet.
  s->StopAllSounds();
  if (which) s->PlaySfx(s->*which);
}

// The walking character steps out where the attraction lets the player out; it keeps its rotation.
void putAtExit(const char* op, const Obj& walker, const Obj& exit) {
  if (eng::Object* w = eng::need(walker, op, "SelectedCharacter"))
    if (eng::Object* e = eng::need(exit, op, "PlayerExitPosition")) w->setPosition(e->position());
}

void setWalk(const char* op, const Obj& animal, bool on) {
  if (auto* anim = componentOf<eng::Animator>(op, animal, "currentObject", "animator")) anim->setBool("walk", on);
}

void setDriven(const char* op, const Obj& vehicle, bool on) {
  if (auto* c = componentOf<eng::VehicleController>(op, vehicle, "currentObject", "vehicle controller"))
    c->canControl = on;
}

// Boarding aims the camera at the vehicle in SmoothFollow, and leaving aims it at the walking
// character in MouseOrbit. Both fields are set together so that target and mode always match.
void aimVehicleCamera(const char* op, const Obj& cameraObj, const Obj& target, eng::CameraMode mode) {
  if (auto* cam = componentOf<eng::VehicleCamera>(op, cameraObj, "CameraObj", "vehicle camera")) {
    cam->target = target;
    cam->mode = mode;
  }
}

}  // namespace

// Describes the attraction that the next ticket is for. It has to run before BuyTicket, because
// boarding and leaving read everything from these fields; a later call replaces them all,
// including the exit position and ride object that ExitButtonclicked uses.
void GameManagerScript::AssignReferences(int _price, const std::string& objName, const std::string& _message,
                                         Obj _ExitTrans, Obj _Characterpos, Obj _youngChPosition, Obj _KidPosition,
                                         Obj _toonKidPos, Obj _Camobj, Obj _CurentObj) {
  constexpr const char* op = "GameManagerScript.AssignReferences";
  price = _price;
  // The label shows the price as a deduction: a price of 50 reads "-50".
  if (eng::Label* l = eng::need(PriceText, op, "PriceText")) l->text = "-" + std::to_string(price);
  // This name is the key that park::rideKind looks up, both on boarding and on leaving, so it
  // decides which steps run.
  CurrentObjectName = objName;
  if (eng::Label* l = eng::need(ObjectiveText, op, "ObjectiveText")) l->text = _message;
  PlayerExitPosition = _ExitTrans;
  // One seat for each character family; seatForFamily picks among the four when the ticket is
  // bought.
  PlayerSittingPos = _Characterpos;
  YoungBoyGirlSittingPos = _youngChPosition;
  KidsSittingPosition = _KidPosition;
  ToonKidPosition = _toonKidPos;
  CameraObj = _Camobj;
  currentObject = _CurentObj;
}

void GameManagerScript::BuyTicket() {
  eng::log::info("CASH BEFORE : " + std::to_string(coins::balance()));
  // An empty result means that the coins were not spent: the method returns with the ticket dialog
  // still open and nobody boarded. Otherwise it holds the new balance, which goes straight to the
  // label.
  const std::optional<int> left = coins::spend(price);
  if (!left) return;
  if (eng::Label* l = eng::need(cashText, "GameManagerScript.BuyTicket", "cashText")) l->text = std::to_string(*left);
  BuyTicketSucessfully();
}

// Nobody boards at this point and no coins are spent. The call only records the ticket type and
// asks for the video.
void GameManagerScript::WatchVideoTicketBox() { requestRewardedVideo(video_type::kTicket); }

// Boards the player without touching the coins, so BuyTicket has to take the price first. The
// steps that all rides share come first, and the switch then adjusts them: a car, for instance,
// turns SwingsCamera off and PlayerCam on again after the shared part did the opposite.
void GameManagerScript::BuyTicketSucessfully() {
  constexpr const char* op = "GameManagerScript.BuyTicketSucessfully";
  setActive(op, CameraObj, true, "CameraObj");
  setActive(op, SwingsCamera, true, "SwingsCamera");
  setActive(op, SelectedCharacter, false, "SelectedCharacter");
  setActive(op, PlayerCam, false, "PlayerCam");
  setActive(op, TicketBoxDialouge, false, "TicketBoxDialouge");
  setActive(op, ExitButton, true, "ExitButton");
  setActive(op, PlayerContols, false, "PlayerContols");
  setActive(op, FakeCharacter, true, "FakeCharacter");
  const Obj seat = seatForFamily();
  // With a seat, the figure becomes its child and so travels with the ride; position and rotation
  // are then copied so that it starts exactly on the seat. Without one it is shown wherever it
  // was.
  if (eng::Object* figure = FakeCharacter.get(); figure && seat) {
    figure->setParent(seat.get());
    figure->setPosition(seat->position());
    figure->setRotation(seat->rotation());
  }

  const park::RideKind* kind = park::rideKind(CurrentObjectName);
  // For a name that is not a known ride the shared steps above stand, and no pose, sound or motion
  // is started.
  if (!kind) return;
  switch (kind->board) {
    case park::BoardSteps::LiftUp:
      IdleStanding();
      stopAllAndPlay(kind->sound);
      if (auto* lift = componentOf<LiftScript>(op, currentObject, "currentObject", "lift")) lift->LiftUPFunction();
      // The lift ends through ExitPlayerFromLift, so the exit button shown by the shared steps is
      // taken away again.
      setActive(op, ExitButton, false, "ExitButton");
      setActive(op, SwingsCamera, false, "SwingsCamera");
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
      // The path motion and the walk animation are a pair; the Animal case in ExitButtonclicked
      // ends both.
      if (auto* mover = componentOf<eng::PathMover>(op, currentObject, "currentObject", "path mover")) mover->start();
      setWalk(op, currentObject, true);
      happyAnimFun();
      stopAllAndPlay(kind->sound);
      break;
    case park::BoardSteps::Car:
    case park::BoardSteps::Boat: {
      // A boat takes the car's steps plus three of its own: it is switched on first, the map is
      // hidden, and two of its audio children are turned off.
      const bool boat = kind->board == park::BoardSteps::Boat;
      if (boat) setActive(op, currentObject, true, "currentObject");
      setActive(op, SwingsCamera, false, "SwingsCamera");
      setActive(op, PlayerCam, true, "PlayerCam");
      // The radar follows the vehicle's first child while driving; a vehicle without children
      // leaves the previous target in place.
      if (eng::Object* vehicle = eng::need(currentObject, op, "currentObject"))
        if (eng::Object* first = vehicle->child(0)) RadarScript::helpTransform = first;
      if (boat) setActive(op, Map, false, "Map");
      setDriven(op, currentObject, true);
      setActive(op, PlayerContols, false, "PlayerContols");
      setActive(op, CarControls, true, "CarControls");
      aimVehicleCamera(op, CameraObj, currentObject, eng::CameraMode::SmoothFollow);
      // The seated figure's hands and feet get their targets from the vehicle itself, so
      // currentObject must carry a target set for the player's family.
      if (eng::Object* vehicle = eng::need(currentObject, op, "currentObject")) setRigByFamily(*vehicle);
      DrivingAnimFun();
      if (boat)
        if (eng::Object* vehicle = currentObject.get()) {
          // Children 0 and 6 are picked by position, so reordering the children of this object
          // changes which ones go quiet.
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
      setActive(op, currentObject, true, "currentObject");
      // The opponents are spawned only for this ride, with the player's car as the target they are
      // given. StopAiCars removes them on exit.
      StartAiCars(currentObject.get());
      setDriven(op, currentObject, true);
      setActive(op, PlayerContols, false, "PlayerContols");
      setActive(op, CarControls, true, "CarControls");
      setActive(op, SwingsCamera, false, "SwingsCamera");
      setActive(op, PlayerCam, true, "PlayerCam");
      aimVehicleCamera(op, CameraObj, currentObject, eng::CameraMode::SmoothFollow);
      if (eng::Object* vehicle = eng::need(currentObject, op, "currentObject")) setRigByFamily(*vehicle);
      DrivingAnimFun();
      break;
  }
}

// Undoes boarding in the same two stages: the steps shared by all rides, then those of the ride's
// kind. It relies on the fields from AssignReferences still describing the attraction that was
// boarded.
void GameManagerScript::ExitButtonclicked() {
  constexpr const char* op = "GameManagerScript.ExitButtonclicked";
  callLater("HideAdCaller", 2.0f);
  // Moved while still hidden, so the character is already at the exit when it is switched on
  // below.
  putAtExit(op, SelectedCharacter, PlayerExitPosition);
  setActive(op, CameraObj, false, "CameraObj");
  setActive(op, SwingsCamera, false, "SwingsCamera");
  setActive(op, ExitButton, false, "ExitButton");
  setActive(op, PlayerContols, true, "PlayerContols");
  setActive(op, PlayerCam, true, "PlayerCam");
  setActive(op, SelectedCharacter, true, "SelectedCharacter");
  if (eng::Object* figure = eng::need(FakeCharacter, op, "FakeCharacter")) {
    // The figure is detached as well as hidden; as a child of the seat it would otherwise stay
    // tied to a ride object that may be switched off below.
    figure->setActive(false);
    figure->setParent(nullptr);
  }
  if (eng::Object* walker = SelectedCharacter.get())
    if (eng::Object* help = walker->child(2)) RadarScript::helpTransform = help;
  setActive(op, Map, true, "Map");
  // Runs after every ride, including those whose boarding armed no rig, so the figure does not
  // keep a vehicle's targets for its next seat.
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
      setWalk(op, currentObject, false);
      if (auto* mover = componentOf<eng::PathMover>(op, currentObject, "currentObject", "path mover")) mover->stop();
      stopAllSounds();
      break;
    // Removes the opponents, then falls through, because the player's bumper car is given up by
    // the same steps as a car or boat.
    case park::ExitSteps::BumperCar:
      StopAiCars();
      happyAnimFun();
      [[fallthrough]];
    case park::ExitSteps::Car:
    case park::ExitSteps::Boat:
      setDriven(op, currentObject, false);
      // A car stays visible where the player left it. Boats and bumper cars are hidden, which
      // matches boarding, where only these two are switched on.
      if (kind->exit != park::ExitSteps::Car) setActive(op, currentObject, false, "currentObject");
      setActive(op, CarControls, false, "CarControls");
      aimVehicleCamera(op, CameraObj, SelectedCharacter, eng::CameraMode::MouseOrbit);
      break;
  }
}

// The way out of the lift, in place of ExitButtonclicked. ExitButton and SwingsCamera need no step
// here, since the LiftUp case of boarding already turned them off.
void GameManagerScript::ExitPlayerFromLift() {
  constexpr const char* op = "GameManagerScript.ExitPlayerFromLift";
  putAtExit(op, SelectedCharacter, PlayerExitPosition);
  setActive(op, SelectedCharacter, true, "SelectedCharacter");
  setActive(op, PlayerCam, true, "PlayerCam");
  setActive(op, FakeCharacter, false, "FakeCharacter");
  if (auto* lift = componentOf<LiftScript>(op, currentObject, "currentObject", "lift")) lift->LiftDown();
  setActive(op, PlayerContols, true, "PlayerContols");
  happyAnimFun();
}

// Copies each template in aiCars to the spawn position with the same index and lets it drive. An
// incomplete pair is logged and skipped: with 4 templates and 3 positions, opponent 3 is left out
// and the other three still start.
void GameManagerScript::StartAiCars(eng::Object* car) {
  for (size_t i = 0; i < aiCars.size(); ++i) {
    eng::Object* original = aiCars[i].get();
    eng::Object* spawn = i < aiSpawnPositions.size() ? aiSpawnPositions[i].get() : nullptr;
    if (!original || !spawn) {
      // When both halves of the pair are missing, the line names only the template.
      eng::log::error("StartAiCars: no " + std::string(original ? "spawn position" : "template") + " for opponent " +
                      std::to_string(i));
      continue;
    }
    eng::Object& copy = engine().copy(*original, spawn->position(), spawn->rotation());
    if (auto* c = copy.getInChildren<eng::VehicleController>(true))
      c->canControl = true;
    else
      eng::log::error("StartAiCars: " + copy.name + " has no vehicle controller");
    // StopAiCars destroys just what is listed here, so a copy that is not added would stay in the
    // park after the ride.
    allAiCars.push_back(copy.handle());
  }
  // Only the first follower found gets the player's car as its target; any others keep theirs.
  auto followers = engine().findAll<eng::WaypointFollower>(true);
  if (followers.empty())
    eng::log::error("StartAiCars: no waypoint follower in this scene");
  else
    followers.front()->target = car;
}

// Opponents that are already gone are skipped. Clearing the list makes a second call do nothing
// and lets the next ride start from an empty one.
void GameManagerScript::StopAiCars() {
  for (const Obj& car : allAiCars)
    if (eng::Object* o = car.get()) engine().destroy(*o);
  allAiCars.clear();
}

namespace {
// Changes the figure's pose by swapping the whole animation controller. `which` only names the
// pose in the error lines.
void giveController(const Obj& figure, const GameManagerScript::Controller& controller, const char* which) {
  eng::Object* f = figure.get();
  if (!f) {
    eng::log::error(std::string("GameManagerScript: no FakeCharacter to give the ") + which + " pose");
    return;
  }
  if (auto* anim = f->getInChildren<eng::Animator>(true))
    anim->setController(controller);
  else
    eng::log::error("GameManagerScript: " + f->name + " has no animator for the " + which + " pose");
}
}  // namespace

void GameManagerScript::happyAnimFun() { giveController(FakeCharacter, happyAnimController, "happy"); }
void GameManagerScript::DrivingAnimFun() { giveController(FakeCharacter, DrivingAnimController, "driving"); }
void GameManagerScript::IdleStanding() { giveController(FakeCharacter, IdleAnimController, "idle"); }

namespace {
// Rig is the figure's script for one family, and `points` is the component that holds the matching
// targets. The wrappers below pair the two types, so a family's targets cannot reach another
// family's rig.
template <class Rig>
void armRig(const Obj& figure, eng::Behaviour& points, const Obj& left, const Obj& right, const Obj& leftFoot,
            const Obj& rightFoot) {
  points.setEnabled(true);
  eng::Object* f = figure.get();
  if (!f) {
    eng::log::error("GameManagerScript: no FakeCharacter to arm the rig of");
    // The targets are still handed over for this rig type, even though there is no figure to
    // switch the rig on for.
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
// This family's target set names its fields differently, but the order passed on is the same: left
// hand, right hand, left foot, right foot.
void GameManagerScript::SetIkPoints(IKPoints& p) {
  armRig<IKScript>(FakeCharacter, p, p.leftPoint, p.rightPoint, p.LeftFootPoint, p.RightFootPoint);
}

void GameManagerScript::ChangeToCar() {}
void GameManagerScript::ChangeToPlayer() {}

// Credits through the scene's wallet object rather than the coins functions. Without a wallet the
// amount is dropped, and the error line is the only record of it.
void GameManagerScript::AddCoins(int Coins) {
  if (CoinManagerScript* wallet = CoinManagerScript::instance.get())
    wallet->AddCoins(Coins);
  else
    eng::log::error("AddCoins: no coin wallet in this scene; " + std::to_string(Coins) + " coins not credited");
}

// Only logs how the video ended; no reward is given here.
void GameManagerScript::HandleShowResult(eng::ShowResult result) { rewarded::logResult(result); }

void GameManagerScript::requestRewardedVideo(int videoType) {
  // Set before the video starts, so the type is in place when the result comes. The coin store
  // writes the same class-wide field, so it holds the type of the latest request from either
  // place.
  Data_Kestrix::VideoType = videoType;
  rewarded::show(*this, "The park's rewarded video ended after its park manager was gone; result dropped");
}

GameManagerScript::Obj GameManagerScript::seatForFamily() const {
  switch (roster::familyOf(selectedCharacterNum)) {
    case roster::Family::Kid: return KidsSittingPosition;
    case roster::Family::ToonKid: return ToonKidPosition;
    case roster::Family::YoungBoyGirl: return YoungBoyGirlSittingPos;
    case roster::Family::Older: return PlayerSittingPos;
    case roster::Family::None: break;
  }
  // An unset seat makes boarding skip the seating step instead of failing.
  return {};
}

// Only the set for the selected character's family is looked up, anywhere below the vehicle. A
// vehicle without it gets an error line, and the figure still boards, with its rig left unarmed.
void GameManagerScript::setRigByFamily(eng::Object& v) {
  eng::Object* vehicle = &v;
  auto missing = [vehicle](const char* holder) {
    eng::log::error("GameManagerScript: " + vehicle->name + " has no " + holder + " target set");
  };
  switch (roster::familyOf(selectedCharacterNum)) {
    case roster::Family::Kid:
      if (auto* p = vehicle->getInChildren<IKPointsKid>(true))
        SetIkPointsKids(*p);
      else
        missing("IKPointsKid");
      break;
    case roster::Family::ToonKid:
      if (auto* p = vehicle->getInChildren<IkPointsToonKid>(true))
        SetIkPointsToonKids(*p);
      else
        missing("IkPointsToonKid");
      break;
    case roster::Family::YoungBoyGirl:
      if (auto* p = vehicle->getInChildren<IKPointsYoungBoyGirl>(true))
        SetIkPointsForYoung(*p);
      else
        missing("IKPointsYoungBoyGirl");
      break;
    case roster::Family::Older:
      if (auto* p = vehicle->getInChildren<IKPoints>(true))
        SetIkPoints(*p);
      else
        missing("IKPoints");
      break;
    // Nothing to arm without a family; whenCreated already replaces a stored index outside the
    // roster with 0.
    case roster::Family::None: break;
  }
}
