#include "engine/audio.h"

#include "engine/engine.h"
#include "engine/inspect.h"

namespace eng {

namespace {
class AudioService : public Service {
 public:
  float volume = 1;
};
}  // namespace

void SoundSource::play() {
  playing_ = true;
  ++plays;
}

void SoundSource::stop() {
  playing_ = false;
  ++stops;
}

void SoundSource::playOneShot(std::shared_ptr<const SoundClip> c, float volumeScale) {
  (void)volumeScale;
  oneShots.push_back(c ? c->name : std::string());
}

float listenerVolume() { return Engine::current().service<AudioService>().volume; }
void setListenerVolume(float v) { Engine::current().service<AudioService>().volume = clampf(v, 0, 1); }

void SoundSource::inspect(Inspector& in) const {
  in.field("clip", clip ? clip->name : std::string());
  in.field("playing", playing_);
  in.field("volume", volume);
  in.field("loop", loop);
  in.field("plays", plays);
  in.field("stops", stops);
  in.field("oneShots", static_cast<long long>(oneShots.size()));
}

}  // namespace eng
