/*
 * Picks the rig class for a roster index through withFamilyRig and switches that rig on or off.
 * Arming writes the class-wide points first and then enables the figure's rig; disabling touches
 * the rig alone, so the points keep their last values for other rigs of that class. The same
 * points are listed with eng::ClassWide.
 */
#include "characters/ik_family.h"

#include "engine/class_wide.h"

// The family rigs' points are defined in their header, one set per rig class.
const eng::ClassWide rigPoints{IKScriptKid::leftPoint,
                               IKScriptKid::rightPoint,
                               IKScriptKid::LeftFootPoint,
                               IKScriptKid::RightFootPoint,
                               IKScriptToonKid::leftPoint,
                               IKScriptToonKid::rightPoint,
                               IKScriptToonKid::LeftFootPoint,
                               IKScriptToonKid::RightFootPoint,
                               IKScriptYoungB_G::leftPoint,
                               IKScriptYoungB_G::rightPoint,
                               IKScriptYoungB_G::LeftFootPoint,
                               IKScriptYoungB_G::RightFootPoint,
                               IKScript::leftPoint,
                               IKScript::rightPoint,
                               IKScript::LeftFootPoint,
                               IKScript::RightFootPoint};

namespace ik {

bool armFamilyRig(eng::Object& figure, int characterIndex, const eng::Handle<eng::Object>& left,
                  const eng::Handle<eng::Object>& right, const eng::Handle<eng::Object>& leftFoot,
                  const eng::Handle<eng::Object>& rightFoot) {
  // Stays true when withFamilyRig has no class to call the lambda with, which is how an index
  // without a family counts as no failure.
  bool armed = true;
  withFamilyRig(roster::familyOf(characterIndex),
                [&]<class Rig>() { armed = arm<Rig>(figure, left, right, leftFoot, rightFoot); });
  return armed;
}

void disableFamilyRig(const eng::Object& figure, int characterIndex) {
  withFamilyRig(roster::familyOf(characterIndex), [&]<class Rig>() {
    // A figure without this rig is passed over silently, whereas arming reports it.
    if (Rig* rig = rigOn<Rig>(figure)) rig->setEnabled(false);
  });
}

}  // namespace ik
