/*
 * Hands the engine a scene name and a builder function for each scene. The builders are passed on,
 * not called here, and the calls follow the build order.
 */
#include "content/scenes.h"

#include "content/builders.h"

namespace content {

void registerGameScenes(eng::Engine& engine) {
  engine.addScene("Launch", buildLaunchScene);
  engine.addScene("MainMenu", buildMainMenuScene);
  engine.addScene("CharcterSelection", buildCharacterSelectionScene);
  engine.addScene("ModeSelection", buildModeSelectionScene);
  engine.addScene("Level1", buildParkScene);
  engine.addScene("AdsTest", buildAdsTestScene);
  engine.addScene("GamePlay", buildGamePlayTestScene);
}

}  // namespace content
