/*
 * Drives a lift cabin between its bottom place and a point UpAmount along its own z axis. A trip
 * starts only from a standstill at the right end, and the tween names the operation to run on
 * arrival. Going up, that operation swaps the doors, turns the lift camera off and has the park
 * manager put the player out. The cabin's state is worked out from its position and running
 * tweens, not kept in a flag.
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

// Notes the bottom place once. The trip functions call it too, in case one runs before
// whenStarted, and the flag keeps a later call from taking a raised cabin for the bottom.
void LiftScript::noteBottom() {
  if (bottomNoted_) return;
  bottom_ = object().localPosition;
  bottomNoted_ = true;
}

void LiftScript::whenStarted() { noteBottom(); }

bool LiftScript::standsAt(float d) const {
  if (eng::runningTweens(object()) > 0) return false;
  // The offset is turned by the cabin's rotation, to match a trip along its own z. Unrotated, with
  // bottom (2, 0, 1) and d = 5, the place is (2, 0, 6). The small tolerance absorbs rounding left
  // by the tween.
  const eng::Vec3 place = bottom_ + (object().localRotation.get() * eng::Vec3{0, 0, d});
  return eng::distance(object().localPosition, place) < 1e-3f;
}

const char* LiftScript::stand() const {
  if (!bottomNoted_ || standsAt(0)) return "bottom";
  // "moving" also covers a cabin at rest anywhere other than its two ends.
  return standsAt(UpAmount) ? "top" : "moving";
}

// The completion is given by name, so it must match one of the names in the constructor.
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

void LiftScript::LiftUPFunction() {
  noteBottom();
  if (!standsAt(0)) {
    eng::log::info("LiftScript on " + object().name + ": the cabin is not at the bottom; it goes on as it was");
    return;
  }
  trip(UpAmount, "closeFrontDoorAndOpenBackDoor");
}

void LiftScript::LiftFunction(eng::Object& obj) {
  noteBottom();
  if (!standsAt(0)) {
    eng::log::info("LiftScript on " + object().name + ": the cabin is not at the bottom; it goes on as it was");
    return;
  }
  trip(UpAmount, "closeFrontDoorAndOpenBackDoor");
  // Set only when a trip has started; a refused call keeps the earlier passenger.
  inLiftObject = obj;
}

void LiftScript::LiftDown() {
  noteBottom();
  if (!standsAt(UpAmount)) {
    eng::log::info("LiftScript on " + object().name + ": the cabin is not up; it stays where it is");
    return;
  }
  trip(-UpAmount, "HideExitPoint");
  // The back door begins to close as the cabin leaves, not on arrival.
  setDoor(BackDoor, "Openbackdoor", false);
  eng::log::info("HERE");
}

void LiftScript::OpenFrontDoor() { setDoor(FrontDoor, "Opendoor", true); }

void LiftScript::closeFrontDoor() {
  setDoor(FrontDoor, "Opendoor", false);
  // The camera turned on here stays on until closeFrontDoorAndOpenBackDoor turns it off at the
  // top.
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

// Does nothing, but LiftDown names it as its completion, so the operation has to exist.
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
  in.field("stand", stand());
}
