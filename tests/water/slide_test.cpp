// The tube-selection spot and the tube run down the slide.
#include "water/tower_park.h"

namespace water_test {
namespace {

using eng::nearlyEqual;

// Plays the tube ride from the selection spot down to the pool and checks the scene at each stage.
// A test calls load(), then launch() walks the character onto the spot and releases a tube free of
// charge, and seconds(), frames() or stepToEnd() carry the ride on. What happened is read from the
// game manager, the log and the store; tube() is the tube chosen last, so it is used after
// launch(). stepToEnd() recognises the end by the logged "Exit". Two parameterised suites repeat
// the launch for tube and character pairs and for the slides without slide 2's extras.
class Slide : public TowerPark {};

TEST_F(Slide, TheTubeSpotShowsThePanelAndHandsOverTheTowerSettings) {
  load({.slideNo = 3});
  standOnTubeSpot();
  EXPECT_TRUE(gm().TubeSelectionPanel->activeSelf());
  EXPECT_EQ(gm().TubeTransform.get(), engine().find("TubePlace"));
  EXPECT_EQ(gm().slidePath.get(), engine().find("SlidePath")->get<eng::Path>());
  EXPECT_EQ(gm().Slidespeed, kSlideSpeed);
  EXPECT_EQ(gm().TubeForwardForce, 200);
  EXPECT_EQ(gm().TubeDownForce, 300);
  EXPECT_EQ(gm()._SlideNo, 3);
  ASSERT_TRUE(gm().TubeCameraOnExit);
  EXPECT_EQ(gm().TubeCameraOnExit->name, "ExitCam");
  EXPECT_EQ(gm().TubeExitPoint.get(), engine().find("TubeExitPoint"));
  walkTo(kAway);
  EXPECT_FALSE(gm().TubeSelectionPanel->activeSelf());
  EXPECT_EQ(gm()._SlideNo, 3);  // the settings stay after walking away
}

TEST_F(Slide, ALaunchedTubeSeatsTheFigureAndStartsTwoSecondsLater) {
  load();
  launch(0);
  ASSERT_NE(tube(), nullptr);
  EXPECT_EQ(tube()->name, "PlainTube(Clone)");
  EXPECT_TRUE(nearlyEqual(tube()->position(), kTubePlace));
  EXPECT_FALSE(walker().activeSelf());
  EXPECT_FALSE(gm().PlayerCam->activeSelf());
  EXPECT_FALSE(gm().TubeSelectionPanel->activeSelf());
  auto* mover = tube()->get<eng::PathMover>();
  EXPECT_EQ(mover->path.get(), engine().find("SlidePath")->get<eng::Path>());
  EXPECT_FLOAT_EQ(mover->speed, static_cast<float>(kSlideSpeed));
  EXPECT_TRUE(figure()->activeSelf());
  EXPECT_EQ(figure()->parent(), tube()->find("TubeController/PlayerPos"));
  EXPECT_TRUE(figure()->get<eng::Animator>()->getBool("tubeSit"));
  EXPECT_TRUE(sound().SlidSound->playing());
  EXPECT_TRUE(sound().yahooosound->playing());

  // The two waits bracket the two-second start delay: at 1.9 s the tube must still stand at its
  // place, and at 1.9 + 0.2 = 2.1 s it must have moved along z.
  seconds(1.9f);
  EXPECT_FALSE(mover->running());
  EXPECT_TRUE(nearlyEqual(tube()->position(), kTubePlace));
  seconds(0.2f);
  EXPECT_TRUE(mover->running());
  EXPECT_GT(tube()->position().z, kTubePlace.z);
}

TEST_F(Slide, WithoutADisplayFigureTheTubeIsStillTurnedRecognisedAndStarted) {
  load();
  // The tube place sits on a turned holder: the copy is made at its world rotation, then takes
  // its local one.
  Object& holder = engine().create("Holder");
  // A quarter turn makes the place's world and local rotations differ, so the comparison after the
  // launch can tell which of the two the tube ended up with.
  holder.setRotation(eng::Quat::euler(0, 90, 0));
  Object* place = engine().find("TubePlace");
  place->setParent(&holder, false);
  // The position is set again after the parenting, so the place is back at kTubePlace whatever the
  // holder did to it.
  place->setPosition(kTubePlace);
  // With the reference emptied, figure() returns null from here on, so this test looks at the tube
  // alone.
  gm().FakeCharacter = {};
  launch(1);
  ASSERT_NE(tube(), nullptr);
  EXPECT_TRUE(eng::log::contains("Banana Tube Selected"));
  EXPECT_TRUE(nearlyEqual(tube()->localRotation, place->localRotation));
  seconds(2.1f);
  EXPECT_TRUE(tube()->get<eng::PathMover>()->running());
}

TEST_F(Slide, SteeringHeldStopsAtATenthAndStaysWhenReleased) {
  load();
  launch(0);
  eng::input().setAxis("Horizontal", 1);
  // Short enough to catch the controller between 0 and the 0.1 limit. It also shows that steering
  // works during the two-second wait, before the tube moves.
  seconds(0.05f);
  EXPECT_GT(tubeController()->localPosition->x, 0.0f);
  EXPECT_LT(tubeController()->localPosition->x, 0.1f);
  seconds(1);
  EXPECT_FLOAT_EQ(tubeController()->localPosition->x, 0.1f);
  // Releasing the axis must not bring the controller back to the middle; only steering the other
  // way moves it, here from 0.1 across to -0.1 within a second.
  eng::input().setAxis("Horizontal", 0);
  seconds(1);
  EXPECT_FLOAT_EQ(tubeController()->localPosition->x, 0.1f);
  eng::input().setAxis("Horizontal", -1);
  seconds(1);
  EXPECT_FLOAT_EQ(tubeController()->localPosition->x, -0.1f);
  EXPECT_FLOAT_EQ(tubeController()->localPosition->y, 0.0f);
  EXPECT_FLOAT_EQ(tubeController()->localPosition->z, 0.0f);
}

// One row of the scale table. The logged line also decides the expected animation: a row with a
// line expects the driving controller, a row with nullptr expects any other.
struct ScaleCase {
  int tube;
  int character;
  float scale;
  const char* logged;  // nullptr: nothing
};
// GoogleTest finds this overload by its name and uses it to show the row in test names and
// failures instead of raw bytes.
void PrintTo(const ScaleCase& c, std::ostream* os) { *os << "tube " << c.tube << ", character " << c.character; }

class SlideScale : public TowerPark, public ::testing::WithParamInterface<ScaleCase> {};

// The table pairs each tube with one character from 0 to 2 and one from 3 up, so both seats are
// tried on each tube. The scale may depend on the pair: the double tube gives 2.5 for character 0
// and 3 for character 5, while the banana gives 2 for both.
TEST_P(SlideScale, TheFigureIsScaledByTubeAndFamily) {
  const ScaleCase c = GetParam();
  load({.character = c.character});
  launch(c.tube);
  ASSERT_NE(tube(), nullptr);
  EXPECT_TRUE(nearlyEqual(figure()->localScale, Vec3{c.scale, c.scale, c.scale})) << figure()->localScale->x;
  const char* seat = c.character <= 2 ? "TubeController/KidPos" : "TubeController/PlayerPos";
  EXPECT_EQ(figure()->parent(), tube()->find(seat));
  const bool driving = figure()->get<eng::Animator>()->controller == gm().DrivingAnimController;
  if (c.logged) {
    EXPECT_TRUE(eng::log::contains(c.logged));
    EXPECT_TRUE(driving);
  } else {
    // The plain tube logs none of the three lines. The double space in the last one is part of the
    // logged text and has to stay for the match to mean anything.
    for (const char* line : {"Banana Tube Selected", "Fish Tube Selected", "TubeDoubleTube  Selected"})
      EXPECT_FALSE(eng::log::contains(line));
    EXPECT_FALSE(driving);
  }
}

// Tubes by number: 0 plain, 1 banana, 2 fish, 3 double.
INSTANTIATE_TEST_SUITE_P(
    Table, SlideScale,
    ::testing::Values(ScaleCase{3, 0, 2.5f, "TubeDoubleTube  Selected"}, ScaleCase{3, 5, 3, "TubeDoubleTube  Selected"},
                      ScaleCase{1, 0, 2, "Banana Tube Selected"}, ScaleCase{1, 6, 2, "Banana Tube Selected"},
                      ScaleCase{2, 1, 2, "Fish Tube Selected"}, ScaleCase{2, 4, 2.5f, "Fish Tube Selected"},
                      ScaleCase{0, 2, 3, nullptr}, ScaleCase{0, 3, 3, nullptr}));

TEST_F(Slide, SlideTwoRunsTheChaseCameraTheBeachBallsAndTheCube) {
  load({.slideNo = 2});
  auto* chase = engine().find("ChaseCam")->get<SmoothFollow>();
  launch(1);
  EXPECT_TRUE(chase->enabled());
  EXPECT_EQ(chase->target.get(), tube()->child(0));
  EXPECT_NE(engine().find("BeachBalls(Clone)"), nullptr);
  // One frame lets the per-frame work run before the cube and the camera height are read.
  frames(1);
  EXPECT_FALSE(gm().Slide2Cube->activeSelf());
  EXPECT_FLOAT_EQ(chase->height, 0.45f);  // nothing above the tube

  ASSERT_TRUE(stepToEnd());
  EXPECT_TRUE(eng::log::contains("Active Cube Again"));
  // 3 s of game time: 0.8 s of it at half speed (1.6 s real), the rest at full speed.
  seconds(3.5f);
  // After 3.5 s of real time, 0.8 + 1.9 = 2.7 s of game time have passed, which is short of 3. The
  // next half second brings it to 3.2 s, when the cube must be back and the balls gone.
  EXPECT_FALSE(gm().Slide2Cube->activeSelf());
  EXPECT_NE(engine().find("BeachBalls(Clone)"), nullptr);
  seconds(0.5f);
  EXPECT_TRUE(gm().Slide2Cube->activeSelf());
  EXPECT_EQ(engine().find("BeachBalls(Clone)"), nullptr);
  EXPECT_TRUE(chase->enabled());  // it stays on after the run
}

TEST_F(Slide, SlideTwoLowersTheChaseCameraUnderSomethingOverhead) {
  load({.slideNo = 2});
  Object& roof = engine().create("Roof");
  roof.setPosition(kTubePlace + Vec3{0, 0.8f, 0});
  roof.add<eng::BoxCollider>().size = {4, 0.2f, 4};
  launch(0);
  // The tube still waits at kTubePlace during its first two seconds, so the roof is above it in
  // both frames; the height is then 0.3 instead of the 0.45 of the open slide.
  frames(2);
  EXPECT_FLOAT_EQ(engine().find("ChaseCam")->get<SmoothFollow>()->height, 0.3f);
}

class OtherSlides : public TowerPark, public ::testing::WithParamInterface<int> {};

TEST_P(OtherSlides, HaveNoChaseCameraBeachBallsOrCube) {
  load({.slideNo = GetParam()});
  auto* chase = engine().find("ChaseCam")->get<SmoothFollow>();
  launch(1);
  frames(5);
  EXPECT_FALSE(chase->enabled());
  EXPECT_FALSE(chase->target);
  EXPECT_EQ(engine().find("BeachBalls(Clone)"), nullptr);
  EXPECT_TRUE(gm().Slide2Cube->activeSelf());
  ASSERT_TRUE(stepToEnd());
  EXPECT_FALSE(eng::log::contains("Active Cube Again"));
  // Checked both before and after the end, so neither the start nor the finish of these slides may
  // hide the cube.
  EXPECT_TRUE(gm().Slide2Cube->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(OneAndThree, OtherSlides, ::testing::Values(1, 3));

TEST_F(Slide, ACoinOnTheSlideIsCreditedAndStaysHiddenWhenTheTubeEndsFirst) {
  load({.cash = 7});
  Object* coin = engine().find("SlideCoin");
  launch(0);
  seconds(2.1f);
  // Steps one frame at a time and stops on the frame that logs the coin, so the effect is looked
  // at right after the pick-up. The bound of 200 frames keeps a missed coin from looping forever;
  // the count below then fails.
  for (int i = 0; i < 200 && eng::log::count("COIN") == 0; ++i) frames(1);
  EXPECT_EQ(eng::log::count("COIN"), 1u);
  EXPECT_EQ(cash(), 8);
  Object* fx = engine().find("SlideCoinFx(Clone)");
  ASSERT_NE(fx, nullptr);
  EXPECT_TRUE(nearlyEqual(fx->position(), kSlideCoin));
  EXPECT_FALSE(coin->get<eng::MeshRenderer>()->enabled());
  // The run ends about a second later and takes the coin's respawn with it.
  ASSERT_TRUE(stepToEnd());
  // Far longer than the two seconds after which a coin taken on foot returns. The effect's copy is
  // left behind as well, since its removal goes with the respawn.
  seconds(5);
  EXPECT_FALSE(coin->get<eng::MeshRenderer>()->enabled());
  EXPECT_FALSE(coin->get<eng::BoxCollider>()->enabled());
  EXPECT_NE(engine().find("SlideCoinFx(Clone)"), nullptr);
}

TEST_F(Slide, TheSlideEndFlingsTheFigureInSlowMotionAndTheWalkerSwimsAfterOnePointSixSeconds) {
  load({.slideNo = 1, .character = 0});
  launch(0);
  Object* fig = figure();
  ASSERT_TRUE(stepToEnd());
  EXPECT_FLOAT_EQ(eng::timeScale(), 0.5f);
  EXPECT_EQ(fig->parent(), nullptr);
  EXPECT_TRUE(fig->get<eng::Animator>()->getBool("swim"));
  // load() switched all rigs on, so this shows which one the slide's end turns off for character
  // 0: the kid rig, while IKScript keeps running.
  EXPECT_FALSE(fig->get<IKScriptKid>()->enabled());
  EXPECT_TRUE(fig->get<IKScript>()->enabled());
  EXPECT_TRUE(engine().find("ExitCam") != nullptr);
  EXPECT_EQ(tube(), nullptr);
  const Vec3 flungFrom = fig->position();
  frames(10);
  EXPECT_GT(fig->position().y, flungFrom.y);  // pushed up and forward
  EXPECT_GT(fig->position().z, flungFrom.z);
  // Both pushes act as mass-scaled forces over a single physics step, not as impulses: the
  // forward one (200 along the exit point's z) leaves 200 × step of speed, which nothing slows.
  auto* body = fig->get<eng::Body>();
  ASSERT_NE(body, nullptr);
  // An impulse of the same size would leave 200 / mass, without the step factor, far outside this
  // tolerance.
  EXPECT_NEAR(body->velocity.z, 200 * engine().clock.physicsStep / body->mass, 1e-3f);
  EXPECT_NEAR(body->velocity.x, 0.0f, 1e-4f);
}

class SlideEndTiming : public TowerPark {};

TEST_F(SlideEndTiming, TheWaitAfterTheEndLastsOnePointSixSecondsOfRealTime) {
  load({.slideNo = 3});
  launch(2);
  ASSERT_TRUE(stepToEnd());
  EXPECT_FLOAT_EQ(eng::timeScale(), 0.5f);
  // At half speed 1.55 s of real time is only 0.775 s of game time. The checks at 1.55 s and 1.65
  // s enclose the 1.6 s wait, so a wait counted in game time would miss them.
  seconds(1.55f);
  EXPECT_FALSE(walker().activeSelf());
  EXPECT_FLOAT_EQ(eng::timeScale(), 0.5f);
  seconds(0.1f);
  EXPECT_TRUE(walker().activeSelf());
  EXPECT_FLOAT_EQ(eng::timeScale(), 1.0f);
  EXPECT_TRUE(walker().get<eng::CharacterController>()->swimming());
  EXPECT_FALSE(engine().find("ExitCam"));
}

TEST_F(SlideEndTiming, ASecondSlideEndInTheSameRunDoesNothing) {
  load({.slideNo = 2});
  launch(0);
  // Past the two-second wait but before the slide's end, so the tube still exists and the end has
  // not been logged.
  seconds(2.5f);
  // Two contacts before the tube is gone at the end of the frame, as from two touching zones.
  auto* slide = tube()->get<SlideScript>();
  Object* end = engine().find("SlideEnd");
  slide->zoneEntered(*end);
  slide->zoneEntered(*end);
  EXPECT_EQ(eng::log::count("Exit"), 1u);
  EXPECT_EQ(eng::log::count("Active Cube Again"), 1u);
  size_t bodies = 0;
  // Counts all bodies on the figure, because get() would return one and hide a second. Each match
  // adds 1, and a repeated end would add another body.
  for (auto& c : figure()->components()) bodies += dynamic_cast<eng::Body*>(c.get()) != nullptr;
  EXPECT_EQ(bodies, 1u);
  seconds(2);
  // A second end would also start a second wait, which would show here as another water entry.
  EXPECT_EQ(walker().get<eng::CharacterController>()->waterEntries, 1);
}

}  // namespace
}  // namespace water_test
