// The head-look: a walker's head turns to where the player looks, and the figures turning on
// the selection stage turn their heads to the player's side.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/scenes.h"
#include "engine/animation.h"
#include "engine/input.h"
#include "engine/render.h"
#include "support/fixtures.h"
#include "support/park.h"

namespace {

using eng::Bone;
using eng::Object;
using eng::Vec3;

float degreesBetween(Vec3 a, Vec3 b) {
  a.y = b.y = 0;  // across the ground: the turn of the head, not its nod
  return std::acos(std::clamp(eng::dot(a.normalized(), b.normalized()), -1.0f, 1.0f)) * 180 / 3.14159265f;
}

class WalkerHeadLook : public testing_support::RealParkTest {
 protected:
  ~WalkerHeadLook() override { eng::input().clear(); }
};

TEST_F(WalkerHeadLook, TheHeadTurnsTowardsWhereTheViewLooks) {
  Object& walker = *gm->SelectedCharacter;
  walker.setPosition({60, 0, 4});
  seconds(2);
  const eng::Animator& anim = *walker.getInChildren<eng::Animator>();
  auto headTurn = [&] {
    return degreesBetween(anim.boneRotation(Bone::Head).forward(), anim.boneRotation(Bone::Chest).forward());
  };
  EXPECT_LT(headTurn(), 5) << "the view looks the way the walker faces";
  eng::input().setVirtualAxis("Mouse X", 0.5f);
  frames(10);
  eng::input().setVirtualAxis("Mouse X", 0);
  const Vec3 view = eng::screenCamera(engine())->object().forward();
  ASSERT_GT(degreesBetween(view, walker.forward()), 45) << "the view was turned round the walker";
  EXPECT_GT(headTurn(), 15) << "the head turned with it";
  EXPECT_LT(degreesBetween(anim.boneRotation(Bone::Head).forward(), view),
            degreesBetween(anim.boneRotation(Bone::Chest).forward(), view));
}

using StageHeadLook = testing_support::EngineTest;

TEST_F(StageHeadLook, AFigureTurningOnTheStageTurnsItsHeadToThePlayersSide) {
  content::registerGameScenes(engine());
  engine().loadSceneNow("CharcterSelection");
  frames(2);
  const eng::Animator* anim = nullptr;
  for (const auto& o : engine().objects())
    if (o->activeInHierarchy() && o->parent() && o->parent()->name.starts_with("Kid_"))
      if (const auto* a = o->get<eng::Animator>()) anim = a;
  ASSERT_NE(anim, nullptr);
  const Object& camera = eng::screenCamera(engine())->object();
  // A quarter of the stage's turn: the figure stands side on to the player.
  seconds(3);
  const Vec3 toPlayer = camera.position() - anim->bonePosition(Bone::Head);
  const float body = degreesBetween(anim->boneRotation(Bone::Chest).forward(), toPlayer);
  const float head = degreesBetween(anim->boneRotation(Bone::Head).forward(), toPlayer);
  ASSERT_GT(body, 45) << "side on";
  EXPECT_LT(head, body - 15) << "the head turned towards the player";
}

}  // namespace
