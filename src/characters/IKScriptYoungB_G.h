#pragma once
// The IK rig of the young boy and girl (indices 3 and 4) family.
#include "characters/family_rig.h"

class IKScriptYoungB_G : public FamilyRig<IKScriptYoungB_G> {};
