/*
 * Runs the lift as a chain of tweens and door switches. The front door opens when the player
 * enters the lift's zone; LiftFunction or LiftUPFunction starts the trip up, whose completion
 * swaps the doors, turns the camera off and has the park manager take the player out. LiftDown
 * sends the cabin back. Trips are relative moves with no record of the cabin's position, so calls
 * up and down have to alternate.
 */
#include "water/LiftScript.h"

#include "engine/animation.h"
#include "engine/inspect.h"
#include "engine/log.h"
#include "park/GameManagerScript.h"

LiftScript::LiftScript() {
  op("LiftUPFunction", &LiftScript::LiftUPFunction);
  op("LiftDown", &LiftScript::LiftDown);
  op("OpenFrontDoor", &LiftScript::OpenFrontDoor);
  op("closeFrontDoor", &LiftScript::closeFrontDoor);
  op("closeFrontDoorAndOpenBackDoor", &LiftScript::closeFrontDoorAndOpenBackDoor);
  op("HideExitPoint", &LiftScript::HideExitPoint);
  op("OpenBackDoor", &LiftScript::OpenBackDoor);
  op("closeBackDoor", &LiftScript::closeBackDoor);
}

// The sign gives the direction: with UpAmount 10, a trip up adds 10 on z and LiftDown takes 10
// off. completion is the text of an operation registered in the constructor, so the two names must
// change together.
void LiftScript::trip(float d, const char* completion) {
  eng::tweenMoveBy(object(), {0, 0, d}, eng::TweenSettings{time, 0, easeType, eng::Loop::None, completion});
}

void LiftScript::setDoor(const Obj& door, const char* param, bool open) {
  eng::Object* o = door.get();
  auto* anim = o ? o->get<eng::Animator>() : nullptr;
  if (!anim) {
    eng::log::error("LiftScript on " + object().name + ": door without an animator for " + param);
    return;
  }
  anim->setBool(param, open);
}

void LiftScript::showCamera(bool on) {
  if (eng::Object* cam = LiftCam.get())
    cam->setActive(on);
  else
    eng::log::error("LiftScript on " + object().name + ": no LiftCam");
}

void LiftScript::LiftUPFunction() { trip(UpAmount, "closeFrontDoorAndOpenBackDoor"); }

void LiftScript::LiftFunction(eng::Object& obj) {
  trip(UpAmount, "closeFrontDoorAndOpenBackDoor");
  inLiftObject = obj;
}

void LiftScript::LiftDown() {
  trip(-UpAmount, "HideExitPoint");
  // The back door is told to close as the trip down starts, not at its end.
  setDoor(BackDoor, "Openbackdoor", false);
  eng::log::info("HERE");
}

void LiftScript::OpenFrontDoor() { setDoor(FrontDoor, "Opendoor", true); }

void LiftScript::closeFrontDoor() {
  setDoor(FrontDoor, "Opendoor", false);
  showCamera(true);
}

void LiftScript::closeFrontDoorAndOpenBackDoor() {
  setDoor(FrontDoor, "Opendoor", false);
  setDoor(BackDoor, "Openbackdoor", true);
  showCamera(false);
  if (GameManagerScript* gm = GameManagerScript::instance.get())
    gm->ExitPlayerFromLift();
  else
    eng::log::error("LiftScript on " + object().name + ": no park manager to put the player out");
}

// Named as the completion of LiftDown; the back door was dealt with when that trip began, so
// nothing happens on arrival.
void LiftScript::HideExitPoint() {}

void LiftScript::OpenBackDoor() { setDoor(BackDoor, "Openbackdoor", true); }

void LiftScript::closeBackDoor() { setDoor(BackDoor, "Openbackdoor", false); }

void LiftScript::zoneEntered(eng::Object& other) {
  if (other.tag == "Player") OpenFrontDoor();
}

void LiftScript::inspect(eng::Inspector& in) const {
  in.field("time", time);
  in.field("UpAmount", UpAmount);
  in.field("FrontDoor", FrontDoor);
  in.field("BackDoor", BackDoor);
  in.field("LiftCam", LiftCam);
  in.field("inLiftObject", inLiftObject);
}
