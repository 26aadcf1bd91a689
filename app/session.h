#pragma once
// One run of the game for the program: an engine with the game's scenes (or a test's), started
// on build index 0, its log printed as it is written, and what the commands remember between
// lines. The store is chosen by the caller (eng::installStore) before the session starts.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <unordered_set>

#include "engine/engine.h"

namespace app {

struct SessionOptions {
  int fps = 60;        // frame time 1/fps
  uint64_t seed = 1;   // the engine's random generator
  // Adds the scenes in build order; the game's own scenes when empty.
  std::function<void(eng::Engine&)> registerScenes;
};

class Session {
 public:
  // Prints the log to `out` from now on, makes the engine and loads build index 0.
  Session(std::ostream& out, SessionOptions options = {});
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  eng::Engine& engine() { return *engine_; }
  std::ostream& out() { return out_; }
  // False when the build has no scene to start on.
  bool started() const { return engine_->sceneBuildIndex() >= 0; }
  // Whether a game line (not a platform line) with exactly this text was written since the start.
  bool logged(const std::string& text) const { return gameTexts_.count(text) > 0; }

  // Where the walking character stood before the last `walk`, for `leave`.
  std::optional<eng::Vec3> leaveTo;

 private:
  std::ostream& out_;
  // Texts seen, kept here because the engine's log lets its oldest lines go in long runs.
  std::unordered_set<std::string> gameTexts_;
  std::unique_ptr<eng::Engine> engine_;
};

}  // namespace app
