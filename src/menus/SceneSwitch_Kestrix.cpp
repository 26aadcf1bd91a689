/*
 * Schedules the load of scene 1 by its registered name, and requests full screen at once rather
 * than when the switch happens.
 */
#include "menus/SceneSwitch_Kestrix.h"

#include "platform/display.h"
#include "engine/engine.h"
#include "engine/inspect.h"

SceneSwitch_Kestrix::SceneSwitch_Kestrix() { op("Switch", &SceneSwitch_Kestrix::Switch); }

void SceneSwitch_Kestrix::whenStarted() {
  callLater("Switch", static_cast<float>(time));
  eng::setFullScreen(eng::FullScreenMode::Exclusive);
}

void SceneSwitch_Kestrix::Switch() { engine().loadScene(1); }

void SceneSwitch_Kestrix::inspect(eng::Inspector& in) const { in.field("time", time); }
