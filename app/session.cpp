#include "session.h"

#include "content/scenes.h"
#include "content/sounds.h"
#include "engine/log.h"
#include "platform/platform.h"
#include "platform/remote_settings.h"
#include "fields.h"

namespace app {

Session::Session(std::ostream& out, SessionOptions options) : out_(out) {
  eng::log::setSink([this](const eng::LogLine& line) {
    if (line.platform)
      notePlatformLine(line.text);
    else
      noteGameLine(line.text);
    // Outside text (event texts, fetched names) reaches the log: never let it drive the terminal.
    out_ << printable(eng::log::format(line), std::string::npos) << '\n';
  });
  engine_ = std::make_unique<eng::Engine>();
  engine_->clock.frameTime = 1.0f / static_cast<float>(options.fps);
  engine_->random.reseed(options.seed);
  eng::mixer().muted = options.mute;
  if (!options.audioOut.empty()) {
    audioOut_ = std::make_unique<eng::WavRecorder>();
    if (std::string why = audioOut_->open(options.audioOut); why.empty()) {
      eng::mixer().addListener(*audioOut_);
    } else {
      eng::log::platformError("audio: " + why);
      soundFailure_ = why;
      audioOut_.reset();
    }
  }
  // The remote settings are read (and, live, fetched) once, as the run starts.
  eng::remoteSettings();
  if (options.registerScenes)
    options.registerScenes(*engine_);
  else
    content::registerGameScenes(*engine_);
  // The engine loads at once only by name and does not tell the name of a build index, so the
  // load of index 0 happens at the end of one frame of the still empty world.
  engine_->loadScene(0);
  if (engine_->loadPending()) engine_->step();
}

void Session::noteGameLine(const std::string& text) {
  Seen& e = game_[text];
  if (e.epoch != epoch_) {
    e.countAtMark = e.count;
    e.firstInMark = 0;
    e.epoch = epoch_;
  }
  ++e.count;
  ++lines_;
  if (e.firstInMark == 0) e.firstInMark = lines_;
}

void Session::notePlatformLine(const std::string& text) {
  constexpr size_t kRecent = 5;
  platform_.insert(text);
  recentPlatform_.push_back(text);
  if (recentPlatform_.size() > kRecent) recentPlatform_.erase(recentPlatform_.begin());
}

size_t Session::countSinceMark(const std::string& text) const {
  auto it = game_.find(text);
  if (it == game_.end()) return 0;
  const Seen& e = it->second;
  return e.epoch == epoch_ ? e.count - e.countAtMark : 0;
}

std::optional<uint64_t> Session::firstSinceMark(const std::string& text) const {
  auto it = game_.find(text);
  if (it == game_.end() || it->second.epoch != epoch_ || it->second.firstInMark == 0) return std::nullopt;
  return it->second.firstInMark;
}

bool Session::quitRequested() { return eng::platform().quitRequested; }

std::string Session::finishSound() {
  if (audioOut_) {
    eng::mixer().removeListener(*audioOut_);
    if (std::string why = audioOut_->close(); !why.empty() && soundFailure_.empty()) soundFailure_ = why;
    audioOut_.reset();
  }
  return soundFailure_;
}

Session::~Session() {
  engine_.reset();
  audioOut_.reset();
  eng::log::setSink(nullptr);
}

void makeSoundsBeforePlaying() { content::makeAllSoundClips(); }

}  // namespace app
