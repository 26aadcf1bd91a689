// The settings panel "SettingsPanel" (SettingScript), inactive until its button opens it.
// Buttons: "QualityDownButton", "QualityUpButton", "CloseSettingsButton".
// Labels: "SettingsTitleText", "QualityCaptionText", "QualityText" (the step), "VolumeCaptionText".
// Sliders: "VolumeSlider" (0 … 1, starting at full volume).
#include "content/builders.h"
#include "menus/SettingScript.h"

namespace content {

eng::Object& settingsPanel(eng::Engine& e, eng::Object& canvas) {
  eng::Object& panel = asScreen(uiPanel(e, "SettingsPanel", canvas, 0, 0, 800, 480));
  uiLabel(e, "SettingsTitleText", panel, 0, 190, 600, 60, "Settings");
  auto& settings = e.create("Settings", &panel).add<SettingScript>();

  uiLabel(e, "QualityCaptionText", panel, -220, 80, 240, 60, "Graphics");
  uiButton(e, "QualityDownButton", panel, -40, 80, 80, 70, "<").bind(settings, "SetGameQualityToLow");
  eng::Label& quality = uiLabel(e, "QualityText", panel, 110, 80, 200, 60, "High");
  quality.color = {0, 1, 0, 1};
  uiButton(e, "QualityUpButton", panel, 260, 80, 80, 70, ">").bind(settings, "SetGameQualityToHigh");

  uiLabel(e, "VolumeCaptionText", panel, -220, -40, 240, 60, "Sound");
  eng::Object& sliderObject = uiPanel(e, "VolumeSlider", panel, 110, -40, 420, 60);
  auto& slider = sliderObject.add<eng::Slider>();
  slider.onChange.push_back([target = eng::Handle<SettingScript>(&settings)](eng::Slider& s) {
    if (SettingScript* owner = target.get()) owner->SetSound(s);
  });

  uiCloseButton(e, "CloseSettingsButton", panel, 0, -170, "Close");
  settings.QualityText = &quality;
  settings.Volume = &slider;
  panel.setActive(false);
  return panel;
}

}  // namespace content
