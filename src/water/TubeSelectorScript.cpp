/*
 * Copies one slide's settings into the park manager when an object tagged Player enters the zone,
 * and shows the tube panel. Leaving only hides the panel: the copied values stay in the manager
 * until something overwrites them. Both handlers look the manager up afresh and stop, after an
 * error line, when there is none.
 */
#include "water/TubeSelectorScript.h"

#include "engine/inspect.h"
#include "engine/log.h"
#include "park/GameManagerScript.h"

namespace {
GameManagerScript* manager(const eng::Object& spot) {
  GameManagerScript* gm = GameManagerScript::instance.get();
  if (!gm) eng::log::error("TubeSelectorScript on " + spot.name + ": no park manager");
  return gm;
}

// A missing panel is only logged, so zoneEntered still hands the settings over.
void showPanel(GameManagerScript& gm, bool on) {
  if (eng::Object* panel = gm.TubeSelectionPanel.get())
    panel->setActive(on);
  else
    eng::log::error("TubeSelectorScript: no TubeSelectionPanel");
}
}  // namespace

void TubeSelectorScript::zoneEntered(eng::Object& other) {
  if (other.tag != "Player") return;
  GameManagerScript* gm = manager(object());
  if (!gm) return;
  showPanel(*gm, true);
  gm->TubeTransform = tubeTransform;
  gm->slidePath = pathManager;
  gm->Slidespeed = speed;
  gm->TubeForwardForce = F_force;
  // Up_force goes into TubeDownForce with its sign unchanged.
  gm->TubeDownForce = Up_force;
  gm->_SlideNo = SlideNo;
  gm->TubeCameraOnExit = FakeCamera;
  gm->TubeExitPoint = ExitPoint;
}

void TubeSelectorScript::zoneLeft(eng::Object& other) {
  if (other.tag != "Player") return;
  if (GameManagerScript* gm = manager(object())) showPanel(*gm, false);
}

void TubeSelectorScript::inspect(eng::Inspector& in) const {
  in.field("SlideNo", SlideNo);
  in.field("speed", speed);
  in.field("F_force", F_force);
  in.field("Up_force", Up_force);
  in.field("tubeTransform", tubeTransform);
  in.field("pathManager", pathManager);
  in.field("FakeCamera", FakeCamera);
  in.field("ExitPoint", ExitPoint);
}
