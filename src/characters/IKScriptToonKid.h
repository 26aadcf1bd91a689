#pragma once
// The IK rig of the toon kids (indices 1 and 2) family.
#include "characters/family_rig.h"

class IKScriptToonKid : public FamilyRig<IKScriptToonKid> {};
