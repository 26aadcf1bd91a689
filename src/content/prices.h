#pragma once
// Every price and coin reward of the game, in coins, in one table: the scenes are built with
// it, the rewards pay from it, the tests check against it and `waterpark prices` prints it for
// the scripts.
#include <array>
#include <iosfwd>
#include <string_view>

namespace content::prices {

// Tickets by attraction kind (the kind string a boarding zone hands to the park manager).
struct Ticket {
  std::string_view kind;
  int coins;
};
inline constexpr std::array<Ticket, 10> kTickets{{
    {"Slide 1", 30},
    {"Slide 2", 40},
    {"Slide 3", 50},
    {"Swing", 10},
    {"SwingCorsel", 15},
    {"Elephant", 20},
    {"Horse", 20},
    {"Car", 25},
    {"Boat", 20},
    {"BumperCar", 30},
}};
// The ticket of a kind of the table (a kind outside it does not compile where asked for in a
// constant expression, and is 0 otherwise).
constexpr int ticket(std::string_view kind) {
  for (const Ticket& t : kTickets)
    if (t.kind == kind) return t.coins;
  return 0;
}

// Tubes at the top of the slides, by tube number; tube 0 is free.
inline constexpr std::array<int, 4> kTubes{0, 20, 30, 40};

// Skins by character index and slot; slot 0 is owned from the start.
inline constexpr std::array<std::array<int, 4>, 7> kSkins{{
    {0, 30, 60, 120},
    {0, 40, 80, 150},
    {0, 40, 80, 150},
    {0, 50, 120, 200},
    {0, 50, 120, 200},
    {0, 80, 160, 300},
    {0, 80, 160, 300},
}};

// The coin store's slots: finished videos per reward, and the reward.
struct StoreSlot {
  int videos;
  int coins;
};
// From one video for a little to five for a skin of the dearest characters.
inline constexpr std::array<StoreSlot, 4> kStoreSlots{{{1, 20}, {2, 50}, {3, 100}, {5, 200}}};

// A finished coins video of the park's video button.
inline constexpr int kParkVideoCoins = 100;
// The main menu's rewarded-video cash (`AddCashOnRewardedVideo`).
inline constexpr int kMenuVideoCoins = 500;

// The whole table, one "name = coins" line each ("skins K = s0 s1 s2 s3" per character,
// "store slot N = videos coins"), for scripts to read.
void writeTable(std::ostream& out);

}  // namespace content::prices
