#pragma once
// The game's scenes in build order: the launch scene (build index 0), "MainMenu" (1),
// "CharcterSelection", "ModeSelection", the park "Level1", then the ad kit's test scenes
// "AdsTest" and "GamePlay".
#include "engine/engine.h"

namespace content {

void registerGameScenes(eng::Engine& engine);

}  // namespace content
