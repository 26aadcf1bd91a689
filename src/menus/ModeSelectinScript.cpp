/*
 * Stores the chosen start point, marks its button with the glow image and loads the next scene
 * after a delay. The default is written when the screen starts, so going on without a choice still
 * leaves a number for the park to read.
 */
#include "menus/ModeSelectinScript.h"

#include "ads/AdsIds_Kestrix.h"
#include "engine/engine.h"
#include "engine/inspect.h"
#include "engine/log.h"
#include "engine/reference.h"
#include "engine/store.h"
#include "progress/keys.h"

namespace {
constexpr float kLoadDelay = 4.0f;
// The park uses this as a zero-based index into CharacterPositions, so it means the fourteenth
// entry.
constexpr int kDefaultStartPoint = 13;
}  // namespace

ModeSelectinScript::ModeSelectinScript() {
  op("SelectMode", &ModeSelectinScript::SelectMode);
  op("BackClicked", &ModeSelectinScript::BackClicked);
  op("NextClicked", &ModeSelectinScript::NextClicked);
  op("LoadNextLevel", &ModeSelectinScript::LoadNextLevel);
}

void ModeSelectinScript::whenStarted() {
  eng::store().setInt(keys::kModeNo, kDefaultStartPoint);
  AdsIds_Kestrix::RefreshAdSwitches();
}

void ModeSelectinScript::SelectMode(int modeNo) {
  // Saved before the glow is handled, so a missing button or image affects the mark but not the
  // choice.
  eng::store().setInt(keys::kModeNo, modeNo);
  eng::Object* button = eng::ui().selected.get();
  if (!button) {
    eng::log::error("ModeSelectinScript: no start-point button is selected to mark");
    return;
  }
  eng::Image* glowImage = eng::need(glowImg, "ModeSelectinScript.SelectMode", "glowImg");
  if (!glowImage) return;
  eng::Object& glow = glowImage->object();
  // Position and scale are set after the new parent, so they replace whatever the glow had under
  // the old one.
  glow.setParent(button);
  glow.setPosition(button->position());
  glow.localScale = button->localScale;
}

void ModeSelectinScript::BackClicked() { engine().loadScene("CharcterSelection"); }

void ModeSelectinScript::NextClicked() {
  if (eng::Object* overlay = eng::need(Loading, "ModeSelectinScript.NextClicked", "Loading")) overlay->setActive(true);
  callLater("LoadNextLevel", kLoadDelay);
}

void ModeSelectinScript::LoadNextLevel() { engine().loadScene("Level1"); }

void ModeSelectinScript::inspect(eng::Inspector& in) const {
  in.field("glowImg", glowImg);
  in.field("Loading", Loading);
}
