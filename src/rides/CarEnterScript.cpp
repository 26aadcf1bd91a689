/*
 * Each press of EnterInCar flips one flag, and the flag picks the branch: getting in gives this
 * car the control, the camera target, the display figure and its rig, while getting out takes
 * control away and moves the walking character to its stand point. Changing between car and player
 * mode is left to the park manager. Most missing scene pieces cost an error line and their own
 * step, and the rest of the switch goes on.
 */
#include "rides/CarEnterScript.h"

#include "characters/ik_family.h"
#include "engine/engine.h"
#include "engine/inspect.h"
#include "engine/log.h"
#include "engine/vehicle.h"
#include "park/GameManagerScript.h"

CarEnterScript::CarEnterScript() { op("EnterInCar", &CarEnterScript::EnterInCar); }

namespace {
// `car` serves only to name the culprit in the error line.
void showButton(const eng::Handle<eng::Object>& button, bool on, const eng::Object& car) {
  if (eng::Object* b = button.get())
    b->setActive(on);
  else
    eng::log::error("CarEnterScript on " + car.name + ": no CarEnterButton");
}
}  // namespace

void CarEnterScript::zoneEntered(eng::Object& other) {
  if (other.tag == "Player") showButton(CarEnterButton, true, object());
}

void CarEnterScript::zoneLeft(eng::Object& other) {
  if (other.tag == "Player") showButton(CarEnterButton, false, object());
}

void CarEnterScript::EnterInCar() {
  // Flipped before anything is looked up, so a press that finds pieces missing still counts and
  // the next one takes the other branch.
  CarEnterExitState = !CarEnterExitState;
  eng::log::info(CarEnterExitState ? "True" : "False");
  auto* controller = object().get<eng::VehicleController>();
  if (!controller) eng::log::error("CarEnterScript on " + object().name + ": no vehicle controller on the car");
  GameManagerScript* gm = GameManagerScript::instance.get();
  if (!gm) {
    eng::log::error("CarEnterScript on " + object().name + ": no park manager in this scene");
    // Without a manager the car's control still follows the flag, so driving() and the car agree.
    if (controller) controller->canControl = CarEnterExitState;
    return;
  }
  eng::Object* figure = gm->FakeCharacter.get();
  if (CarEnterExitState) {
    if (controller) controller->canControl = true;
    gm->ChangeToCar();
    auto cameras = engine().findAll<eng::VehicleCamera>(true);
    if (cameras.empty())
      eng::log::error("CarEnterScript on " + object().name + ": no vehicle camera in this scene");
    else
      cameras.front()->target = object().handle();
    if (figure) {
      figure->setActive(true);
      eng::Object* seat = fakecharacterPositin.get();
      if (seat) {
        // As a child of the seat the figure moves along with the car; the position and rotation
        // set next start it exactly on the seat.
        figure->setParent(seat);
        figure->setPosition(seat->position());
        figure->setRotation(seat->rotation());
      } else {
        eng::log::error("CarEnterScript on " + object().name + ": no fakecharacterPositin");
      }
    } else {
      eng::log::error("CarEnterScript on " + object().name + ": no display figure to seat");
    }
    // The rig follows this car's own points of the figure's family: enabled with whatever
    // points its class held last, it would reach for the last vehicle ridden, wherever that is.
    gm->setRigByFamily(object());
    gm->DrivingAnimFun();
  } else {
    if (controller) controller->canControl = false;
    gm->ChangeToPlayer();
    eng::Object* walker = gm->SelectedCharacter.get();
    eng::Object* stand = PlayerPositionTrans.get();
    if (walker && stand)
      walker->setPosition(stand->position());
    else
      eng::log::error("CarEnterScript on " + object().name + ": no walking character or PlayerPositionTrans");
    // Hidden here without waiting for zoneLeft, which setting the walker down at the stand point
    // need not bring about; the next Player to enter the zone shows it again.
    showButton(CarEnterButton, false, object());
    if (figure) {
      figure->setActive(false);
      ik::disableFamilyRig(*figure, gm->selectedCharacterNum);
    }
  }
}

void CarEnterScript::inspect(eng::Inspector& in) const {
  in.field("CarEnterExitState", CarEnterExitState);
  in.field("CarEnterButton", CarEnterButton);
  in.field("PlayerPositionTrans", PlayerPositionTrans);
  in.field("fakecharacterPositin", fakecharacterPositin);
  in.field("Player", Player);
}
