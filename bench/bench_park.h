#pragma once
// The real park as a benchmark starts it: a fresh store with coins to spend, the game's scenes,
// "Level1" loaded and two frames run so every start step is behind it.
#include <memory>

#include "content/scenes.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/store.h"

namespace bench {

inline std::unique_ptr<eng::Engine> freshPark() {
  eng::log::clear();
  eng::installStore(eng::Store::inMemory());
  eng::store().setInt("Cash", 1000);
  auto e = std::make_unique<eng::Engine>();
  content::registerGameScenes(*e);
  e->loadSceneNow("Level1");
  e->stepFrames(2);
  return e;
}

}  // namespace bench
