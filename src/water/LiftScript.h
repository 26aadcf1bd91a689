#pragma once
// The lift of a slide tower: moves its cabin up and down along the cabin's own z axis and
// drives the front and back doors through their animators. A cabin only sets out from where a
// trip can begin: up from the bottom, down from the top. Any other request (the walk-in exit
// zone touched in a cabin still at the bottom, a ticket bought in a cabin already rising) would
// add a second trip to the first and leave the cabin a tower's height under the ground or over
// the top, so it is refused and the cabin stays on its way.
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

  void whenStarted() override;
  void zoneEntered(eng::Object& other) override;

  void inspect(eng::Inspector& in) const override;

  // "bottom", "top" or "moving": where the cabin stands now.
  const char* stand() const;

 private:
  void trip(float d, const char* completion);
  // Whether the cabin stands still `d` along its own z axis from the bottom.
  bool standsAt(float d) const;
  void noteBottom();
  void setDoor(const Obj& door, const char* param, bool open);
  void showCamera(bool on);

  // The cabin zone that started the last walk-in trip.
  Obj inLiftObject;
  // Where the scene put the cabin, in its parent's axes: the bottom of every trip. Taken when
  // the first trip is asked for or the behaviour starts, whichever comes first.
  bool bottomNoted_ = false;
  eng::Vec3 bottom_;
};
