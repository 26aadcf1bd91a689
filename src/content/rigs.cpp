/*
 * Chooses a rig type by the character's family at run time and adds it to a seated figure.
 */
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
  const roster::Family family = roster::familyOf(characterIndex);
  // Returns before the animator step, so such a figure is left entirely unchanged.
  if (family == roster::Family::None) return;
  eng::Animator* animator = seatedVariant.get<eng::Animator>();
  if (!animator) animator = &seatedVariant.add<eng::Animator>();
  // withFamilyRig supplies the rig class as the lambda's template argument.
  ik::withFamilyRig(family, [&]<class Rig>() { add<Rig>(seatedVariant, *animator); });
}

}  // namespace content
