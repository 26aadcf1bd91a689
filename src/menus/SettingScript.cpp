#include "menus/SettingScript.h"

#include <algorithm>

#include "engine/audio.h"
#include "platform/display.h"
#include "engine/inspect.h"
#include "engine/log.h"
#include "engine/store.h"
#include "progress/keys.h"

namespace {

struct QualityStep {
  const char* text;
  eng::Color color;
  int level;  // the project's presets behind Low, Medium and High are levels 0, 2 and 4
};

constexpr QualityStep kSteps[] = {
    {"Low", {1, 235.0f / 255.0f, 4.0f / 255.0f, 1}, 0},
    {"Medium", {0, 1, 1, 1}, 2},
    {"High", {0, 1, 0, 1}, 4},
};

}  // namespace

SettingScript::SettingScript() {
  op("SetGameQualityToHigh", &SettingScript::SetGameQualityToHigh);
  op("SetGameQualityToLow", &SettingScript::SetGameQualityToLow);
}

// The panel opens on what the game is set to now: the step of the engine's quality level (the
// engine keeps the level for the run, so a panel of a scene loaded again would otherwise show
// High over a Low picture, and its down button would raise the quality), and the listener
// volume on the slider. Nothing is applied or stored by opening it.
void SettingScript::whenStarted() {
  const int level = eng::display().qualityLevel;
  qualityNo = level >= kSteps[2].level ? 2 : level >= kSteps[1].level ? 1 : 0;
  if (eng::Label* label = QualityText.get()) {
    label->text = kSteps[qualityNo].text;
    label->color = kSteps[qualityNo].color;
  }
  if (eng::Slider* slider = Volume.get()) slider->value = eng::listenerVolume();
}

void SettingScript::SetGameQualityToHigh() {
  qualityNo = std::min(qualityNo + 1, 2);
  applyQuality();
}

void SettingScript::SetGameQualityToLow() {
  qualityNo = std::max(qualityNo - 1, 0);
  applyQuality();
}

// Every press applies its step, even one that did not change.
void SettingScript::applyQuality() {
  const QualityStep& step = kSteps[qualityNo];
  if (eng::Label* label = QualityText.get()) {
    label->text = step.text;
    label->color = step.color;
  } else {
    eng::log::error("SettingScript: no quality label to show the step on");
  }
  eng::setQualityLevel(step.level, true);
}

void SettingScript::SetSound(eng::Slider& slider) {
  eng::setListenerVolume(slider.value);
  eng::store().setFloat(keys::kSound, slider.value);
}

void SettingScript::inspect(eng::Inspector& in) const { in.field("qualityNo", qualityNo); }
