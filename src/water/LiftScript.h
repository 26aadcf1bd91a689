#pragma once
// The lift of a slide tower: moves its cabin up and down along the cabin's own z axis and
// drives the front and back doors through their animators.
#include "engine/behaviour.h"
#include "engine/tween.h"

class LiftScript : public eng::Behaviour {
 public:
  using Obj = eng::Handle<eng::Object>;

  LiftScript();

  float time = 2;       // seconds of game time per trip
  float UpAmount = 10;  // trip height, along the cabin's own z axis
  eng::Ease easeType = eng::Ease::Linear;
  Obj FrontDoor;  // animator boolean "Opendoor"
  Obj BackDoor;   // animator boolean "Openbackdoor"
  Obj LiftCam;

  void LiftUPFunction();
  void LiftFunction(eng::Object& obj);
  void LiftDown();
  void OpenFrontDoor();
  void closeFrontDoor();
  void closeFrontDoorAndOpenBackDoor();
  void HideExitPoint();
  void OpenBackDoor();
  void closeBackDoor();

  void zoneEntered(eng::Object& other) override;

  void inspect(eng::Inspector& in) const override;

 private:
  void trip(float d, const char* completion);
  void setDoor(const Obj& door, const char* param, bool open);
  void showCamera(bool on);

  // The cabin zone that started the last walk-in trip.
  Obj inLiftObject;
};
