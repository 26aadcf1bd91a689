#include "content/sound_cues.h"

#include "engine/vehicle.h"

namespace content {

void DoorSound::whenStarted() {
  if (auto* a = object().get<eng::Animator>()) {
    open_ = a->getBool(flag);
    a->watchBool(flag, *this);
  }
}

void DoorSound::whenEnabled() {
  // Switched off, it heard nothing: back on, it catches up with the flag as it stands.
  listening_ = false;
  if (started()) look();
}

// A turn is looked at once, at the end of its frame, as the door's leaves see it: a flag that
// turns and turns back within one frame moves no door and plays no sound.
void DoorSound::boolTurned(std::string_view, bool) {
  if (!activeAndEnabled() || listening_) return;
  listening_ = true;
  startSequence(LookAtTheEnd());
}

eng::Sequence DoorSound::LookAtTheEnd() {
  co_await eng::endOfFrame();
  listening_ = false;
  look();
}

void DoorSound::look() {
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
