/*
 * Plays a given sound source and stops the fixed set of attraction sources, with the manager
 * reachable through a static instance set on creation. A missing source is logged and skipped.
 */
#include "park/SoundManager.h"

#include <string>
#include <utility>

#include "engine/class_wide.h"
#include "engine/inspect.h"
#include "engine/log.h"

eng::Handle<SoundManager> SoundManager::instance;
const eng::ClassWide classWideFields{SoundManager::instance};

void SoundManager::whenCreated() { instance = this; }

// Accepts a handle from anywhere, but StopAllSounds reaches only the sources in its own table.
void SoundManager::PlaySfx(const Source& ad) {
  if (!ad) {
    eng::log::error("SoundManager: no sound source to play");
    return;
  }
  ad->play();
}

void SoundManager::StopAllSounds() {
  // The names let the log say which source is missing. A source field added to the class must be
  // added here too, or it keeps playing when the others stop.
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

void SoundManager::inspect(eng::Inspector& in) const {
  in.field("ElephantSound", ElephantSound);
  in.field("HorseSound", HorseSound);
  in.field("SlidSound", SlidSound);
  in.field("SlideEndSound", SlideEndSound);
  in.field("SwimmingSound", SwimmingSound);
  in.field("AudienceSound", AudienceSound);
  in.field("yahooosound", yahooosound);
  in.field("LiftSound", LiftSound);
}
