#pragma once
// The IK rig of the kid (index 0) family.
#include "characters/family_rig.h"

class IKScriptKid : public FamilyRig<IKScriptKid> {};
