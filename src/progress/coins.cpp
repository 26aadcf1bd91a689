/*
 * The stored value is the only copy of the balance: credit and spend read it afresh, work out the
 * new total and hand it to write, the one place that stores it.
 */
#include "progress/coins.h"

#include <climits>

#include <string>

#include "engine/class_wide.h"
#include "engine/log.h"
#include "engine/store.h"
#include "engine/time.h"
#include "progress/keys.h"

namespace coins {

namespace {
constexpr const char* kKey = keys::kCash;

Shortfall shortfall;
const eng::ClassWide kept{shortfall};

// Writes a total worked out in a wider type, so no sum of two counts can overflow on the way.
std::optional<int> write(long long total) {
  // A credit of -5 on a balance of 3 makes -2 and ends here, with the 3 still stored.
  if (total < 0) return std::nullopt;
  if (total > INT_MAX)
    eng::log::error("coins: the balance stops at its largest, " + std::to_string(INT_MAX) + "; " +
                    std::to_string(total - INT_MAX) + " coins are not added");
  const int value = total > INT_MAX ? INT_MAX : static_cast<int>(total);
  eng::store().setInt(kKey, value);
  return value;
}
}  // namespace

int balance() { return eng::store().getInt(kKey, 0); }

std::optional<int> credit(int amount) { return write(static_cast<long long>(balance()) + amount); }

std::optional<int> spend(int price) {
  const int cash = balance();
  if (cash < price) {
    // A price of 50 against 30 coins records a shortfall whose missing() is 20.
    shortfall = {shortfall.count + 1, price, cash, eng::unscaledTime()};
    return std::nullopt;
  }
  return write(static_cast<long long>(cash) - price);
}

const Shortfall& lastShortfall() { return shortfall; }

}  // namespace coins
