/*
 * Hands one linear, restarting tween about x to the tween engine at start, so no per-frame code is
 * needed here.
 */
#include "characters/RotationHelper.h"

#include "engine/inspect.h"
#include "engine/tween.h"

void RotationHelper::whenStarted() {
  eng::tweenRotateBy(object(), {static_cast<float>(rotation), 0, 0},
                     eng::TweenSettings{duration, 0, eng::Ease::Linear, eng::Loop::Restart, ""});
}

void RotationHelper::inspect(eng::Inspector& in) const {
  in.field("duration", duration);
  in.field("rotation", rotation);
}
