#pragma once
// One run of the game for the program: an engine with the game's scenes (or a test's), started
// on build index 0, its log printed as it is written, and what the commands remember between
// lines. The store is chosen by the caller (eng::installStore) before the session starts.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/engine.h"
#include "engine/wav.h"

namespace app {

struct SessionOptions {
  int fps = 60;       // frame time 1/fps
  uint64_t seed = 1;  // the engine's random generator
  // Adds the scenes in build order; the game's own scenes when empty.
  std::function<void(eng::Engine&)> registerScenes = {};
  std::string audioOut = {};  // the WAV file the mix is written to; empty: none
  bool mute = false;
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

  // The log as the commands read it. Kept here because the engine's log lets its oldest lines
  // go in long runs; only counts and first places are kept, never the lines themselves.
  // Whether a game line (not a platform line) with exactly this text was written since the start.
  bool logged(const std::string& text) const { return game_.count(text) > 0; }
  bool loggedByPlatform(const std::string& text) const { return platform_.count(text) > 0; }
  // The last few platform lines, oldest first, for failure messages.
  const std::vector<std::string>& recentPlatformLines() const { return recentPlatform_; }
  // Starts a new stretch for countSinceMark and firstSinceMark.
  void mark() { ++epoch_; }
  // Game lines with exactly this text since the last mark (or the start).
  size_t countSinceMark(const std::string& text) const;
  // Where the first such line stands among the game lines, or none.
  std::optional<uint64_t> firstSinceMark(const std::string& text) const;

  // Ends the run's WAV file (--audio-out): why it does not hold the whole run's sound (it could
  // not be made, or a write failed: a full disk), or empty when it does or there is none.
  std::string finishSound();

  // Whether the game asked to close (the exit dialog's yes): play and run end after the frame.
  bool quitRequested();

  // Where the walking character stood before the last `walk`, for `leave`.
  std::optional<eng::Vec3> leaveTo;
  // Where `note` saw objects and bones, by the name the script gave them, for `expect moved`.
  std::map<std::string, eng::Vec3> noted;
  // The folder `include` reads relative to: the running script's own.
  std::string scriptDir = ".";
  int includeDepth = 0;
  // Bytes of every file `include` has read in this run, each copy counted.
  size_t includedBytes = 0;
  // Set once the frame after the game asked to close has run.
  bool closed = false;

 private:
  struct Seen {
    size_t count = 0;
    size_t countAtMark = 0;    // count when the stretch of `epoch` began
    uint64_t firstInMark = 0;  // sequence number of the first line in that stretch, 0 for none
    uint64_t epoch = 0;
  };
  void noteGameLine(const std::string& text);
  void notePlatformLine(const std::string& text);

  std::ostream& out_;
  std::unordered_map<std::string, Seen> game_;
  std::unordered_set<std::string> platform_;
  std::vector<std::string> recentPlatform_;
  uint64_t lines_ = 0;
  uint64_t epoch_ = 0;
  std::unique_ptr<eng::Engine> engine_;
  std::unique_ptr<eng::WavRecorder> audioOut_;
  std::string soundFailure_;
};

// Makes the samples of every sound clip of the game now, for a device about to play the mix:
// then none is made while it plays.
void makeSoundsBeforePlaying();

}  // namespace app
