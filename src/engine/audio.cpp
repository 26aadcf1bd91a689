#include "engine/audio.h"

#include "engine/engine.h"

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

}  // namespace eng
