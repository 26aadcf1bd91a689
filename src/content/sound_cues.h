#pragma once
// Sounds that follow what the scene does rather than a call of the game: a lift door that
// slides when its animator's flag turns, a bumper car that bumps into another.
#include <string>

#include "engine/animation.h"
#include "engine/audio.h"
#include "engine/behaviour.h"

namespace content {

// Plays the object's sound once whenever the animator's boolean `flag` turns either way.
class DoorSound : public eng::Behaviour {
 public:
  std::string flag;
  void whenStarted() override;
  void everyFrame() override;

 private:
  bool open_ = false;
};

// Plays `clip` once on the object's sound source when it touches another vehicle.
class BumpSound : public eng::Behaviour {
 public:
  std::shared_ptr<const eng::SoundClip> clip;
  void zoneEntered(eng::Object& other) override;
};

}  // namespace content
