#include "audio_output.h"

#include <iostream>
#include <vector>

namespace window {

namespace {

constexpr Uint32 kBytesPerFrame = eng::kChannels * sizeof(int16_t);
// What waits in the queue: enough to ride over a late refresh, little enough to stay in step
// with the picture. Past the most, the simulation has run ahead (a screenshot plays its seconds
// at once) and the older sound gives way to the newer.
constexpr Uint32 kLeadBytes = eng::kSampleRate / 20 * kBytesPerFrame;
constexpr Uint32 kMostBytes = eng::kSampleRate / 4 * kBytesPerFrame;
constexpr Uint32 kDrainMs = 400;

}  // namespace

AudioOutput::AudioOutput(bool mute) {
  if (mute) return;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::cerr << "waterpark window: warning: no sound, the audio system does not start: " << SDL_GetError() << "\n";
    return;
  }
  SDL_AudioSpec want{};
  want.freq = eng::kSampleRate;
  want.format = AUDIO_S16LSB;
  want.channels = eng::kChannels;
  want.samples = 1024;
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (device_ == 0) {
    std::cerr << "waterpark window: warning: no sound, the audio device does not open: " << SDL_GetError() << "\n";
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  const std::vector<int16_t> lead(kLeadBytes / sizeof(int16_t), 0);
  SDL_QueueAudio(device_, lead.data(), kLeadBytes);
  SDL_PauseAudioDevice(device_, 0);
  eng::mixer().addListener(*this);
}

AudioOutput::~AudioOutput() {
  if (device_ == 0) return;
  eng::mixer().removeListener(*this);
  // What is queued plays out before the device closes, for a while at most.
  for (Uint32 waited = 0; SDL_GetQueuedAudioSize(device_) > 0 && waited < kDrainMs; waited += 10) SDL_Delay(10);
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOutput::heard(const int16_t* samples, size_t frames) {
  if (SDL_GetQueuedAudioSize(device_) > kMostBytes) SDL_ClearQueuedAudio(device_);
  SDL_QueueAudio(device_, samples, static_cast<Uint32>(frames * kBytesPerFrame));
}

}  // namespace window
