#pragma once
// Screen-metric utilities for a 1280 x 720 design space, and switches for groups of buttons
// and colliders.
#include <span>

#include "engine/handle.h"
#include "engine/object.h"

class AppController_Kestrix {
 public:
  static float getMWidth(float pWidth);
  static float getMHeight(float pHeight);
  static float getRWidth(float pWidth);
  static float getRHeight(float pHeight);
  static void ButtonsOff(std::span<const eng::Handle<eng::Object>> offButton, bool trueOrFalse);
  static void CollidersOff(std::span<const eng::Handle<eng::Object>> offCollider, bool trueOrFalse);
};
