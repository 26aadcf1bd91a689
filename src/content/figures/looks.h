#pragma once
// How each character and each of its skins looks: the body (proportions, skin tone, hair) per
// character, and per skin the costume its name asks for.
#include <array>
#include <cstdint>

#include "engine/skeleton.h"
#include "engine/ui.h"

namespace content::figures {

enum class Hair : uint8_t { Short, Spiky, Curly, Long, Pigtails, Bun };

struct Body {
  eng::Proportions proportions;
  float girth;  // how stout the trunk and limbs are, 1 for a slim figure
  eng::Color skin, hair, eyes;
  Hair hairStyle;
};

enum class Pattern : uint8_t { Plain, Stripes, Dots, Rainbow, Gradient, Star, Cross, Scales };
enum class Headwear : uint8_t {
  None,
  SailorHat,
  Cap,
  PirateHat,
  CaptainCap,
  DuckHood,
  FrogHood,
  Helmet,
  Headband,
  JellyHood,
  SunHat
};
// Extras, as bits.
enum Extra : uint32_t {
  kCape = 1u << 0,
  kFins = 1u << 1,
  kGoggles = 1u << 2,
  kTail = 1u << 3,
  kBeak = 1u << 4,
  kDorsalFin = 1u << 5,
  kMedal = 1u << 6,
  kSunglasses = 1u << 7,
  kMask = 1u << 8,
  kTentacles = 1u << 9,
  kFlower = 1u << 10,
  kEyePatch = 1u << 11,
  kWhistle = 1u << 12,
  kBoard = 1u << 13,
};

struct Costume {
  eng::Color top, bottom, shoes;
  bool sleeves = false;   // the top covers the arms down to the elbows
  bool trousers = false;  // the bottom covers the legs down to the ankles
  bool bareTop = false;   // no top: the chest shows the skin
  Pattern pattern = Pattern::Plain;
  eng::Color patternColour;
  Headwear hat = Headwear::None;
  eng::Color hatColour;
  uint32_t extras = 0;
  eng::Color extraColour;  // cape, fins, tail, ...
};

const Body& bodyOf(int character);
const Costume& costumeOf(int character, int skin);

}  // namespace content::figures
