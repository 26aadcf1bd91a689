/*
 * Converts lengths between the design space and the real screen by simple proportion, each axis on
 * its own, and switches groups of objects or colliders on or off. It keeps no state: the display
 * size is read anew on each call.
 */
#include "ads/AppController_Kestrix.h"

#include "platform/display.h"
#include "engine/log.h"
#include "engine/physics.h"

namespace {
constexpr float kDesignWidth = 1280;
constexpr float kDesignHeight = 720;
float screenWidth() { return static_cast<float>(eng::display().width); }
float screenHeight() { return static_cast<float>(eng::display().height); }
}  // namespace

// Design to screen: on a 1920-wide display, 640 becomes 50 percent of 1280 and so 960.
float AppController_Kestrix::getMWidth(float pWidth) { return pWidth * 100 / kDesignWidth / 100 * screenWidth(); }
float AppController_Kestrix::getMHeight(float pHeight) { return pHeight * 100 / kDesignHeight / 100 * screenHeight(); }
// The inverse, screen to design: 960 of 1920 gives back 640. The screen size is the divisor and
// must not be zero.
float AppController_Kestrix::getRWidth(float pWidth) { return pWidth * 100 / screenWidth() / 100 * kDesignWidth; }
float AppController_Kestrix::getRHeight(float pHeight) { return pHeight * 100 / screenHeight() / 100 * kDesignHeight; }

// The flag is the new state, so true switches the group on. A missing entry is logged and the rest
// still follow.
void AppController_Kestrix::ButtonsOff(std::span<const eng::Handle<eng::Object>> offButton, bool trueOrFalse) {
  for (const auto& h : offButton) {
    if (eng::Object* o = h.get())
      o->setActive(trueOrFalse);
    else
      eng::log::error("AppController_Kestrix: a button to switch is missing");
  }
}

void AppController_Kestrix::CollidersOff(std::span<const eng::Handle<eng::Object>> offCollider, bool trueOrFalse) {
  for (const auto& h : offCollider) {
    eng::Object* o = h.get();
    eng::Collider* c = o ? o->get<eng::Collider>() : nullptr;
    if (c)
      c->setEnabled(trueOrFalse);
    else
      eng::log::error("AppController_Kestrix: an object to switch has no collider");
  }
}
