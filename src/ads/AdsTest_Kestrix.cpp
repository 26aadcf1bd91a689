/*
 * Swaps the two test-menu panels, showing one and hiding the other, or leaves for the play scene.
 * Showing a panel is what sets off its ad caller.
 */
#include "ads/AdsTest_Kestrix.h"

#include "engine/engine.h"
#include "engine/log.h"

namespace {
// A missing panel is logged and skipped, so the other panel of the pair is still switched.
void set(const eng::Handle<eng::Object>& o, bool on, const char* name) {
  if (eng::Object* obj = o.get())
    obj->setActive(on);
  else
    eng::log::error(std::string("AdsTest_Kestrix: ") + name + " is missing");
}
}  // namespace

AdsTest_Kestrix::AdsTest_Kestrix() {
  op("BtnMainMenu", &AdsTest_Kestrix::BtnMainMenu);
  op("BtnSelection", &AdsTest_Kestrix::BtnSelection);
  op("BtnGamePlay", &AdsTest_Kestrix::BtnGamePlay);
}

void AdsTest_Kestrix::BtnMainMenu() {
  set(MainMenuPannel, true, "MainMenuPannel");
  set(selectionPannel, false, "selectionPannel");
}

void AdsTest_Kestrix::BtnSelection() {
  set(MainMenuPannel, false, "MainMenuPannel");
  set(selectionPannel, true, "selectionPannel");
}

void AdsTest_Kestrix::BtnGamePlay() { engine().loadScene("GamePlay"); }
