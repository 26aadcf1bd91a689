// The seven characters: the roster shared by the character selection and the park, and the
// park's two models of each character. The walking model (root tagged "Player"):
//   <Name>                Body (kinematic), BoxCollider, CharacterController, CharacterInput and
//                         HeadLook (the last three disabled until the skin keeper lets go);
//                         the skin keeper gives it the Animator that poses the skins
//     Skins               hatSelectionScriptBoy over Skin0 … Skin3, each with its Figure,
//                         CharacterData and HeadPoint
//     CameraTarget        where the walking camera aims
//     RadarPoint          child number 2: the radar's reference point
// The seated model, inactive as built and kept below the plaza until a ride seats it:
//   <Name>_Seated         SkinSelection over SeatedSkin0 … SeatedSkin3, each with its Figure and
//                         the Animator that poses it
#include <memory>
#include <string>

#include "content/ambience.h"
#include "content/builders.h"
#include "content/figures/figures.h"
#include "content/prices.h"
#include "engine/animation.h"
#include "engine/audio.h"
#include "engine/character.h"
#include "engine/render.h"
#include "engine/physics.h"
#include "roster/CharacterData.h"
#include "roster/roster.h"
#include "content/rigs.h"
#include "content/water.h"
#include "roster/SkinSelection.h"
#include "roster/hatSelectionScriptBoy.h"

namespace content {

void dressFigure(eng::Object& o, int character, int slot) { figures::addFigure(o, character, slot); }

const std::array<CharacterInfo, kCharacterCount>& roster() {
  static const std::array<CharacterInfo, kCharacterCount> kRoster = {{
      {"Toby", 1.0f, {"Swim Shorts", "Little Sailor", "Duckling", "Superhero"}, prices::kSkins[0]},
      {"Zizi", 1.1f, {"Sunny", "Bubblegum", "Starfish", "Rainbow"}, prices::kSkins[1]},
      {"Bo", 1.1f, {"Splash", "Froggy", "Jellyfish", "Space Cadet"}, prices::kSkins[2]},
      {"Leo", 1.4f, {"Beach Shorts", "Lifeguard", "Pirate", "Surfer"}, prices::kSkins[3]},
      {"Mia", 1.4f, {"Swimsuit", "Flower Power", "Mermaid", "Pop Star"}, prices::kSkins[4]},
      {"Max", 1.7f, {"Board Shorts", "Diver", "Captain", "Champion"}, prices::kSkins[5]},
      {"Sara", 1.7f, {"Swimsuit", "Sunset", "Dolphin", "Champion"}, prices::kSkins[6]},
  }};
  return kRoster;
}

namespace {

constexpr float kBackstageDepth = -10.0f;  // below the plaza: out of sight until seated

float walkSpeedOf(roster::Family f) {
  switch (f) {
    case roster::Family::Kid: return 1.2f;
    case roster::Family::ToonKid: return 1.3f;
    case roster::Family::YoungBoyGirl: return 1.5f;
    case roster::Family::Older: return 1.7f;
    case roster::Family::None: break;
  }
  return 1.5f;
}

eng::Object& walkingModel(eng::Engine& e, const CharacterInfo& info, int index) {
  eng::Object& root = e.createTemplate(info.name);
  root.tag = "Player";
  auto& body = root.add<eng::Body>();
  body.kinematic = true;
  body.useGravity = false;
  body.freezeRotation = true;
  auto& collider = root.add<eng::BoxCollider>();
  collider.size = {0.5f, info.height, 0.5f};
  collider.center = {0, info.height / 2, 0};
  auto& controller = root.add<eng::CharacterController>();
  controller.walkSpeed = walkSpeedOf(roster::familyOf(index));
  controller.setEnabled(false);
  auto& input = root.add<eng::CharacterInput>();
  input.setEnabled(false);
  auto& look = root.add<eng::HeadLook>();
  look.setEnabled(false);

  eng::Object& holder = e.create("Skins", &root);
  e.create("CameraTarget", &root).localPosition = {0, info.height * 0.85f, 0};
  e.create("RadarPoint", &root).localPosition = {0, info.height + 0.5f, 0};

  auto& keeper = holder.add<hatSelectionScriptBoy>();
  for (int s = 0; s < 4; ++s) {
    eng::Object& variant = e.create("Skin" + std::to_string(s), &holder);
    dressFigure(variant, index, s);
    eng::Object& head = e.create("HeadPoint", &variant);
    head.localPosition = {0, info.height * 0.92f, 0.06f};
    variant.add<CharacterData>().HeadTrackObj = head.handle();
    variant.setActive(s == 0);
    keeper.Characters.push_back(variant.handle());
  }
  keeper.controller = figures::controllerOf(figures::Controller::Locomotion);
  keeper.avatar = figures::avatarOf(index);
  keeper.thirdPersonController = &controller;
  keeper.thirdPersonInput = &input;
  keeper.headTrack = &look;
  addWalkingCharacterTriggers(root);
  // Its own footfalls, strokes, jumps and landings, heard as they are, in both ears.
  eng::Object& feet = e.create("Footsteps", &root);
  feet.add<eng::SoundSource>();
  feet.add<Footsteps>();
  return root;
}

eng::Object& seatedModel(eng::Engine& e, const CharacterInfo& info, int index) {
  eng::Object& root = e.createTemplate(std::string(info.name) + "_Seated");
  root.localPosition = {0, kBackstageDepth, 0};
  auto& keeper = root.add<SkinSelection>();
  for (int s = 0; s < 4; ++s) {
    eng::Object& variant = e.create("SeatedSkin" + std::to_string(s), &root);
    dressFigure(variant, index, s);
    auto& animator = variant.add<eng::Animator>();
    animator.controller = figures::controllerOf(figures::Controller::SeatedIdle);
    animator.avatar = figures::avatarOf(index);
    addFamilyRig(variant, index);
    variant.setActive(false);
    keeper.CharactersSkins.push_back(variant.handle());
  }
  root.setActive(false);
  return root;
}

}  // namespace

CharacterTemplates addCharacterTemplates(eng::Engine& e) {
  CharacterTemplates out;
  int index = 0;
  for (const CharacterInfo& info : roster()) {
    out.walking.push_back(walkingModel(e, info, index).handle());
    out.seated.push_back(seatedModel(e, info, index).handle());
    ++index;
  }
  return out;
}

}  // namespace content
