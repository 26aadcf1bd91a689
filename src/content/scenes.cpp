#include "content/scenes.h"

namespace content {

void registerGameScenes(eng::Engine& engine) {
  engine.addScene("Launch", [](eng::Engine&) {});
}

}  // namespace content
