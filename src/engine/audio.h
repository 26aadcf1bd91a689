#pragma once
// Sound: clips, sources that play, stop and play one-shots, and the listener's master volume.
// Nothing is heard headless; sources keep what they were asked to do so it can be seen.
#include <string>
#include <vector>

#include "engine/object.h"

namespace eng {

struct SoundClip {
  std::string name;
  float length = 1;  // seconds
};

class SoundSource : public Component {
 public:
  std::shared_ptr<const SoundClip> clip;
  float volume = 1;
  bool loop = false;
  bool playOnStart = false;

  // Starts the clip from the beginning (a source already playing restarts).
  void play();
  void stop();
  // Plays `c` once over whatever else this source does; one-shots overlap.
  void playOneShot(std::shared_ptr<const SoundClip> c, float volumeScale = 1);
  bool playing() const { return playing_; }

  int plays = 0;                      // how often play() started the clip
  int stops = 0;                      // how often stop() was called
  std::vector<std::string> oneShots;  // clip names of every one-shot, in order

  void inspect(Inspector& in) const override;

 private:
  bool playing_ = false;
};

float listenerVolume();
void setListenerVolume(float v);

}  // namespace eng
