/*
 * Turns the stored character and skin numbers into a slot a model can wear, testing the range and
 * the handle before the ownership flag, and falling back to 0.
 */
#include "roster/skins.h"

#include "engine/log.h"
#include "engine/store.h"
#include "progress/keys.h"

namespace roster {

std::string skinKey(int kid, int slot) { return keys::kidSkin(kid, slot); }

bool ownsSkin(int kid, int slot) { return eng::store().getInt(skinKey(kid, slot), 0) == 1; }

int skinToWear(const std::vector<eng::Handle<eng::Object>>& variants, const std::string& who) {
  const int s = eng::store().getInt(keys::kSelectedKidSkin, 0);
  if (s < 0 || static_cast<size_t>(s) >= variants.size() || !variants[static_cast<size_t>(s)]) {
    eng::log::error(who + " has no skin " + std::to_string(s) + "; it wears skin 0");
    return 0;
  }
  const int kid = eng::store().getInt(keys::kSelectedCharacter, 0);
  // Slot 0 skips the flag test, so it can be worn even when no flag was written for it.
  if (s != 0 && !ownsSkin(kid, s)) {
    eng::log::error(who + " wears skin 0: character " + std::to_string(kid) + " does not own skin " +
                    std::to_string(s));
    return 0;
  }
  return s;
}

}  // namespace roster
