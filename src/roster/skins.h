#pragma once
// Skin ownership and the skin a model of the chosen character wears in the park. Character
// number k owns skin slot s when the flag "Kid" + k + "Skin" + s holds 1; slot 0 is owned by all.
#include <string>
#include <vector>

#include "engine/object.h"

namespace roster {

std::string skinKey(int kid, int slot);
bool ownsSkin(int kid, int slot);

// The slot out of `variants` that the stored skin ("SelectedKidSkin") of the stored character
// ("SelectedCharacter") names. A slot that is not one of the variants, or one the character does
// not own (an old or edited store, or a character changed in the park), is an error line
// beginning with `who` and the model wears slot 0: a skin not bought is never worn.
int skinToWear(const std::vector<eng::Handle<eng::Object>>& variants, const std::string& who);

}  // namespace roster
