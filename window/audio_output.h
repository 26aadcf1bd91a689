#pragma once
// The engine's mix played on the machine's audio device, through a plain SDL2 audio queue: the
// mixer is the engine's own (it also writes the WAV of --audio-out), so SDL is only handed its
// blocks, never asked to mix.
#include <SDL.h>

#include "engine/audio.h"

namespace window {

class AudioOutput final : public eng::AudioListener {
 public:
  // Listens to the current engine's mixer. Muted, or without a device that opens (a warning
  // line then), the game runs silent. The clips are best made before it plays
  // (app::makeSoundsBeforePlaying).
  explicit AudioOutput(bool mute);
  ~AudioOutput();
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  void heard(const int16_t* samples, size_t frames) override;
  bool playing() const { return device_ != 0; }

 private:
  SDL_AudioDeviceID device_ = 0;
};

}  // namespace window
