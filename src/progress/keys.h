#pragma once
// The persistent keys of the game, spelled once. Every reader and writer of a key names it from
// here; the store itself (engine/store.h) knows no key.
#include <string>

namespace keys {

inline constexpr const char* kCash = "Cash";                            // int: the coin balance
inline constexpr const char* kSelectedCharacter = "SelectedCharacter";  // int: the character index
inline constexpr const char* kSelectedKidSkin = "SelectedKidSkin";      // int: its skin slot
inline constexpr const char* kModeNo = "ModeNo";                        // int: the start point
inline constexpr const char* kSound = "sound";                          // float: the master volume
inline constexpr const char* kAdsShow = "AdsShow";                      // int: 1 once a game-loop-end ad sequence ran
inline constexpr const char* kRewardNote = "a";                         // string: the AppLovin reward's note

// int flag: character k owns skin slot s.
inline std::string kidSkin(int kid, int slot) { return "Kid" + std::to_string(kid) + "Skin" + std::to_string(slot); }
// int: videos watched towards the coin store's offer n (1 ... 4).
inline std::string watchVideoCount(int slot) { return "GetWatchVideo" + std::to_string(slot); }

}  // namespace keys
