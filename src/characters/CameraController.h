#pragma once
// Keeps a fixed offset from the display figure, bound once when the camera starts.
#include "engine/behaviour.h"

class CameraController : public eng::Behaviour {
 public:
  eng::Handle<eng::Object> player;  // replaced at start by the park's display figure
  eng::Vec3 offset;
  eng::Vec3 angle;  // world Euler angles, degrees

  // The figure it follows: the bound one, or before it starts the display figure it will bind.
  const eng::Object* figure() const;
  // Whether that figure is out for the player to see. The display figure is shown only while
  // the walking character is hidden (seated on a ride, in a lift, on a tube); otherwise it
  // waits out of sight.
  bool figureShown() const;

  void whenStarted() override;
  void afterFrame() override;
  void inspect(eng::Inspector& in) const override;
};
