#pragma once
// Sound: clips, sources that play, stop and play one-shots, the listener's master volume, and
// the mixer that turns them into 48 kHz stereo frames in step with the frame clock. The mix is
// computed here, headless and the same on every run; whoever wants to hear it (a WAV file, the
// window's audio device) listens to each frame's block.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/behaviour.h"

namespace eng {

constexpr int kSampleRate = 48000;  // frames per second of every clip and of the mix
constexpr int kChannels = 2;        // the mix is stereo: left, right

// A sound: mono samples at kSampleRate, made by code the first time they are heard (a run that
// nobody listens to never makes them). A clip without a maker is silence of its length.
class SoundClip {
 public:
  using Maker = std::function<void(std::span<float> out)>;
  SoundClip(std::string clipName, float seconds, Maker maker = nullptr);

  std::string name;
  float length;  // seconds

  // Frames of the clip, whether its samples were made yet or not.
  int64_t frames() const { return frames_; }
  // The samples, made on the first call; empty for a silent clip.
  std::span<const float> samples() const;

 private:
  Maker maker_;
  int64_t frames_;
  mutable std::vector<float> samples_;
  mutable bool made_ = false;
};

class SoundSource : public Behaviour {
 public:
  std::shared_ptr<const SoundClip> clip;
  float volume = 1;
  bool loop = false;
  // Starts playing each time the source becomes active and enabled.
  bool playWhenEnabled = false;
  // Heard from its place in the scene: panned, and quieter with its distance from the view
  // (the camera the player sees, render.h screenCamera): full volume up to minDistance, then
  // minDistance / distance, and out of earshot past maxDistance. Otherwise heard as it is, in
  // both ears.
  bool spatial = false;
  float minDistance = 1, maxDistance = 50;
  // A looping sound stands still while the game is paused (time scale 0) and goes on from there
  // when it resumes, unless it plays on through pauses, as music does.
  bool playsWhilePaused = false;

  // Starts the clip from the beginning (a source already playing restarts). A source whose
  // object is inactive, or that is disabled, does not start.
  void play();
  // The same from `seconds` into the clip (wrapped into it when it loops): music that goes on
  // where another source of it stopped.
  void playFrom(double seconds);
  void stop();
  // Plays `c` once at volume × volumeScale over whatever else this source does; one-shots
  // overlap, and stop() leaves them to finish.
  void playOneShot(std::shared_ptr<const SoundClip> c, float volumeScale = 1);
  bool playing() const { return state_.playing; }
  // Seconds into the clip of a playing source.
  double time() const { return static_cast<double>(state_.cursor) / kSampleRate; }

  int plays = 0;               // how often play() started the clip
  int stops = 0;               // how often stop() was called
  long long oneShotCount = 0;  // one-shots asked of this source in all
  // Clip names of the latest one-shots (at most kRecentOneShots), oldest first. A source may
  // play one-shots all session long, so the record is kept short and its room reused.
  static constexpr size_t kRecentOneShots = 32;
  std::vector<std::string> oneShots;

  void whenEnabled() override;
  void whenDisabled() override;
  void inspect(Inspector& in) const override;

 private:
  friend class Mixer;
  // Where the source is in its clip. A copy of the source starts out silent.
  struct State {
    State() = default;
    State(const State&) {}
    State& operator=(const State&) { return *this; }
    bool playing = false;
    int64_t cursor = 0;
    float gain[kChannels] = {0, 0};  // gains at the end of the last block, ramped from there
    bool fresh = true;               // no block mixed yet: start at the target gains
  };
  State state_;
};

class AudioService;
class Camera;

// Hears each frame's block of the mix: `frames` stereo frames of interleaved 16-bit samples.
class AudioListener {
 public:
  virtual void heard(const int16_t* samples, size_t frames) = 0;

 protected:
  ~AudioListener() = default;
};

// The mixer of the current engine. At the end of every frame it mixes the frame's share of
// time (kSampleRate × frame time, whole frames, the remainder carried on) of every playing
// source and one-shot and hands the block to its listeners.
class Mixer {
 public:
  void addListener(AudioListener& l);
  void removeListener(AudioListener& l);
  bool heard() const { return !listeners_.empty(); }

  // Silence, with every source going on as before (--mute).
  bool muted = false;
  float volume = 1;  // the listener's master volume, 0 … 1

  // Where placed sources are heard from: the frame's view, as the engine tells it every frame
  // (null: no camera shows the scene, and placed sources are heard as they are).
  void hearFrom(const Camera* view);

  // Mixes the next `frames` frames into the block that block() returns. The engine calls it
  // at the end of each frame; with nobody listening the sources only move on in their clips.
  void mix(size_t frames);
  std::span<const int16_t> block() const { return {out_.data(), outFrames_ * kChannels}; }
  // Stereo frames mixed since the engine started.
  uint64_t framesMixed() const { return mixed_; }

  // For sources: what plays and what no longer does.
  void started(SoundSource& s);
  void stopped(SoundSource& s);
  void oneShot(SoundSource& s, std::shared_ptr<const SoundClip> c, float volume);
  void silence(SoundSource& s);  // its clip and its one-shots: its object went away
  size_t voices() const;

 private:
  friend class AudioService;
  struct Gains {
    float left, right;
  };
  struct Ear {
    bool present = false;
    Vec3 position, right;
  };
  struct OneShot {
    Handle<SoundSource> source;
    std::shared_ptr<const SoundClip> clip;
    float volume = 0;
    int64_t cursor = 0;
    float gain[kChannels] = {0, 0};
    bool fresh = true;
  };
  Gains gainsFor(const SoundSource& s, float volume, const Ear& ear) const;
  // Adds `frames` of the clip from `cursor` to the block, ramping from `gain` to `to`; returns
  // false once a clip that does not loop has ended.
  bool render(const SoundClip* clip, bool loop, int64_t& cursor, float* gain, bool& fresh, Gains to, size_t frames);

  std::vector<Handle<SoundSource>> playing_;
  std::vector<OneShot> oneShots_;
  std::vector<AudioListener*> listeners_;
  Ear ear_;
  std::vector<float> left_, right_;
  std::vector<int16_t> out_;
  size_t outFrames_ = 0;
  uint64_t mixed_ = 0;
  bool hearing_ = false;  // this block is heard: samples are summed, not only skipped over
};

// The current engine's mixer.
Mixer& mixer();
float listenerVolume();
void setListenerVolume(float v);

}  // namespace eng
