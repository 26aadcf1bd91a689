// The walking character's zones: coins on foot, the pool edges and the lift zones.
#include "water/tower_park.h"

namespace water_test {
namespace {

// Each test starts from a newly loaded park holding 5 cash, with the walking character far from
// every zone. walkTo moves the character and runs three frames, so the zones have reacted by the
// time the checks run. Results are read from the log, the stored cash and the state of components.
// Log counts build up within a test, so a repeated visit that does nothing leaves its count
// unchanged.
class Triggers : public TowerPark {
 protected:
  Object& footCoin() { return *foot_; }
  // Needs both parts on: the mesh to be seen and the collider to be collected again.
  bool coinShown(Object& c) { return c.get<eng::MeshRenderer>()->enabled() && c.get<eng::BoxCollider>()->enabled(); }
  eng::CharacterController& swim() { return *walker().get<eng::CharacterController>(); }
  eng::SoundSource& source(SoundManager::Source SoundManager::*f) { return *(sound().*f); }
  Object* foot_ = nullptr;
  void SetUp() override {
    load({.cash = 5});
    foot_ = engine().find("FootCoin");
  }
};

TEST_F(Triggers, ACoinOnFootIsCreditedOnceAndBackAfterTwoSecondsNotEarlier) {
  walkTo(kFootCoin);
  EXPECT_EQ(cash(), 6);
  EXPECT_EQ(eng::log::count("COIN"), 1u);
  EXPECT_EQ(CoinManagerScript::instance->audioSource->oneShots.size(), 1u);
  EXPECT_FALSE(coinShown(footCoin()));
  Object* fx = engine().find("FootCoinFx(Clone)");
  ASSERT_NE(fx, nullptr);
  EXPECT_TRUE(eng::nearlyEqual(fx->position(), kFootCoin + Vec3{0, 1, 0}));

  // Frames spent walking also count toward the two seconds, so 1.8 s more falls just short and the
  // next 0.2 s completes it.
  walkTo(kAway);
  seconds(1.8f);
  EXPECT_FALSE(coinShown(footCoin()));
  EXPECT_NE(engine().find("FootCoinFx(Clone)"), nullptr);
  seconds(0.2f);
  EXPECT_TRUE(coinShown(footCoin()));
  EXPECT_EQ(engine().find("FootCoinFx(Clone)"), nullptr);
  EXPECT_EQ(cash(), 6);
}

TEST_F(Triggers, WhilePausedACollectedCoinStaysHidden) {
  walkTo(kFootCoin);
  walkTo(kAway);
  eng::setTimeScale(0);
  // Five seconds of frames at time scale 0 add nothing to the coin's wait.
  seconds(5);
  EXPECT_FALSE(coinShown(footCoin()));
  eng::setTimeScale(1);
  seconds(2);
  EXPECT_TRUE(coinShown(footCoin()));
}

TEST_F(Triggers, ACoinCollectedJustBeforeBoardingStaysHidden) {
  walkTo(kFootCoin);
  walker().setActive(false);  // boarding hides the walking character
  // Longer than the two-second wait, yet neither the coin nor its effect changes while the walking
  // character is inactive.
  seconds(3);
  EXPECT_FALSE(coinShown(footCoin()));
  EXPECT_NE(engine().find("FootCoinFx(Clone)"), nullptr);
}

TEST_F(Triggers, ThePoolEntryActsOnlyWhileOutOfTheWater) {
  walkTo(kPoolEntry);
  EXPECT_TRUE(swim().swimming());
  EXPECT_EQ(eng::log::count("InWater"), 1u);
  // Leaves the zone and comes back, so a second entry happens while already swimming.
  walkTo(kPoolEntry + Vec3{0, 0, 3});
  walkTo(kPoolEntry);
  EXPECT_EQ(eng::log::count("InWater"), 1u);
  EXPECT_EQ(swim().waterEntries, 1);

  walkTo(kPoolExit);
  EXPECT_FALSE(swim().swimming());
  EXPECT_EQ(eng::log::count("Exit Water"), 1u);
  walkTo(kPoolEntry);
  EXPECT_EQ(eng::log::count("InWater"), 2u);
  EXPECT_TRUE(swim().swimming());
}

TEST_F(Triggers, TheExitWaterZoneStopsAllSoundsEvenWhileWalking) {
  // Only two sources are started; the loop below expects a stop on the silent ones too.
  sound().PlaySfx(sound().LiftSound);
  sound().PlaySfx(sound().AudienceSound);
  walkTo(kPoolExit);
  EXPECT_TRUE(eng::log::contains("Exit Water"));
  EXPECT_EQ(swim().waterExits, 1);
  EXPECT_FALSE(swim().swimming());
  for (auto f : {&SoundManager::ElephantSound, &SoundManager::HorseSound, &SoundManager::SlidSound,
                 &SoundManager::SlideEndSound, &SoundManager::SwimmingSound, &SoundManager::AudienceSound,
                 &SoundManager::yahooosound, &SoundManager::LiftSound}) {
    EXPECT_GE(source(f).stops, 1);
    EXPECT_FALSE(source(f).playing());
  }
}

TEST_F(Triggers, TheLiftZonesActOnTheLiftOfTheirParent) {
  walkTo({0, 0, -4});
  EXPECT_TRUE(doorBool("FrontDoor", "Opendoor"));
  liftScript().LiftUPFunction();
  // The lift time defaults to 2 s, so after 2.2 s the cabin and its exit zone are up.
  seconds(2.2f);
  walkTo({4, 10, 0});  // the exit zone, up with the cabin
  EXPECT_EQ(eng::log::count("HERE"), 1u);
}

TEST_F(Triggers, ALiftZoneWithoutALiftIsAnErrorAndNothingElse) {
  Object& stray = engine().create("StrayZone");
  // The tag makes it an exit zone, but it has no parent to supply a lift.
  stray.tag = "exitUser";
  stray.setPosition({-12, 0, 0});
  auto& c = stray.add<eng::BoxCollider>();
  c.isZone = true;
  walkTo({-12, 0, 0});
  EXPECT_FALSE(eng::log::contains("HERE"));
  bool reported = false;
  for (const auto& l : eng::log::lines())
    reported |= l.level == eng::LogLevel::Error && l.text.find("StrayZone") != std::string::npos;
  EXPECT_TRUE(reported);
}

}  // namespace
}  // namespace water_test
