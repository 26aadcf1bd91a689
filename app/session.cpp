#include "session.h"

#include "content/scenes.h"
#include "engine/log.h"

namespace app {

Session::Session(std::ostream& out, SessionOptions options) : out_(out) {
  eng::log::setSink([this](const eng::LogLine& line) {
    if (!line.platform) gameTexts_.insert(line.text);
    out_ << eng::log::format(line) << '\n';
  });
  engine_ = std::make_unique<eng::Engine>();
  engine_->clock.frameTime = 1.0f / static_cast<float>(options.fps);
  engine_->random.reseed(options.seed);
  if (options.registerScenes)
    options.registerScenes(*engine_);
  else
    content::registerGameScenes(*engine_);
  // The engine loads at once only by name and does not tell the name of a build index, so the
  // load of index 0 happens at the end of one frame of the still empty world.
  engine_->loadScene(0);
  if (engine_->loadPending()) engine_->step();
}

Session::~Session() {
  engine_.reset();
  eng::log::setSink(nullptr);
}

}  // namespace app
