#pragma once
// The player's camera in the walking view: the orbit of MyCameraRotator about the walking
// character, measured from the character's heading (which the rig it hangs below follows).
// Dragging turns it round the character and tilts it within the pitch limits, the wheel zooms
// between the distance limits, a cast from the character pulls it in front of any solid
// between them, and a moment after the drag ends it eases back behind the character.
#include "characters/MyCameraRotator.h"

class WalkingView : public MyCameraRotator {
 public:
  WalkingView();
  float height = 1.2f;     // the orbited point above the character, when it has no "CameraTarget"
  float returnDelay = 1;   // seconds after a drag before the view eases back behind
  float returnSpeed = 90;  // degrees per second of that return
  float pullInGap = 0.2f;  // how far in front of a solid the camera stops
  float easeOutSpeed = 4;  // metres per second at which it backs out again once clear

  void whenStarted() override;
  void afterFrame() override;
  void inspect(eng::Inspector& in) const override;

 private:
  eng::Object* orbited();
  float wanted_ = 0;     // the zoomed distance, before any pull-in
  float sinceDrag_ = 0;  // seconds since the pointer last moved the orbit
};
