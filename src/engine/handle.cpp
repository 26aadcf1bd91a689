#include "engine/handle.h"

#include <vector>

namespace eng {

namespace registry {
struct TableAccess {
  static Table& table() { return Slots::held_.table; }
};
}  // namespace registry

namespace {
using registry::Table;
Table& table() { return registry::TableAccess::table(); }
// A copy of a hierarchy reserves slots for its components before making them, so that
// handles between them can be remapped; the next thing constructed takes the reserved slot.
thread_local bool tlAdopt = false;
thread_local uint32_t tlAdoptSlot = 0;

uint32_t freeSlot() {
  Table& tb = table();
  uint32_t s;
  if (!tb.free.empty()) {
    s = tb.free.back();
    tb.free.pop_back();
  } else {
    if (tb.slots.empty()) {  // slot 0, never handed out
      tb.slots.push_back(nullptr);
      tb.gens.push_back(1);
    }
    s = static_cast<uint32_t>(tb.slots.size());
    tb.slots.push_back(nullptr);
    tb.gens.push_back(1);
  }
  tb.slots[s] = nullptr;
  return s;
}

uint32_t acquire(Thing* t, uint32_t& gen) {
  uint32_t s = tlAdopt ? tlAdoptSlot : freeSlot();
  tlAdopt = false;
  Table& tb = table();
  gen = tb.gens[s];
  tb.slots[s] = t;
  return s;
}
}  // namespace

namespace registry {
std::pair<uint32_t, uint32_t> reserve() {
  uint32_t s = freeSlot();
  return {s, table().gens[s]};
}

void adoptNext(uint32_t slot) {
  tlAdopt = true;
  tlAdoptSlot = slot;
}

}  // namespace registry

Thing::Thing() { slot_ = acquire(this, gen_); }
Thing::Thing(const Thing&) { slot_ = acquire(this, gen_); }
Thing& Thing::operator=(const Thing&) { return *this; }
Thing::~Thing() {
  Table& tb = table();
  tb.slots[slot_] = nullptr;
  ++tb.gens[slot_];
  tb.free.push_back(slot_);
}

}  // namespace eng
