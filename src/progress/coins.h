#pragma once
// The player's coin balance, the one currency of the game, kept in the persistent store. Every
// operation that reads, credits or spends coins does it here; each keeps its own steps around
// the call (its labels, sounds and log lines).
#include <optional>

namespace coins {

// The balance as stored; 0 when it was never written.
int balance();
// Adds `amount` and writes the new balance, which is returned. The balance is never written
// negative and never wraps: an amount that would take it below 0 writes nothing and gives
// nothing, and a total past the largest count stops at the largest count.
std::optional<int> credit(int amount);
// Takes `price` when the balance covers it (a balance equal to the price does) and returns what
// is left, written; a balance short of the price writes nothing and gives nothing.
std::optional<int> spend(int price);

// The last purchase that the balance did not cover, for the screens that tell the player why
// nothing was bought; `count` grows by one with each, so a screen sees every new one.
struct Shortfall {
  long long count = 0;
  int price = 0;
  int balance = 0;
  double at = 0;  // unscaled seconds of the run, when it happened
  int missing() const { return price - balance; }
};
const Shortfall& lastShortfall();

}  // namespace coins
