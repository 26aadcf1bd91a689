#include "content/rigs.h"

#include "characters/ik_family.h"
#include "engine/animation.h"

namespace content {

namespace {
template <class Rig>
void add(eng::Object& variant, eng::Animator& animator) {
  Rig& rig = variant.add<Rig>();
  rig.animator = animator;
  rig.ikActive = true;
  rig.setEnabled(false);
}
}  // namespace

void addFamilyRig(eng::Object& seatedVariant, int characterIndex) {
  const ik::Family family = ik::familyOf(characterIndex);
  if (family == ik::Family::None) return;
  eng::Animator* animator = seatedVariant.get<eng::Animator>();
  if (!animator) animator = &seatedVariant.add<eng::Animator>();
  switch (family) {
    case ik::Family::Kid: add<IKScriptKid>(seatedVariant, *animator); break;
    case ik::Family::ToonKid: add<IKScriptToonKid>(seatedVariant, *animator); break;
    case ik::Family::YoungBoyGirl: add<IKScriptYoungB_G>(seatedVariant, *animator); break;
    case ik::Family::Older: add<IKScript>(seatedVariant, *animator); break;
    case ik::Family::None: break;
  }
}

}  // namespace content
