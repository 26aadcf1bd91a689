#pragma once
// The IK rig of a seated display figure, by the character's family.
#include "engine/object.h"

namespace content {

// Gives one seated skin variant the rig of the family of `characterIndex` (switched off: the
// boarding code switches it on), driving the variant's animator (added when it has none).
// An index outside 0 … 6 gets no rig.
void addFamilyRig(eng::Object& seatedVariant, int characterIndex);

}  // namespace content
