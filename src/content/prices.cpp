/*
 * Writes the price tables as plain text lines that scripts read, so changing the wording here
 * changes what they have to parse.
 */
#include "content/prices.h"

#include <ostream>

namespace content::prices {

void writeTable(std::ostream& out) {
  for (const Ticket& t : kTickets) out << "ticket " << t.kind << " = " << t.coins << "\n";
  for (size_t n = 0; n < kTubes.size(); ++n) out << "tube " << n << " = " << kTubes[n] << "\n";
  for (size_t k = 0; k < kSkins.size(); ++k) {
    out << "skins " << k << " =";
    for (int coins : kSkins[k]) out << " " << coins;
    out << "\n";
  }
  // Slots count from 1, tubes and skins from 0: the first slot prints as "store slot 1 = 1 20".
  for (size_t n = 0; n < kStoreSlots.size(); ++n)
    out << "store slot " << n + 1 << " = " << kStoreSlots[n].videos << " " << kStoreSlots[n].coins << "\n";
  out << "park video = " << kParkVideoCoins << "\n";
  out << "menu video = " << kMenuVideoCoins << "\n";
}

}  // namespace content::prices
