/*
 * Free functions that read, and for the time scale also set, the current engine's single Clock.
 */
#include "engine/time.h"

#include <cmath>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"

namespace eng {

float deltaTime() {
  const Clock& c = Engine::current().clock;
  // The physics step is already in scaled seconds, so scaling it again would be wrong: at scale
  // 0.5 a 1/60 frame gives 1/120, a physics step still 1/50.
  return c.inPhysics ? c.physicsStep : c.frameTime * c.timeScale;
}
float unscaledDeltaTime() { return Engine::current().clock.frameTime; }
float timeScale() { return Engine::current().clock.timeScale; }
void setTimeScale(float s) {
  // NaN compares false with 0, so the clamp below would store it.
  if (!std::isfinite(s)) {
    log::platformError("time scale " + std::to_string(s) + " ignored: it must be a finite number");
    return;
  }
  Engine::current().clock.timeScale = s < 0 ? 0 : s;
}
double gameTime() { return Engine::current().clock.scaledTime; }
double unscaledTime() { return Engine::current().clock.unscaledTime; }
uint64_t currentFrame() { return Engine::exists() ? Engine::current().clock.frame : 0; }

}  // namespace eng
