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

}  // namespace coins
