#include "park/SoundManager.h"

#include <string>
#include <utility>

#include "engine/log.h"

eng::Handle<SoundManager> SoundManager::instance;

void SoundManager::whenCreated() { instance = this; }

void SoundManager::PlaySfx(const Source& ad) {
  if (!ad) {
    eng::log::error("SoundManager: no sound source to play");
    return;
  }
  ad->play();
}

void SoundManager::StopAllSounds() {
  const std::pair<const char*, const Source*> sources[] = {
      {"ElephantSound", &ElephantSound}, {"HorseSound", &HorseSound},       {"SlidSound", &SlidSound},
      {"SlideEndSound", &SlideEndSound}, {"SwimmingSound", &SwimmingSound}, {"AudienceSound", &AudienceSound},
      {"yahooosound", &yahooosound},     {"LiftSound", &LiftSound},
  };
  for (const auto& [name, source] : sources) {
    if (eng::SoundSource* s = source->get())
      s->stop();
    else
      eng::log::error(std::string("SoundManager: ") + name + " has no sound source");
  }
}
