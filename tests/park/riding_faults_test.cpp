// Faults a player met riding the real park: what one ride leaves behind for the next, where
// the viewpoints stand, how far the limbs reach, and where the stage figures look.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/animation.h"
#include "engine/character.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/store.h"
#include "park/GameManagerScript.h"
#include "content/scenes.h"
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
  void walkOnto(const std::string& zone) {
    testing_support::putOnZone(walker(), named(zone));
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

// Each viewpoint of the view button stands in the open, above the ground, and has what it
// shows in front of it; the one that follows the seated figure is offered while it is shown.
TEST_F(RidingFaults, EveryViewpointOfTheViewButtonStandsInTheOpenAndShowsItsSubject) {
  auto seen = [this] { return eng::screenCamera(engine()); };
  // And the subject, where it has one, in view within 40 m.
  auto checkView = [&](const char* why, const Object* subject) {
    const eng::Camera* c = seen();
    ASSERT_NE(c, nullptr);
    const Object& v = c->object();
    SCOPED_TRACE(std::string(why) + ": " + v.name);
    const Vec3 at = v.position();
    EXPECT_GT(at.y, 0.5f) << "above the ground";
    const eng::Capsule eye{0.2f, 0.4f, nullptr};
    EXPECT_EQ(eng::pushOutOfSolids(eye, at - Vec3{0, 0.2f, 0}), Vec3{}) << "in the open, not inside a solid";
    if (!subject) return;
    const Vec3 to = subject->position() - at;
    EXPECT_LT(to.length(), 40) << subject->name << " is near";
    EXPECT_GT(eng::dot(to.normalized(), v.forward()), std::cos(35.0f * 3.14159265f / 180))
        << subject->name << " is in view";
  };
  Object* breakdancer = &named("Breakdancer");
  Object* gondola = named("Topspin").find("rotationsarm_achse/gondel");
  ASSERT_NE(gondola, nullptr);
  const struct {
    const char* view;
    const Object* subject;
  } walkingRound[] = {
      {"FairOrbitCam", breakdancer}, {"TopspinWatchCam", gondola}, {"FreeLookCam", nullptr}, {"PlayerView", &walker()}};
  for (const auto& r : walkingRound) {
    ASSERT_TRUE(press("ViewButton"));
    seconds(1);
    ASSERT_EQ(seen()->object().name, r.view) << "the figure's viewpoint waits for the figure";
    checkView("walking", r.subject);
  }
  walkOnto("ElephantZone");
  ASSERT_TRUE(press("BuyTicketButton"));
  frames(1);
  const struct {
    const char* view;
    const Object* subject;
  } ridingRound[] = {{"FairOrbitCam", breakdancer}, {"TopspinWatchCam", gondola}, {"FigureCam", &figure()}};
  for (const auto& r : ridingRound) {
    ASSERT_TRUE(press("ViewButton"));
    seconds(1);
    ASSERT_EQ(seen()->object().name, r.view);
    checkView("riding", r.subject);
  }
  EXPECT_LT(eng::distance(seen()->object().position(), figure().position()), 6) << "close behind the rider";
  ASSERT_TRUE(press("ExitButton"));
  frames(2);
  EXPECT_EQ(seen()->object().name, "PlayerView") << "the figure's viewpoint ends with the ride";
}

// The real park entered as the character of the test's parameter.
class ParkAsCharacter : public testing_support::EngineTest, public testing::WithParamInterface<int> {
 protected:
  ParkAsCharacter() {
    content::registerGameScenes(engine());
    eng::store().setInt("SelectedCharacter", GetParam());
    eng::store().setInt("ModeNo", 13);
    eng::store().setInt("Cash", 100);
    engine().loadSceneNow("Level1");
    frames(2);
  }
  ~ParkAsCharacter() override { eng::input().clear(); }
  GameManagerScript& gm() { return *GameManagerScript::instance; }
  void walkOnto(const char* zone) {
    testing_support::putOnZone(*gm().SelectedCharacter, *engine().find(zone));
    frames(3);
  }
  // Each of the seated figure's hands and feet on its point below `holder`, named in the order
  // left hand, right hand, left foot, right foot.
  void expectLimbsOn(const Object& holder, const char* const (&points)[4]) {
    const eng::Animator& anim = *gm().FakeCharacter->getInChildren<eng::Animator>(true);
    const eng::Limb limbs[] = {eng::Limb::LeftHand, eng::Limb::RightHand, eng::Limb::LeftFoot, eng::Limb::RightFoot};
    for (int i = 0; i < 4; ++i) {
      const float gap =
          eng::distance(anim.bonePosition(eng::limbBones(limbs[i]).end), holder.find(points[i])->position());
      EXPECT_LT(gap, 0.02f) << points[i] << " of character " << GetParam();
    }
  }
};

// The fish tube's handles and footrests lie within reach of every family's figure as the tube
// scales it: the rig pins each hand and foot onto its point.
using FishTubeReach = ParkAsCharacter;

TEST_P(FishTubeReach, HandsHoldTheHandlesAndFeetRestOnTheFootrests) {
  gm().SelectedCharacter->setPosition(engine().find("Lift1")->find("ExitPoint")->position() + Vec3{0, 12, 0});
  walkOnto("TubeSpot1");
  ASSERT_TRUE(press("TubeButton2"));
  ASSERT_EQ(gm().SelectedTube->name, "fishnew(Clone)");
  frames(30);  // seated, before the slide starts
  expectLimbsOn(*gm().SelectedTube->find("TubeController/FishHandles"),
                {"LeftHandle", "RightHandle", "LeftFootrest", "RightFootrest"});
}

INSTANTIATE_TEST_SUITE_P(EveryCharacter, FishTubeReach, testing::Range(0, 7));

// After a ride in the red car, the free car's driver holds the free car's own wheel and rests
// on its own floor: no limb reaches for the red car left standing elsewhere.
using FreeCarDriver = ParkAsCharacter;

TEST_P(FreeCarDriver, HoldsTheFreeCarsOwnPointsAfterARideInTheRedCar) {
  walkOnto("CarZone");
  ASSERT_TRUE(press("BuyTicketButton"));
  eng::input().setAxis("Vertical", 1);
  seconds(3);
  eng::input().setAxis("Vertical", 0);
  ASSERT_TRUE(press("ExitButton"));
  frames(2);
  walkOnto("FreeCar");
  ASSERT_TRUE(press("CarEnterButton"));
  frames(10);
  Object& car = *engine().find("FreeCar");
  ASSERT_GT(eng::distance(car.position(), engine().find("Car")->position()), 10) << "the red car stands apart";
  const char* sets[] = {"IKPointsKid",          "IkPointsToonKid", "IkPointsToonKid", "IKPointsYoungBoyGirl",
                        "IKPointsYoungBoyGirl", "IKPoints",        "IKPoints"};
  expectLimbsOn(*car.find(sets[GetParam()]), {"LeftHand", "RightHand", "LeftFoot", "RightFoot"});
  ASSERT_TRUE(press("CarEnterButton"));
  frames(2);
  EXPECT_FALSE(gm().FakeCharacter->activeInHierarchy());
}

INSTANTIATE_TEST_SUITE_P(EveryFamily, FreeCarDriver, testing::Values(0, 1, 3, 5));

}  // namespace
