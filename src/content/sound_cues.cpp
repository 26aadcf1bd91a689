/*
 * Plays clips through the object's own sound source, and stays silent without one. The door polls
 * its flag; the bump waits for a zone event.
 */
#include "content/sound_cues.h"

#include "engine/vehicle.h"

namespace content {

// Takes the flag's first value silently, so a door that starts open makes no sound.
void DoorSound::whenStarted() {
  if (auto* a = object().get<eng::Animator>()) open_ = a->getBool(flag);
}

void DoorSound::everyFrame() {
  auto* a = object().get<eng::Animator>();
  if (!a || a->getBool(flag) == open_) return;
  open_ = !open_;
  if (auto* s = object().get<eng::SoundSource>()) s->playOneShot(s->clip);
}

void BumpSound::zoneEntered(eng::Object& other) {
  if (other.get<eng::VehicleController>())
    if (auto* s = object().get<eng::SoundSource>()) s->playOneShot(clip);
}

}  // namespace content
