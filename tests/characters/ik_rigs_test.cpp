// The IK rigs: what each pins in the IK pass, and the fish tube's arming of the right rig.
#include <gtest/gtest.h>

#include "characters/AudienceIKScript.h"
#include "characters/IKPointForFish.h"
#include "characters/IKScriptSelection.h"
#include "characters/ik_pose.h"
#include "engine/log.h"
#include "support/park.h"
#include "support/fixtures.h"

namespace {

using eng::Limb;

class IkRigs : public testing_support::EngineTest {
 protected:
  eng::Object& point(const std::string& n, eng::Vec3 p, eng::Vec3 euler = {}) {
    eng::Object& o = engine().create(n);
    o.setPosition(p);
    o.setEulerAngles(euler);
    return o;
  }
  // A figure with an animator and an enabled rig of class R.
  template <class R>
  std::pair<eng::Animator*, R*> figure(const std::string& n) {
    eng::Object& f = engine().create(n);
    auto& anim = f.add<eng::Animator>();
    auto& rig = f.add<R>();
    rig.animator = anim;
    return {&anim, &rig};
  }
  // Pinned means full weight for both position and rotation, and a goal that matches the point's
  // pose in the world.
  static void expectPinned(const eng::Animator& a, Limb l, const eng::Object& p) {
    const eng::IkGoal& g = a.ik(l);
    EXPECT_EQ(g.positionWeight, 1);
    EXPECT_EQ(g.rotationWeight, 1);
    EXPECT_TRUE(eng::nearlyEqual(g.position, p.position()));
    EXPECT_TRUE(eng::nearlyEqual(g.rotation, p.rotation()));
  }
  // Weights of 0 alone would not do, since a rig can also write a 0. The flag tells that no goal
  // was set in this frame.
  static void expectAnimation(const eng::Animator& a, Limb l) {
    EXPECT_FALSE(a.ik(l).setThisFrame);
    EXPECT_EQ(a.ik(l).positionWeight, 0);
    EXPECT_EQ(a.ik(l).rotationWeight, 0);
  }
};

// The points are static members of the rig class, so setting them once serves both figures. The
// turned points L and RF make sure that rotations are taken over as well as positions.
TEST_F(IkRigs, AFamilyRigPinsAllFourLimbsToTheClassWidePoints) {
  auto [anim, rig] = figure<IKScriptYoungB_G>("Young");
  auto [anim2, rig2] = figure<IKScriptYoungB_G>("YoungToo");
  eng::Object& l = point("L", {-1, 1, 0}, {0, 90, 0});
  eng::Object& r = point("R", {1, 1, 0});
  eng::Object& lf = point("LF", {-1, 0, 0});
  eng::Object& rf = point("RF", {1, 0, 0}, {10, 0, 0});
  IKScriptYoungB_G::leftPoint = l;
  IKScriptYoungB_G::rightPoint = r;
  IKScriptYoungB_G::LeftFootPoint = lf;
  IKScriptYoungB_G::RightFootPoint = rf;
  frames(1);
  for (eng::Animator* a : {anim, anim2}) {
    expectPinned(*a, Limb::LeftHand, l);
    expectPinned(*a, Limb::RightHand, r);
    expectPinned(*a, Limb::LeftFoot, lf);
    expectPinned(*a, Limb::RightFoot, rf);
  }
  // Another family's points do not move this one.
  IKScriptKid::leftPoint = r;
  // The goal has to move along with the point, which shows that the pose is read in each pass and
  // not when the point is assigned.
  l.setPosition({-2, 1, 0});
  frames(1);
  expectPinned(*anim, Limb::LeftHand, l);
}

TEST_F(IkRigs, ARigEnabledBeforeAnyPointsLeavesEveryGoalToTheAnimation) {
  auto [anim, rig] = figure<IKScript>("Older");
  frames(2);
  for (Limb l : {Limb::LeftHand, Limb::RightHand, Limb::LeftFoot, Limb::RightFoot}) expectAnimation(*anim, l);
  // Having no points yet is an ordinary state for a rig and must not be logged.
  EXPECT_TRUE(eng::log::gameTexts().empty());
}

TEST_F(IkRigs, ADestroyedPointObjectCountsAsUnset) {
  auto [anim, rig] = figure<IKScriptToonKid>("Toon");
  eng::Object& seat = engine().create("Bumper");
  // The point hangs below the seat, so destroying the seat takes the point with it. RF stands on
  // its own and shows that losing one point leaves the other limbs pinned.
  eng::Object& l = engine().create("L", &seat);
  eng::Object& rf = point("RF", {1, 0, 0});
  IKScriptToonKid::leftPoint = l;
  IKScriptToonKid::RightFootPoint = rf;
  frames(1);
  expectPinned(*anim, Limb::LeftHand, l);
  engine().destroy(seat);
  frames(2);
  expectAnimation(*anim, Limb::LeftHand);
  expectPinned(*anim, Limb::RightFoot, rf);
  EXPECT_FALSE(IKScriptToonKid::leftPoint);
}

TEST_F(IkRigs, ReleasedHandsFollowTheClipWhileTheFeetAreNotTouched) {
  auto [anim, rig] = figure<AudienceIKScript>("Fan");
  // This rig keeps its points in the instance, unlike the family rigs with their static ones.
  rig->leftPoint = point("L", {-1, 1, 0});
  rig->rightPoint = point("R", {1, 1, 0});
  rig->LeftFootPoint = point("LF", {-1, 0, 0});
  rig->ikActive = false;
  // Raised beforehand, so that the 0 found after the frame must have been written by the rig.
  anim->setLookAtWeight(1);
  frames(1);
  EXPECT_EQ(anim->ik(Limb::LeftHand).positionWeight, 0);
  EXPECT_EQ(anim->ik(Limb::RightHand).rotationWeight, 0);
  // The released hands are written with a weight of 0, while the feet are not written at all.
  // Without this flag the two would look alike.
  EXPECT_TRUE(anim->ik(Limb::RightHand).setThisFrame);
  EXPECT_EQ(anim->lookAtWeight, 0);
  EXPECT_FALSE(anim->ik(Limb::LeftFoot).setThisFrame) << "feet keep what the animation system holds";
  EXPECT_FALSE(anim->ik(Limb::RightFoot).setThisFrame);
}

TEST_F(IkRigs, ADisabledRigOrOneWithoutAnAnimatorDoesNothing) {
  auto [anim, rig] = figure<IKScript>("Older");
  // A point is set, so the untouched hand below is due to the disabled rig or the missing animator
  // and not to a missing point.
  IKScript::leftPoint = point("L", {0, 1, 0});
  rig->setEnabled(false);
  frames(1);
  expectAnimation(*anim, Limb::LeftHand);
  rig->setEnabled(true);
  rig->animator = nullptr;
  frames(1);
  expectAnimation(*anim, Limb::LeftHand);
}

TEST_F(IkRigs, TheSelectionRigHoldsTheHeadAtItsAngle) {
  auto [anim, rig] = figure<IKScriptSelection>("OnStage");
  rig->rot = eng::Quat::euler(0, -20, 0);
  rig->rightPoint = point("R", {1, 1, 0});
  frames(1);
  ASSERT_NE(anim->boneLocalRotation(ik::kHeadBone), nullptr);
  EXPECT_TRUE(eng::nearlyEqual(*anim->boneLocalRotation(ik::kHeadBone), rig->rot));
  expectPinned(*anim, Limb::RightHand, *rig->rightPoint);
  // Releasing removes the head's rotation altogether; the bone then has no held value, rather than
  // a neutral one.
  rig->ikActive = false;
  frames(1);
  EXPECT_EQ(anim->boneLocalRotation(ik::kHeadBone), nullptr) << "released, the head is not held either";
}

TEST_F(IkRigs, TheFishTubeArmsOnlyTheRigOfTheChosenFamily) {
  struct Case {
    // The flags name the rig that must be enabled for the index. Index 9 belongs to no family, so
    // all four rigs must stay off.
    int index;
    bool kid, toon, young, older;
  };
  for (Case c :
       {Case{0, true, false, false, false}, Case{2, false, true, false, false}, Case{4, false, false, true, false},
        Case{5, false, false, false, true}, Case{6, false, false, false, true}, Case{9, false, false, false, false}}) {
    SCOPED_TRACE("character " + std::to_string(c.index));
    // Each case gets a new engine and an empty store, so that a rig armed for one character cannot
    // pass for another's. The old engine goes before the store is replaced, and the new one is
    // made after it.
    engine_.reset();
    eng::installStore(eng::Store::inMemory());
    engine_ = std::make_unique<eng::Engine>();
    testing_support::MiniPark p(engine(), c.index);
    p.gm->selectedCharacterNum = c.index;
    p.figure->setActive(true);
    // Set so that the activation of the tube has something to clear.
    p.figureAnim->setBool("tubeSit", true);
    // Made inactive so that the four points are in place when the component first wakes.
    eng::Object& tube = p.inactive("FishTube");
    auto& fish = tube.add<IKPointForFish>();
    fish.leftHand = engine().create("FinL", &tube);
    fish.rightHand = engine().create("FinR", &tube);
    fish.LeftFoot = engine().create("TailL", &tube);
    fish.RightFoot = engine().create("TailR", &tube);
    // The arming happens in this call; no frame runs before the checks.
    tube.setActive(true);
    EXPECT_FALSE(p.figureAnim->getBool("tubeSit"));
    EXPECT_EQ(p.figure->get<IKScriptKid>()->enabled(), c.kid);
    EXPECT_EQ(p.figure->get<IKScriptToonKid>()->enabled(), c.toon);
    EXPECT_EQ(p.figure->get<IKScriptYoungB_G>()->enabled(), c.young);
    EXPECT_EQ(p.figure->get<IKScript>()->enabled(), c.older);
    if (c.kid) {
      EXPECT_EQ(IKScriptKid::leftPoint.get(), fish.leftHand.get());
      EXPECT_EQ(IKScriptKid::RightFootPoint.get(), fish.RightFoot.get());
      // The points go to the chosen family's class only. The cases that arm IKScript come later in
      // the list.
      EXPECT_FALSE(IKScript::leftPoint);
    }
    if (c.older) {
      EXPECT_EQ(IKScript::rightPoint.get(), fish.rightHand.get());
      EXPECT_EQ(IKScript::LeftFootPoint.get(), fish.LeftFoot.get());
    }
  }
}

}  // namespace
