// Faults a player met riding the real park: what one ride leaves behind for the next, where
// the viewpoints stand, how far the limbs reach, and where the stage figures look.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/animation.h"
#include "engine/character.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "support/fixtures.h"
#include "support/park.h"

namespace {

using eng::Object;
using eng::Vec3;
using testing_support::press;

class RidingFaults : public testing_support::RealParkTest {
 protected:
  void SetUp() override {
    RealParkTest::SetUp();
    eng::store().setInt("Cash", 5000);
  }
  ~RidingFaults() override { eng::input().clear(); }

  Object& walker() { return *gm->SelectedCharacter; }
  Object& figure() { return *gm->FakeCharacter; }
  eng::Animator& figureAnimator() { return *figure().getInChildren<eng::Animator>(true); }
  Object& named(const std::string& name) {
    Object* o = engine().find(name);
    if (!o) throw std::runtime_error("no active object " + name);
    return *o;
  }
  // Puts the walking character's collider on the zone's, as the program's walk does.
  void walkOnto(const std::string& zone) {
    Object& z = named(zone);
    Object& w = walker();
    auto at = [](const Object& o) {
      const auto* c = o.get<eng::Collider>();
      return c ? o.toWorld(c->center) : o.position();
    };
    w.setPosition(at(z) - (at(w) - w.position()));
    frames(3);
  }
  // Up slide 1's lift, down the slide in the free tube and into the pool, swimming.
  void slideIntoThePool() {
    walkOnto("Lift1");
    ASSERT_TRUE(press("BuyTicketButton"));
    seconds(6);
    walkOnto("TubeSpot1");
    ASSERT_TRUE(press("TubeButton0"));
    for (int i = 0; i < 30 * 60 && !eng::log::contains("Exit"); ++i) frames(1);
    ASSERT_TRUE(eng::log::contains("Exit"));
    seconds(2);
    ASSERT_TRUE(walker().activeSelf());
  }
};

// The slide end sets the figure's "swim"; the figure is switched off when the walker takes
// over, and what its parameters held goes with it, so the next ride sits upright.
TEST_F(RidingFaults, AfterASlideRunTheFigureSitsOnTheNextRideInsteadOfSwimming) {
  slideIntoThePool();
  walker().get<eng::CharacterController>()->leaveWater();
  walkOnto("Swing1Zone");
  ASSERT_TRUE(press("BuyTicketButton"));
  seconds(1);
  eng::Animator& anim = figureAnimator();
  EXPECT_FALSE(anim.getBool("swim"));
  EXPECT_GT(anim.bonePosition(eng::Bone::Head).y - anim.bonePosition(eng::Bone::Hips).y, 0.3f)
      << "the head stands above the hips";
}

TEST_F(RidingFaults, ANewControllerStartsWithNoneOfTheOldParameters) {
  eng::Animator& anim = figureAnimator();
  anim.setBool("swim", true);
  anim.setController(gm->DrivingAnimController);
  EXPECT_FALSE(anim.hasParam("swim")) << "a new controller";
  anim.setBool("tubeSit", true);
  anim.setController(gm->DrivingAnimController);
  EXPECT_TRUE(anim.getBool("tubeSit")) << "the same controller again keeps them";
  figure().setActive(false);
  figure().setActive(true);
  EXPECT_FALSE(anim.hasParam("tubeSit")) << "switched off and on";
}

}  // namespace
