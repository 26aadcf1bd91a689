#pragma once
// The park's one owner of the attraction sounds. Attractions never mix: whoever starts an
// attraction's sound stops all of them first, and stops them again when the player leaves.
#include "engine/audio.h"
#include "engine/behaviour.h"

class SoundManager : public eng::Behaviour {
 public:
  using Source = eng::Handle<eng::SoundSource>;

  static eng::Handle<SoundManager> instance;

  Source ElephantSound;
  Source HorseSound;
  Source SlidSound;
  Source SlideEndSound;
  Source SwimmingSound;
  Source AudienceSound;
  Source yahooosound;
  Source LiftSound;

  void whenCreated() override;
  // Starts `ad` from the beginning; a source already playing restarts.
  void PlaySfx(const Source& ad);
  // Stops the eight sources in field order, whatever started them.
  void StopAllSounds();
  void inspect(eng::Inspector& in) const override;
};
