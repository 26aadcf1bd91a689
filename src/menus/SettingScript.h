#pragma once
// The settings panel: a three-step graphics-quality stepper (Low, Medium, High) and the sound
// volume slider. The step is not stored (the engine keeps the applied level for the run, and the
// stepper opens on it); the volume applies to all audio at once and is written under "sound".
#include "engine/behaviour.h"
#include "engine/ui.h"

class SettingScript : public eng::Behaviour {
 public:
  SettingScript();

  eng::Handle<eng::Label> QualityText;
  eng::Handle<eng::Slider> Volume;  // shows the listener volume when the panel first opens

  void whenStarted() override;
  void SetGameQualityToHigh();
  void SetGameQualityToLow();
  void SetSound(eng::Slider& slider);

  void inspect(eng::Inspector& in) const override;

 private:
  void applyQuality();

  int qualityNo = 0;
};
