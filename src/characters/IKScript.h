#pragma once
// The IK rig of the older boy and girl (indices 5 and 6) family.
#include "characters/family_rig.h"

class IKScript : public FamilyRig<IKScript> {};
