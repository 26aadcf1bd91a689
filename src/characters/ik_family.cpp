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

Family familyOf(int characterIndex) {
  switch (characterIndex) {
    case 0: return Family::Kid;
    case 1:
    case 2: return Family::ToonKid;
    case 3:
    case 4: return Family::YoungBoyGirl;
    case 5:
    case 6: return Family::Older;
    default: return Family::None;
  }
}

namespace {
template <class Rig>
void disable(const eng::Object& figure) {
  if (Rig* rig = rigOn<Rig>(figure)) rig->setEnabled(false);
}
}  // namespace

bool armFamilyRig(eng::Object& figure, int characterIndex, const eng::Handle<eng::Object>& left,
                  const eng::Handle<eng::Object>& right, const eng::Handle<eng::Object>& leftFoot,
                  const eng::Handle<eng::Object>& rightFoot) {
  switch (familyOf(characterIndex)) {
    case Family::Kid: return arm<IKScriptKid>(figure, left, right, leftFoot, rightFoot);
    case Family::ToonKid: return arm<IKScriptToonKid>(figure, left, right, leftFoot, rightFoot);
    case Family::YoungBoyGirl: return arm<IKScriptYoungB_G>(figure, left, right, leftFoot, rightFoot);
    case Family::Older: return arm<IKScript>(figure, left, right, leftFoot, rightFoot);
    case Family::None: break;
  }
  return true;
}

void disableFamilyRig(const eng::Object& figure, int characterIndex) {
  switch (familyOf(characterIndex)) {
    case Family::Kid: disable<IKScriptKid>(figure); break;
    case Family::ToonKid: disable<IKScriptToonKid>(figure); break;
    case Family::YoungBoyGirl: disable<IKScriptYoungB_G>(figure); break;
    case Family::Older: disable<IKScript>(figure); break;
    case Family::None: break;
  }
}

}  // namespace ik
