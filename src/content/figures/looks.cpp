/*
 * Keeps the fixed look of seven characters and of four costumes for each, and hands them out by
 * index. The bodies sit in a constant table, while the costumes are put together the first time
 * one is asked for, from a base outfit that small lambdas then adjust. Both lookups pass their
 * indices through one check that logs a bad index and falls back to entry 0, so a caller gets a
 * usable entry whatever number it passes. Table order is the contract: a row is a character and a
 * column is a skin, so moving an entry changes what an existing index shows.
 */
#include "content/figures/looks.h"

#include "engine/log.h"

namespace content::figures {

namespace {

// Alpha is fixed at 1, so each colour made here is opaque. Being constexpr, it lets the palette
// below be compile-time constants.
constexpr eng::Color rgb(float r, float g, float b) { return {r, g, b, 1}; }

// The palette is shared between costumes, so changing one entry recolours several: kGold alone
// appears in Mia's "Pop Star", in Max's "Captain" and "Champion" and in Sara's "Champion". For a
// shade that one costume needs, call rgb in place, as the table does in several spots.
constexpr eng::Color kWhite = rgb(0.96f, 0.96f, 0.96f);
constexpr eng::Color kNavy = rgb(0.1f, 0.15f, 0.4f);
constexpr eng::Color kRed = rgb(0.85f, 0.12f, 0.12f);
constexpr eng::Color kYellow = rgb(1.0f, 0.85f, 0.15f);
constexpr eng::Color kOrange = rgb(1.0f, 0.55f, 0.1f);
constexpr eng::Color kBlack = rgb(0.08f, 0.08f, 0.1f);
constexpr eng::Color kGold = rgb(0.95f, 0.75f, 0.2f);
constexpr eng::Color kSandal = rgb(0.55f, 0.35f, 0.2f);
constexpr eng::Color kPink = rgb(1.0f, 0.5f, 0.7f);
constexpr eng::Color kGreen = rgb(0.3f, 0.75f, 0.25f);
constexpr eng::Color kTeal = rgb(0.1f, 0.65f, 0.65f);
constexpr eng::Color kPurple = rgb(0.55f, 0.25f, 0.75f);
constexpr eng::Color kSky = rgb(0.35f, 0.7f, 1.0f);
constexpr eng::Color kGrey = rgb(0.55f, 0.6f, 0.68f);

// The seven bodies, in character-index order: the kid, the two toon kids (big heads, short
// limbs), the young boy and girl, and the two older characters.
const std::array<Body, 7> kBodies = {{
    {{.height = 1.0f, .head = 0.21f, .legs = 0.40f, .arms = 0.37f, .shoulders = 0.12f, .hips = 0.065f},
     1.35f,
     rgb(0.98f, 0.8f, 0.66f),
     rgb(0.85f, 0.55f, 0.2f),
     rgb(0.2f, 0.45f, 0.8f),
     Hair::Short},
    {{.height = 1.1f, .head = 0.31f, .legs = 0.33f, .arms = 0.34f, .shoulders = 0.12f, .hips = 0.06f},
     1.45f,
     rgb(0.85f, 0.62f, 0.45f),
     rgb(0.2f, 0.12f, 0.08f),
     rgb(0.3f, 0.2f, 0.1f),
     Hair::Pigtails},
    {{.height = 1.1f, .head = 0.30f, .legs = 0.34f, .arms = 0.34f, .shoulders = 0.125f, .hips = 0.06f},
     1.5f,
     rgb(0.55f, 0.38f, 0.26f),
     rgb(0.08f, 0.06f, 0.05f),
     rgb(0.15f, 0.1f, 0.05f),
     Hair::Curly},
    {{.height = 1.4f, .head = 0.16f, .legs = 0.46f, .arms = 0.41f, .shoulders = 0.115f, .hips = 0.055f},
     1.1f,
     rgb(0.93f, 0.74f, 0.6f),
     rgb(0.35f, 0.2f, 0.1f),
     rgb(0.25f, 0.55f, 0.3f),
     Hair::Spiky},
    {{.height = 1.4f, .head = 0.16f, .legs = 0.47f, .arms = 0.40f, .shoulders = 0.105f, .hips = 0.06f},
     1.0f,
     rgb(0.72f, 0.52f, 0.38f),
     rgb(0.1f, 0.07f, 0.05f),
     rgb(0.3f, 0.2f, 0.1f),
     Hair::Long},
    {{.height = 1.7f, .head = 0.13f, .legs = 0.49f, .arms = 0.43f, .shoulders = 0.125f, .hips = 0.055f},
     1.05f,
     rgb(0.62f, 0.43f, 0.3f),
     rgb(0.12f, 0.1f, 0.08f),
     rgb(0.2f, 0.15f, 0.1f),
     Hair::Short},
    {{.height = 1.7f, .head = 0.13f, .legs = 0.5f, .arms = 0.42f, .shoulders = 0.11f, .hips = 0.062f},
     0.95f,
     rgb(0.99f, 0.85f, 0.75f),
     rgb(0.95f, 0.8f, 0.4f),
     rgb(0.3f, 0.6f, 0.85f),
     Hair::Bun},
}};

// Base for the bare-chested outfits. A pattern can be given directly because most of the shorts
// need nothing more; sleeves, trousers, hat and extras keep their defaults.
Costume shorts(eng::Color bottom, Pattern p = Pattern::Plain, eng::Color pc = kWhite) {
  Costume c;
  c.bareTop = true;
  c.bottom = bottom;
  // The chest shows skin, but top still gets a definite colour, so code that reads it without
  // checking bareTop finds the colour of the shorts.
  c.top = bottom;
  c.shoes = kSandal;
  c.pattern = p;
  c.patternColour = pc;
  return c;
}

// Base for the outfits with a top. It sets just the three garment colours: sleeves and trousers
// stay off, the pattern plain, the head bare and the extras empty. The pattern, hat and extra
// colours are not set here, so a costume that adds one of those has to supply its colour as well.
Costume suit(eng::Color top, eng::Color bottom, eng::Color shoes) {
  Costume c;
  c.top = top;
  c.bottom = bottom;
  c.shoes = shoes;
  return c;
}

// Applies f to its own copy of the costume and returns that copy, which lets a table entry be a
// single expression: a base outfit followed by just the fields that differ.
template <class F>
Costume with(Costume c, F f) {
  f(c);
  return c;
}

// Indexed by character first, then by skin, both from 0: [3][2] is Leo's "Pirate". The names in
// the comment above each row follow the column order, so keep the two in step.
const std::array<std::array<Costume, 4>, 7>& costumes() {
  // Built during the first call and kept until the program ends, so references into it stay valid
  // between calls. The language makes this initialisation run once even if several threads arrive
  // together.
  static const std::array<std::array<Costume, 4>, 7> k = {{
      // Toby: "Swim Shorts", "Little Sailor", "Duckling", "Superhero".
      {{shorts(kSky, Pattern::Stripes, kWhite),
        with(suit(kWhite, kNavy, kWhite),
             [](Costume& c) {
               c.pattern = Pattern::Stripes;
               c.patternColour = kNavy;
               c.hat = Headwear::SailorHat;
               c.hatColour = kWhite;
             }),
        with(suit(kYellow, kYellow, kOrange),
             [](Costume& c) {
               c.hat = Headwear::DuckHood;
               c.hatColour = kYellow;
               c.extras = kBeak;
               c.extraColour = kOrange;
               // Sleeves without trousers: the arms are covered to the elbows while the legs stay
               // bare.
               c.sleeves = true;
             }),
        with(suit(kRed, rgb(0.15f, 0.3f, 0.85f), kRed),
             [](Costume& c) {
               c.sleeves = c.trousers = true;
               c.pattern = Pattern::Star;
               c.patternColour = kYellow;
               // Extras combine as bits, here 1 | 256 = 257. A costume has a single extraColour
               // however many bits are set, so two extras cannot be given different colours here.
               c.extras = kCape | kMask;
               c.extraColour = kRed;
             })}},
      // Zizi: "Sunny", "Bubblegum", "Starfish", "Rainbow".
      {{with(suit(kYellow, kOrange, kWhite),
             [](Costume& c) {
               c.hat = Headwear::SunHat;
               c.hatColour = kYellow;
               c.extras = kSunglasses;
             }),
        with(suit(kPink, rgb(0.95f, 0.35f, 0.6f), kPink),
             [](Costume& c) {
               c.pattern = Pattern::Dots;
               c.patternColour = kWhite;
               c.hat = Headwear::Headband;
               c.hatColour = rgb(0.95f, 0.35f, 0.6f);
             }),
        with(suit(kOrange, kOrange, kYellow),
             [](Costume& c) {
               c.pattern = Pattern::Star;
               c.patternColour = kYellow;
               c.extras = kFlower;
               c.extraColour = kOrange;
             }),
        with(suit(kRed, kPurple, kWhite),
             [](Costume& c) {
               // No patternColour is given, so it keeps the default of eng::Color.
               c.pattern = Pattern::Rainbow;
               c.sleeves = true;
             })}},
      // Bo: "Splash", "Froggy", "Jellyfish", "Space Cadet".
      {{shorts(kTeal, Pattern::Dots, kSky),
        with(suit(kGreen, kGreen, kGreen),
             [](Costume& c) {
               c.hat = Headwear::FrogHood;
               c.hatColour = kGreen;
               c.extras = kFins;
               c.extraColour = rgb(0.2f, 0.55f, 0.2f);
               c.pattern = Pattern::Dots;
               c.patternColour = rgb(0.6f, 0.9f, 0.3f);
             }),
        with(suit(rgb(0.8f, 0.55f, 0.95f), rgb(0.65f, 0.4f, 0.9f), kWhite),
             [](Costume& c) {
               c.hat = Headwear::JellyHood;
               c.hatColour = rgb(0.9f, 0.6f, 1.0f);
               c.extras = kTentacles;
               c.extraColour = rgb(0.85f, 0.5f, 1.0f);
             }),
        with(suit(kWhite, kWhite, kGrey),
             [](Costume& c) {
               c.sleeves = c.trousers = true;
               c.hat = Headwear::Helmet;
               c.hatColour = rgb(0.75f, 0.9f, 1.0f);
               c.pattern = Pattern::Stripes;
               c.patternColour = kRed;
             })}},
      // Leo: "Beach Shorts", "Lifeguard", "Pirate", "Surfer".
      {{shorts(kOrange, Pattern::Dots, kYellow),
        with(suit(kRed, kRed, kWhite),
             [](Costume& c) {
               c.pattern = Pattern::Cross;
               c.patternColour = kWhite;
               c.hat = Headwear::Cap;
               c.hatColour = kRed;
               c.extras = kWhistle;
               c.extraColour = kYellow;
             }),
        with(suit(kWhite, kBlack, kBlack),
             [](Costume& c) {
               c.sleeves = c.trousers = true;
               c.pattern = Pattern::Stripes;
               c.patternColour = kRed;
               c.hat = Headwear::PirateHat;
               c.hatColour = kBlack;
               c.extras = kEyePatch;
               c.extraColour = kBlack;
             }),
        with(shorts(kTeal, Pattern::Stripes, kYellow),
             [](Costume& c) {
               // Starting from shorts rather than suit keeps the bare chest and the yellow
               // stripes; this adds only the extras, 128 | 8192 = 8320.
               c.extras = kSunglasses | kBoard;
               c.extraColour = kOrange;
             })}},
      // Mia: "Swimsuit", "Flower Power", "Mermaid", "Pop Star".
      {{suit(kSky, kSky, kWhite),
        with(suit(kYellow, kGreen, kPink),
             [](Costume& c) {
               c.pattern = Pattern::Dots;
               c.patternColour = kPink;
               c.extras = kFlower;
               c.extraColour = kPink;
             }),
        with(suit(rgb(0.6f, 0.3f, 0.75f), kTeal, kTeal),
             [](Costume& c) {
               c.pattern = Pattern::Scales;
               c.patternColour = rgb(0.2f, 0.85f, 0.75f);
               c.extras = kTail;
               c.extraColour = kTeal;
             }),
        with(suit(kPurple, kBlack, kPurple),
             [](Costume& c) {
               c.sleeves = true;
               c.trousers = true;
               c.pattern = Pattern::Star;
               c.patternColour = kGold;
               c.extras = kSunglasses;
               c.hat = Headwear::Headband;
               c.hatColour = kGold;
             })}},
      // Max: "Board Shorts", "Diver", "Captain", "Champion".
      {{shorts(kNavy, Pattern::Stripes, kOrange),
        with(suit(kBlack, kBlack, kBlack),
             [](Costume& c) {
               c.sleeves = c.trousers = true;
               c.pattern = Pattern::Stripes;
               c.patternColour = kYellow;
               // Goggles and fins, 4 | 2 = 6, go with the one yellow set below.
               c.extras = kGoggles | kFins;
               c.extraColour = kYellow;
             }),
        with(suit(kWhite, kNavy, kBlack),
             [](Costume& c) {
               c.sleeves = c.trousers = true;
               c.hat = Headwear::CaptainCap;
               c.hatColour = kWhite;
               c.extras = kMedal;
               c.extraColour = kGold;
             }),
        with(suit(kRed, kWhite, kWhite),
             [](Costume& c) {
               c.pattern = Pattern::Stripes;
               c.patternColour = kGold;
               c.extras = kMedal;
               c.extraColour = kGold;
               c.hat = Headwear::Headband;
               c.hatColour = kGold;
             })}},
      // Sara: "Swimsuit", "Sunset", "Dolphin", "Champion".
      {{suit(kRed, kRed, kWhite),
        with(suit(kOrange, kPink, kWhite),
             [](Costume& c) {
               c.pattern = Pattern::Gradient;
               // The same pink as the bottom; change both together to keep them matched.
               c.patternColour = kPink;
               c.hat = Headwear::SunHat;
               c.hatColour = rgb(0.95f, 0.8f, 0.5f);
             }),
        with(suit(kGrey, kGrey, kGrey),
             [](Costume& c) {
               c.sleeves = c.trousers = true;
               c.pattern = Pattern::Gradient;
               c.patternColour = kWhite;
               c.extras = kDorsalFin | kFins;
               // A darker shade than the kGrey of the body, shared by the dorsal fin and the other
               // fins.
               c.extraColour = rgb(0.4f, 0.5f, 0.62f);
             }),
        with(suit(kGold, kWhite, kWhite),
             [](Costume& c) {
               c.pattern = Pattern::Stripes;
               c.patternColour = kRed;
               c.extras = kMedal;
               c.extraColour = kGold;
               c.hat = Headwear::Headband;
               c.hatColour = kRed;
             })}},
  }};
  return k;
}

// Returns i when it lies in 0 to n - 1, and otherwise 0 rather than the nearest end: with n = 7,
// both -1 and 9 give 0. The word in `what` only serves the log message.
int clampedIndex(int i, int n, const char* what) {
  if (i >= 0 && i < n) return i;
  // Runs on each bad lookup, so a caller that keeps asking with a wrong index logs each time.
  // Character 7 gives "figures: no character 7, showing 0".
  eng::log::platformError(std::string("figures: no ") + what + " " + std::to_string(i) + ", showing 0");
  return 0;
}

}  // namespace

// The 7 has to match the size of kBodies. The index is checked before the cast, since a negative
// int turned into size_t would become a huge offset.
const Body& bodyOf(int character) { return kBodies[static_cast<size_t>(clampedIndex(character, 7, "character"))]; }

// The two indices fall back separately: costumeOf(9, 2) logs the character and returns Toby's
// "Duckling", while costumeOf(2, 4) logs the skin and returns Bo's "Splash".
const Costume& costumeOf(int character, int skin) {
  const auto& row = costumes()[static_cast<size_t>(clampedIndex(character, 7, "character"))];
  return row[static_cast<size_t>(clampedIndex(skin, 4, "skin"))];
}

}  // namespace content::figures
