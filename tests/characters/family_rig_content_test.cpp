// The rig that the character content gives each seated skin variant.
#include <gtest/gtest.h>

#include "characters/IKScript.h"
#include "characters/IKScriptKid.h"
#include "characters/IKScriptToonKid.h"
#include "characters/IKScriptYoungB_G.h"
#include "content/rigs.h"
#include "engine/animation.h"
#include "support/fixtures.h"

namespace {

class FamilyRigContent : public testing_support::EngineTest {};

TEST_F(FamilyRigContent, EachIndexGetsItsFamilysRigOffAndDrivingTheVariantsAnimator) {
  // Index 7 lies past the last family and must be given no rig at all.
  for (int index = 0; index <= 7; ++index) {
    SCOPED_TRACE(index);
    eng::Object& variant = engine().create("SeatedSkin" + std::to_string(index));
    auto& anim = variant.add<eng::Animator>();
    content::addFamilyRig(variant, index);
    int rigs = 0;
    // The auto pointer lets one lambda take four different rig classes. A missing rig is compared
    // with the expectation first and then left, before anything is read through the pointer.
    auto check = [&](auto* rig, bool expected) {
      EXPECT_EQ(rig != nullptr, expected);
      if (!rig) return;
      ++rigs;
      EXPECT_FALSE(rig->enabled()) << "boarding switches it on";
      EXPECT_EQ(rig->animator.get(), &anim);
      EXPECT_TRUE(rig->ikActive);
    };
    // Index 0 has a family to itself; after it, the families take two indices each.
    check(variant.get<IKScriptKid>(), index == 0);
    check(variant.get<IKScriptToonKid>(), index == 1 || index == 2);
    check(variant.get<IKScriptYoungB_G>(), index == 3 || index == 4);
    check(variant.get<IKScript>(), index == 5 || index == 6);
    EXPECT_EQ(rigs, index <= 6 ? 1 : 0);
  }
}

TEST_F(FamilyRigContent, AVariantWithoutAnAnimatorGetsOne) {
  eng::Object& variant = engine().create("Bare");
  content::addFamilyRig(variant, 5);
  // An assertion, because without it a missing animator and an unset handle would both be null and
  // compare equal on the next line.
  ASSERT_NE(variant.get<eng::Animator>(), nullptr);
  EXPECT_EQ(variant.get<IKScript>()->animator.get(), variant.get<eng::Animator>());
}

}  // namespace
