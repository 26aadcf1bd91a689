#pragma once
// Sounds that follow what the scene does rather than a call of the game: a lift door that
// slides when its animator's flag turns, a bumper car that bumps into another.
#include <string>

#include "engine/animation.h"
#include "engine/audio.h"
#include "engine/behaviour.h"
#include "engine/sequence.h"

namespace content {

// Plays the object's sound once whenever the animator's boolean `flag` turns either way, as the
// animator tells it (it looks at nothing in a frame without a turn).
class DoorSound : public eng::Behaviour, public eng::BoolWatcher {
 public:
  std::string flag;
  void whenStarted() override;
  void whenEnabled() override;
  void boolTurned(std::string_view name, bool value) override;

 private:
  eng::Sequence LookAtTheEnd();
  void look();
  bool open_ = false;
  bool listening_ = false;  // a look at the end of this frame is on its way
};

// Plays `clip` once on the object's sound source when it touches another vehicle.
class BumpSound : public eng::Behaviour {
 public:
  std::shared_ptr<const eng::SoundClip> clip;
  void zoneEntered(eng::Object& other) override;
};

}  // namespace content
