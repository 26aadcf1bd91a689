/*
 * Turns the walking character's movement into sounds and sets up the looping sounds of the park
 * and the menus. Each frame Footsteps compares the controller's footing with that of the frame
 * before: a change may give a jump, a landing or a splash, while moving on over ground or through
 * water adds up distance or time until the next footfall or stroke. The surface under the feet
 * picks the footfall's clip. MenuMusic notes the theme's position in a static while it plays, and
 * the next screen's instance starts from there.
 */
#include "content/ambience.h"

#include <cmath>
#include <string_view>

#include "content/park_layout.h"
#include "content/sounds.h"
#include "engine/audio.h"
#include "engine/class_wide.h"
#include "engine/engine.h"
#include "engine/inspect.h"
#include "engine/render.h"
#include "engine/time.h"

namespace content {

const char* surfaceName(Surface s) {
  switch (s) {
    case Surface::Paving: return "paving";
    case Surface::Grass: return "grass";
    case Surface::Boards: return "boards";
    case Surface::Water: return "water";
  }
  return "paving";
}

// Names must match exactly; a look in none of the lists, such as Gravel, counts as paving.
Surface surfaceOfLook(const std::string& look) {
  static constexpr std::string_view kGrass[] = {"Grass", "Roses", "Tree"};
  static constexpr std::string_view kBoards[] = {"Boardwalk", "DeckBoards", "PaintedWood", "Wood"};
  static constexpr std::string_view kWater[] = {"Water", "LakeWater", "PoolWater"};
  for (std::string_view l : kGrass)
    if (look == l) return Surface::Grass;
  for (std::string_view l : kBoards)
    if (look == l) return Surface::Boards;
  for (std::string_view l : kWater)
    if (look == l) return Surface::Water;
  return Surface::Paving;
}

namespace {

const char* stepClip(Surface s) {
  switch (s) {
    case Surface::Grass: return "StepGrass";
    case Surface::Boards: return "StepBoards";
    case Surface::Water: return "StepWater";
    case Surface::Paving: break;
  }
  return "StepPaving";
}

// The look of what is stood on: its own drawing, or the nearest one above it. The park's floor
// is the terrain with the walks laid over it, so there the walk under the feet decides.
Surface surfaceUnder(const eng::Object* o, eng::Vec3 feet) {
  static constexpr std::string_view kFloor[] = {"Grass", "Paving", "Boardwalk", "Gravel"};
  // Objects without a renderer or material are passed over, and the first material found decides,
  // even when its name is in no list.
  for (; o; o = o->parent()) {
    const auto* r = o->get<eng::MeshRenderer>();
    if (!r || !r->material) continue;
    for (std::string_view l : kFloor)
      if (r->material->name == l) return surfaceOfLook(groundLookAt(feet.x, feet.z));
    return surfaceOfLook(r->material->name);
  }
  return Surface::Paving;
}

const eng::CharacterController* controllerAbove(const eng::Object& o) {
  for (const eng::Object* p = o.parent(); p; p = p->parent())
    if (const auto* c = p->get<eng::CharacterController>()) return c;
  return nullptr;
}

}  // namespace

void Footsteps::play(const char* clip, float volume) {
  if (auto* s = object().get<eng::SoundSource>()) s->playOneShot(soundClip(clip), volume);
}

void Footsteps::everyFrame() {
  const eng::CharacterController* c = controllerAbove(object());
  if (!c || !c->enabled()) return;
  const eng::Footing f = c->footing();
  // The first footing also stands in for the one before it, so a character that begins in the air
  // is not taken to have just jumped.
  if (!seen_) {
    seen_ = true;
    last_ = f;
  }
  const float dt = eng::deltaTime();
  const eng::Vec3 v = c->velocity();
  const float speed = std::hypot(v.x, v.z);
  switch (f) {
    case eng::Footing::Ground:
    case eng::Footing::Steep: {
      const Surface under = surfaceUnder(c->standingOn().get(), c->object().position());
      // Downward speeds are negative: with landingSpeed at 2.5, a fall that reached -3 thumps and
      // one that reached only -2 lands silently.
      if (last_ == eng::Footing::Air && fallSpeed_ <= -landingSpeed) {
        surface = under;
        ++landings;
        play("LandThud", 0.8f);
        travelled_ = 0;
      }
      travelled_ += speed * dt;
      const float length = speed > c->walkSpeed * 1.5f ? runStride : stride;
      if (travelled_ >= length) {
        // Keeping the remainder spaces the footfalls evenly: at 1.5 metres per second and 0.1
        // second a frame, the fifth frame reaches 0.75 of a 0.7 stride and carries 0.05 over.
        travelled_ -= length;
        surface = under;
        ++steps;
        play(stepClip(under), speed > c->walkSpeed * 1.5f ? 0.9f : 0.7f);
      }
      break;
    }
    case eng::Footing::Air:
      if (last_ != eng::Footing::Air) {
        fallSpeed_ = 0;
        // Walking off an edge brings no upward speed, so it is no jump; nor is coming up out of
        // water.
        if (last_ != eng::Footing::Water && c->verticalSpeed() > 1) {
          ++jumps;
          play("JumpHop", 0.7f);
        }
      }
      fallSpeed_ = std::min(fallSpeed_, c->verticalSpeed());
      break;
    case eng::Footing::Water:
      // Wading in from the ground makes no splash.
      if (last_ == eng::Footing::Air) {
        ++splashes;
        play("Splash", 0.8f);
        strokeClock_ = 0;
      }
      // While the swimmer is slower than this, the stroke clock holds its value instead of
      // starting over.
      if (speed > 0.2f) {
        strokeClock_ += dt;
        if (strokeClock_ >= strokeEvery) {
          strokeClock_ -= strokeEvery;
          ++strokes;
          play("SwimStroke", 0.8f);
        }
      }
      break;
  }
  // Must come after the switch, whose cases tell a change of footing by the old value.
  last_ = f;
}

void Footsteps::inspect(eng::Inspector& in) const {
  in.field("steps", steps);
  in.field("strokes", strokes);
  in.field("jumps", jumps);
  in.field("landings", landings);
  in.field("splashes", splashes);
  in.field("surface", surfaceName(surface));
}

void addParkAmbience(eng::Engine& e, eng::Object& world) {
  eng::Object& ambience = e.create("ParkAmbience", &world);
  const struct {
    const char* name;
    float volume;
  } beds[] = {{"ParkBirds", 0.55f}, {"DistantCrowd", 0.4f}};
  // The one name serves as both the object's name and the clip's.
  for (const auto& b : beds) {
    auto& s = e.create(b.name, &ambience).add<eng::SoundSource>();
    s.clip = soundClip(b.name);
    s.volume = b.volume;
    s.loop = true;
    s.playWhenEnabled = true;
  }
  // The fair's organ from the middle of the fun fair, heard over the whole park.
  eng::Object& fair = e.create("FairMusic", &ambience);
  fair.localPosition = {80, 4, -70};
  placedSound(fair, "FairMusic", 0.9f, 25, 280);
}

double MenuMusic::carriedTime = 0;
const eng::ClassWide menuMusicFields{MenuMusic::carriedTime};

void MenuMusic::whenStarted() {
  if (!starts) return;
  if (auto* s = object().get<eng::SoundSource>()) s->playFrom(carriedTime);
}

void MenuMusic::everyFrame() {
  // A source that is not playing leaves the noted place alone, so silence cannot overwrite it.
  if (const auto* s = object().get<eng::SoundSource>(); s && s->playing()) carriedTime = s->time();
}

eng::Object& addMenuMusic(eng::Engine& e, const std::string& name, bool starts) {
  eng::Object& music = e.create(name);
  auto& source = music.add<eng::SoundSource>();
  source.clip = soundClip("MainMenuTheme");
  source.loop = true;
  source.volume = 0.7f;
  source.playsWhilePaused = true;
  music.add<MenuMusic>().starts = starts;
  return music;
}

}  // namespace content
