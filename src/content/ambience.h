#pragma once
// The sound of the world around the player, beside what the game's own steps play: the park's
// birds, crowd and fun-fair music, the walking character's footsteps, strokes, jumps and
// landings by what it stands on, and the menu music that carries on from screen to screen.
#include <string>

#include "engine/behaviour.h"
#include "engine/character.h"

namespace content {

// What a foot meets, from the look of what the walker stands on.
enum class Surface { Paving, Grass, Boards, Water };
const char* surfaceName(Surface s);
Surface surfaceOfLook(const std::string& look);

// On an object below the walking character, with a sound source of its own: plays a footfall
// for each stride on the ground under the feet (longer strides running), a stroke every so
// often while swimming on, a push-off on each jump, a thump on landing from a fall or jump, and
// a splash on dropping into water. What it played is counted for scripts to read.
class Footsteps : public eng::Behaviour {
 public:
  float stride = 0.7f;       // metres between footfalls at a walk
  float runStride = 1.2f;    // and at a run
  float strokeEvery = 1.0f;  // seconds between strokes while swimming on
  float landingSpeed = 2.5f;  // metres per second down at touchdown, from which a landing thumps

  int steps = 0, strokes = 0, jumps = 0, landings = 0, splashes = 0;
  Surface surface = Surface::Paving;  // of the last footfall

  void everyFrame() override;
  void inspect(eng::Inspector& in) const override;

 private:
  void play(const char* clip, float volume);
  float travelled_ = 0;
  float strokeClock_ = 0;
  float fallSpeed_ = 0;  // fastest downwards since leaving the ground
  eng::Footing last_ = eng::Footing::Ground;
  bool seen_ = false;
};

// The park's ambience under the park scene's `world`: birds and a far crowd everywhere, and the
// fun fair's music coming from the fair, fainter with distance.
void addParkAmbience(eng::Engine& e, eng::Object& world);

// On a menu screen's music source: the theme goes on where the screen before left it, so it
// carries across the menu screens without starting again. A screen whose music the game itself
// starts (the main menu's) only hands its place on.
class MenuMusic : public eng::Behaviour {
 public:
  bool starts = true;  // starts the theme where the last screen left it
  void whenStarted() override;
  void everyFrame() override;

  static double carriedTime;  // seconds into the theme where the last menu screen was
};
// A looping music source with the menu theme on a new object `name`, heard through pauses as
// music is; it starts where the screen before left the theme when `starts`.
eng::Object& addMenuMusic(eng::Engine& e, const std::string& name = "MenuMusic", bool starts = true);

}  // namespace content
