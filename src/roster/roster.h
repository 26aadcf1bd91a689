#pragma once
// The roster: seven characters by index (the index stored under "SelectedCharacter"), each in
// one of four size families. Every per-character list of the game follows the index order, and
// everything chosen by size (rig, seats, tube seat, walking speed) asks the family here.
#include <array>

namespace roster {

enum class Family { Kid, ToonKid, YoungBoyGirl, Older, None };

inline constexpr int kCharacterCount = 7;
inline constexpr std::array<Family, kCharacterCount> kFamilies{
    Family::Kid,          Family::ToonKid, Family::ToonKid, Family::YoungBoyGirl,
    Family::YoungBoyGirl, Family::Older,   Family::Older,
};

// The family of a character index; None outside 0 ... 6.
constexpr Family familyOf(int characterIndex) {
  return characterIndex >= 0 && characterIndex < kCharacterCount ? kFamilies[static_cast<size_t>(characterIndex)]
                                                                 : Family::None;
}

// The kid and the toon kids sit in a tube's kid seat; everyone else in the older one.
constexpr bool sitsInKidSeat(int characterIndex) {
  const Family f = familyOf(characterIndex);
  return f == Family::Kid || f == Family::ToonKid;
}

}  // namespace roster
