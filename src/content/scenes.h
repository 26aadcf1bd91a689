#pragma once
// The game's scenes in build order: the launch scene (build index 0), "MainMenu" (1),
// "CharcterSelection", "ModeSelection" and the park "Level1".
#include "engine/engine.h"

namespace content {

void registerGameScenes(eng::Engine& engine);

}  // namespace content
