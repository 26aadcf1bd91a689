/*
 * Runs moves and turns of objects over simulated frames and checks where they end, when, and what
 * they call at the end. A tween adds its amount to the object's local position or rotation and
 * then, unless it loops, calls the operation it was given by name on the object's behaviours.
 * Those behaviours register their operations in their constructors and count the calls, which is
 * how the tests see a completion. Unless a test changes the clock, 60 frames make one second, and
 * the frame counts below depend on that. Refused or faulty requests are read from the log.
 */
#include "engine/tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/behaviour.h"
#include "support/fixtures.h"

namespace tween_test {

using eng::Ease;
using eng::Loop;
using eng::Object;
using eng::Quat;
using eng::TweenSettings;
using eng::Vec3;

// A cabin that goes up on request and, on arrival, straight back down, as a slide lift does.
class Cabin : public eng::Behaviour {
 public:
  // Distance along the object's own z axis and seconds for one way. A test that calls goUp sets
  // these first.
  float up = 0;
  float time = 1;
  Ease easing = Ease::EaseInOutSine;
  int arrivals = 0, returns = 0;
  Cabin() {
    // A tween finds the operation by this text, so it has to match the name given in the tween's
    // settings.
    op("Arrived", &Cabin::Arrived);
    op("Returned", &Cabin::Returned);
  }
  void goUp() { eng::tweenMoveBy(object(), {0, 0, up}, TweenSettings{time, 0, easing, Loop::None, "Arrived"}); }
  void Arrived() {
    ++arrivals;
    // Starts a new tween from inside the completion of the last one. It ends under another name,
    // so the cabin goes down once and does not bounce for ever.
    eng::tweenMoveBy(object(), {0, 0, -up}, TweenSettings{time, 0, easing, Loop::None, "Returned"});
  }
  void Returned() { ++returns; }
};

// A second behaviour on the same object with the same operation: completions reach every one.
class Bell : public eng::Behaviour {
 public:
  int rung = 0;
  Bell() { op("Arrived", &Bell::Arrived); }
  void Arrived() { ++rung; }
};

class TweenTest : public testing_support::EngineTest {
 protected:
  float xTurn(const Object& o) {
    // Angle about the local x axis, signed, for rotations that only turn about x.
    const Quat& q = o.localRotation;
    // A turn by an angle is stored as the sine and cosine of half of it, hence the doubling. For
    // 90 degrees x and w are equal, atan2 gives 45, and the result is 90.
    return 2 * std::atan2(q.x, q.w) * eng::kRadToDeg;
  }
  // Counts error lines holding the text, so a line with the text twice counts once.
  size_t errorsContaining(const std::string& part) {
    size_t n = 0;
    for (const auto& line : eng::log::lines())
      if (line.level == eng::LogLevel::Error && line.text.find(part) != std::string::npos) ++n;
    return n;
  }
};

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
  // Runs from 0 up to Spring, so it covers the whole list just as long as Spring is its last
  // entry.
  for (int i = 0; i <= static_cast<int>(Ease::Spring); ++i) {
    auto e = static_cast<Ease>(i);
    // Compared exactly, because a move lands exactly on its target only if its curve ends at
    // exactly 1. Times outside the range are held at the ends.
    EXPECT_EQ(eng::ease(e, 0), 0.0f) << "curve " << i;
    EXPECT_EQ(eng::ease(e, 1), 1.0f) << "curve " << i;
    EXPECT_EQ(eng::ease(e, -0.5f), 0.0f) << "curve " << i << " before its start";
    EXPECT_EQ(eng::ease(e, 1.5f), 1.0f) << "curve " << i << " past its end";
  }
}

TEST(Ease, CurvesHaveTheirStandardShapes) {
  struct Case {
    Ease e;
    float t, value;
  };
  // Values worked out from the usual formulas. EaseInOutCubic at 0.75 is 1 - 4 * 0.25^3 = 0.9375,
  // and EaseInCirc at 0.6 is 1 - sqrt(1 - 0.36) = 0.2. EaseInBack dips below 0 before it rises,
  // and EaseOutBounce first touches 1 at 1 / 2.75.
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::EaseInQuad, 0.5f, 0.25f},
      {Ease::EaseOutQuad, 0.5f, 0.75f},
      {Ease::EaseInOutQuad, 0.25f, 0.125f},
      {Ease::EaseInCubic, 0.5f, 0.125f},
      {Ease::EaseOutCubic, 0.5f, 0.875f},
      {Ease::EaseInOutCubic, 0.75f, 0.9375f},
      {Ease::EaseInQuart, 0.5f, 0.0625f},
      {Ease::EaseOutQuart, 0.5f, 0.9375f},
      {Ease::EaseInOutQuart, 0.25f, 0.03125f},
      {Ease::EaseInQuint, 0.5f, 0.03125f},
      {Ease::EaseOutQuint, 0.5f, 0.96875f},
      {Ease::EaseInOutQuint, 0.75f, 0.984375f},
      {Ease::EaseInSine, 0.5f, 1 - std::sqrt(0.5f)},
      {Ease::EaseOutSine, 0.5f, std::sqrt(0.5f)},
      {Ease::EaseInOutSine, 0.5f, 0.5f},
      {Ease::EaseInExpo, 0.5f, 1 / 32.0f},
      {Ease::EaseOutExpo, 0.5f, 1 - 1 / 32.0f},
      {Ease::EaseInOutExpo, 0.25f, 1 / 64.0f},
      {Ease::EaseInCirc, 0.6f, 0.2f},
      {Ease::EaseOutCirc, 0.4f, 0.8f},
      {Ease::EaseInOutCirc, 0.5f, 0.5f},
      {Ease::EaseInBack, 0.5f, -0.0876975f},
      {Ease::EaseOutBack, 0.5f, 1.0876975f},
      {Ease::EaseInOutBack, 0.5f, 0.5f},
      {Ease::EaseOutBounce, 1 / 2.75f, 1.0f},
      {Ease::EaseInBounce, 1 - 1 / 2.75f, 0.0f},
      {Ease::EaseInOutBounce, 0.5f, 0.5f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(eng::ease(c.e, c.t), c.value, 1e-5f) << "curve " << static_cast<int>(c.e) << " at " << c.t;
  // The spring overshoots and settles.
  float peak = 0;
  // The two ends are left out, as they are fixed at 0 and 1 and cannot show an overshoot.
  for (int i = 1; i < 100; ++i) peak = std::max(peak, eng::ease(Ease::Spring, i / 100.0f));
  EXPECT_GT(peak, 1.0f);
}

TEST_F(TweenTest, MoveLandsExactlyOnTheDisplacementInOwnAxesAfterItsTimeAndCompletesOnce) {
  Object& tower = engine().create("Tower");
  tower.localPosition = {100, 0, 0};
  // The parent is moved and turned so that a displacement taken in world axes, or in the parent's,
  // would end in the wrong place.
  tower.setLocalEulerAngles({0, 90, 0});
  Object& cabin = engine().create("Cabin", &tower);
  cabin.localPosition = {1.5f, 0.2f, -3};
  cabin.setLocalEulerAngles({-90, 0, 0});  // its own z axis points up
  auto& c = cabin.add<Cabin>();
  auto& bell = cabin.add<Bell>();
  Vec3 start = cabin.localPosition;
  // The displacement is turned by the cabin's own rotation, so 10 along z becomes 10 upwards: 0.2
  // + 10 = 10.2.
  Vec3 expected = start + cabin.localRotation * Vec3{0, 0, 10};
  EXPECT_NEAR(expected.y, 10.2f, 1e-4f);

  eng::tweenMoveBy(cabin, {0, 0, 10}, TweenSettings{2, 0, Ease::EaseOutExpo, Loop::None, "Arrived"});
  frames(60);
  EXPECT_GT(cabin.localPosition->y, 5.0f);  // the curve is past its middle, the move is not done
  frames(59);
  // At frame 119 of 120 the curve is still about a thousandth short, or 0.01 of the 10 units.
  EXPECT_NE(cabin.localPosition, expected);
  EXPECT_EQ(c.arrivals, 0);
  frames(1);  // two seconds at 60 frames a second
  // Exact equality: rounding errors of the many small steps must not be left in the final
  // position.
  EXPECT_EQ(cabin.localPosition, expected);
  EXPECT_EQ(c.arrivals, 1);
  EXPECT_EQ(bell.rung, 1);
  // The cabin's own completion started the way down; nothing else is called again.
  frames(200);
  // The cabin's up was left at 0, so its way down is a move by nothing that ends in Returned, an
  // operation the bell does not have.
  EXPECT_EQ(c.arrivals, 1);
  EXPECT_EQ(bell.rung, 1);
}

TEST_F(TweenTest, UpThenDownReturnsExactlyToTheStart) {
  struct Case {
    Vec3 at, euler;
    float up, time;
    Ease easing;
  };
  // Awkward fractions and angles on purpose, for which adding and taking away again in floats
  // could easily miss the start by a little.
  const Case cases[] = {
      {{12.3f, 0.2f, -45.7f}, {-90, 0, 0}, 10, 2, Ease::EaseInOutSine},
      {{-7.77f, 3.1f, 0.01f}, {-90, 33, 0}, 17.3f, 1.5f, Ease::Linear},
      {{0.1f, 0.1f, 0.1f}, {12, 200, 7}, 123.456f, 0.7f, Ease::EaseOutBounce},
  };
  for (const Case& k : cases) {
    Object& o = engine().create("Lift");
    o.localPosition = k.at;
    o.setLocalEulerAngles(k.euler);
    auto& c = o.add<Cabin>();
    c.up = k.up;
    c.time = k.time;
    c.easing = k.easing;
    c.goUp();
    // Both ways plus a tenth of a second, because the second move starts counting a frame after
    // the first ends.
    seconds(2 * k.time + 0.1f);
    EXPECT_EQ(c.arrivals, 1);
    EXPECT_EQ(c.returns, 1);
    EXPECT_EQ(o.localPosition, k.at) << "from " << k.at.x << ", " << k.at.y << ", " << k.at.z;
    engine().destroy(o);
  }
}

TEST_F(TweenTest, PauseHaltsTheMoveMidWay) {
  Object& o = engine().create("Cabin");
  auto& c = o.add<Cabin>();
  eng::tweenMoveBy(o, {0, 0, 4}, TweenSettings{1, 0, Ease::Linear, Loop::None, "Arrived"});
  frames(30);
  Vec3 half = o.localPosition;
  // Half of one second on a straight curve: 4 * 0.5 = 2.
  EXPECT_NEAR(half.z, 2.0f, 1e-4f);
  // Frames go on but game time stands still, so neither the position nor the completion may
  // advance.
  eng::setTimeScale(0);
  frames(300);
  EXPECT_EQ(o.localPosition, half);
  EXPECT_EQ(c.arrivals, 0);
  eng::setTimeScale(0.5f);
  frames(60);  // half a second of game time
  EXPECT_EQ(c.arrivals, 1);
  // The way back takes a whole second and has only just begun.
  EXPECT_EQ(c.returns, 0);
}

TEST_F(TweenTest, ATweenMadeDuringAFrameStartsCountingInTheNext) {
  // A delayed call made in the same frame as the tween fires in the same frame as its end.
  class Starter : public eng::Behaviour {
   public:
    int ends = 0, timerRang = 0;
    bool made = false;
    Starter() {
      op("End", &Starter::End);
      op("Timer", &Starter::Timer);
    }
    void everyFrame() override {
      // One tween and one timer for the whole test, both made in the same frame.
      if (made) return;
      made = true;
      eng::tweenMoveBy(object(), {1, 0, 0}, TweenSettings{1, 0, Ease::Linear, Loop::None, "End"});
      // The same second as the tween, so both should come due in the same frame.
      callLater("Timer", 1);
    }
    void End() { ++ends; }
    void Timer() { ++timerRang; }
  };
  Object& o = engine().create("Starter");
  auto& s = o.add<Starter>();
  // A second is 60 frames. The limit of 70 keeps the test from running on if the timer does not
  // ring.
  for (int i = 0; i < 70 && !s.timerRang; ++i) {
    frames(1);
    // Holds before, during and after the end: a tween finishing one frame early or late would make
    // the counts differ.
    EXPECT_EQ(s.ends, s.timerRang) << "frame " << i;
  }
  // Without this the loop could run out with both counts at 0 and still pass.
  EXPECT_EQ(s.ends, 1);
}

TEST_F(TweenTest, RestartLoopsRunEndlesslyFromTheStartAndNeverComplete) {
  Object& wheel = engine().create("Wheel");
  // Here to count completions, so that a call made by mistake at the end of a run would show.
  wheel.add<Cabin>();
  eng::tweenRotateBy(wheel, {90, 0, 0}, TweenSettings{1, 0, Ease::Linear, Loop::Restart, "Arrived"});
  frames(30);
  EXPECT_NEAR(xTurn(wheel), 45, 0.01f);
  frames(45);  // 1.25 seconds: a quarter into the second run
  // 75 frames are 1.25 seconds. The turn starts again from 0 after the first, leaving 0.25 * 90 =
  // 22.5.
  EXPECT_NEAR(xTurn(wheel), 22.5f, 0.01f);
  frames(600);
  EXPECT_EQ(wheel.get<Cabin>()->arrivals, 0);
  // After more than ten runs it is still the one tween, not a new one for each run.
  EXPECT_EQ(eng::runningTweens(wheel), 1);
  eng::stopTweens(wheel);
  EXPECT_EQ(eng::runningTweens(wheel), 0);
}

// A loop carries the time left over by the frame that crossed the end of a run into the next
// run, so a loop never drifts against the clock whatever the frame time.
struct LoopCase {
  const char* name;
  Loop loop;
  float runTime, frameTime;
  int frames;
  float at;  // of the unit move
};
// Lets a failed case print its name instead of its raw bytes. It has to stay in the namespace of
// LoopCase to be found.
void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.name; }

// Adds just the parameter, since the fixture already brings the test base class.
class LoopLeftover : public TweenTest, public testing::WithParamInterface<LoopCase> {};

TEST_P(LoopLeftover, CarriesIntoTheNextRun) {
  const LoopCase& c = GetParam();
  // Set before the tween is made, so that the whole run uses this frame length.
  engine().clock.frameTime = c.frameTime;
  Object& o = engine().create("O");
  eng::tweenMoveBy(o, {1, 0, 0}, TweenSettings{c.runTime, 0, Ease::Linear, c.loop, ""});
  frames(c.frames);
  EXPECT_NEAR(o.localPosition->x, c.at, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    TweenTest, LoopLeftover,
    testing::Values(LoopCase{"RestartQuarterSecondInTenthsAfterThree", Loop::Restart, 0.25f, 0.1f, 3, 0.2f},
                    LoopCase{"RestartQuarterSecondInTenthsAfterSix", Loop::Restart, 0.25f, 0.1f, 6, 0.4f},
                    LoopCase{"RestartOneSecondInThreeTenthsAfterFour", Loop::Restart, 1.0f, 0.3f, 4, 0.2f},
                    LoopCase{"PingPongQuarterSecondInTenthsAfterThree", Loop::PingPong, 0.25f, 0.1f, 3, 0.8f}),
    [](const testing::TestParamInfo<LoopCase>& i) { return std::string(i.param.name); });

TEST_F(TweenTest, PingPongGoesThereAndBack) {
  Object& o = engine().create("Swing");
  eng::tweenMoveBy(o, {2, 0, 0}, TweenSettings{1, 0, Ease::Linear, Loop::PingPong, ""});
  frames(60);
  // One run is one way: at 2 after 60 frames, back at 0 after 120, and a quarter of the way out
  // again, at 0.5, after 135.
  EXPECT_NEAR(o.localPosition->x, 2, 1e-4f);
  frames(30);
  EXPECT_NEAR(o.localPosition->x, 1, 1e-4f);
  frames(30);
  EXPECT_NEAR(o.localPosition->x, 0, 1e-4f);
  frames(15);
  EXPECT_NEAR(o.localPosition->x, 0.5f, 1e-4f);
}

TEST_F(TweenTest, KeyedTurnWaitsForItsDelayAndTurnsByFullTurns) {
  Object& sign = engine().create("Sign");
  sign.add<Cabin>();
  // Amounts in this form are in full turns, so 0.25 is 90 degrees. The time does not include the
  // delay, which puts the end at 1.5 seconds.
  int id = eng::tweenRotateBy(sign, {{"x", 0.25f},
                                     {"time", 1},
                                     {"easeType", Ease::Linear},
                                     {"loopType", Loop::None},
                                     {"delay", 0.5f},
                                     {"oncomplete", std::string("Returned")}});
  EXPECT_GT(id, 0);
  frames(29);
  // Still the exact identity during the delay, with not even a tiny turn applied.
  EXPECT_EQ(sign.localRotation->w, 1.0f);
  frames(1);
  // The delay of 30 frames has just run out, so the turn stands at its beginning.
  EXPECT_NEAR(xTurn(sign), 0, 0.01f);
  frames(30);
  EXPECT_NEAR(xTurn(sign), 45, 0.01f);
  frames(30);
  EXPECT_NEAR(xTurn(sign), 90, 0.01f);
  EXPECT_EQ(sign.get<Cabin>()->returns, 1);
}

TEST_F(TweenTest, TweensSideBySideAndMovesByGameCodeAddUp) {
  Object& o = engine().create("Prop");
  const std::map<std::string, eng::TweenArg> args{{"y", 0.25f}, {"time", 1.0f}, {"easeType", Ease::EaseInOutQuad}};
  eng::tweenRotateBy(o, args);
  frames(20);
  // Starts while the first turn is a third of the way through. Each adds its own quarter turn,
  // which makes 180 degrees and not 90.
  eng::tweenRotateBy(o, args);
  frames(120);
  EXPECT_TRUE(eng::nearlyEqual(o.localRotation, Quat::euler(0, 180, 0)));
  EXPECT_EQ(eng::runningTweens(o), 0);

  // A move that game code shifts on the way keeps the shift.
  Object& boat = engine().create("Boat");
  eng::tweenMoveBy(boat, {0, 0, 2}, TweenSettings{1, 0, Ease::EaseInOutSine, Loop::None, ""});
  frames(30);
  // The tween adds steps to wherever the object is. If it wrote positions worked out from the
  // start, this shift would be gone by the next frame.
  boat.localPosition += Vec3{5, 0, 0};
  frames(30);
  EXPECT_TRUE(eng::nearlyEqual(boat.localPosition, {5, 0, 2}));
}

TEST_F(TweenTest, TweensWaitWhileTheirObjectIsInactiveAndEndWithIt) {
  Object& o = engine().create("Cabin");
  o.add<Cabin>();
  eng::tweenMoveBy(o, {0, 0, 1}, TweenSettings{1, 0, Ease::Linear, Loop::None, "Arrived"});
  frames(30);
  o.setActive(false);
  frames(60);
  // The 60 frames spent inactive would have been enough to finish. The move stays halfway and
  // needs its other 30 frames once the object is active again.
  EXPECT_NEAR(o.localPosition->z, 0.5f, 1e-4f);
  o.setActive(true);
  frames(30);
  EXPECT_EQ(o.get<Cabin>()->arrivals, 1);

  Object& gone = engine().create("Gone");
  gone.add<Cabin>();
  eng::tweenMoveBy(gone, {0, 0, 1}, TweenSettings{1, 0, Ease::Linear, Loop::None, "Arrived"});
  Object& other = engine().create("Other");
  eng::tweenMoveBy(other, {1, 0, 0}, TweenSettings{1, 0, Ease::Linear, Loop::None, ""});
  frames(10);
  // Destroyed in the middle of its move. Its tween has to go quietly, without an error and without
  // disturbing the one on the other object.
  engine().destroy(gone);
  frames(60);
  EXPECT_EQ(other.localPosition, (Vec3{1, 0, 0}));
  EXPECT_EQ(errorsContaining("tween"), 0u);
}

TEST_F(TweenTest, BadRequestsAreNamedInAnErrorLine) {
  Object& o = engine().create("Prop");
  // The name is looked for when the move ends, so the move itself still lands before the error is
  // logged.
  eng::tweenMoveBy(o, {0, 1, 0}, TweenSettings{0.5f, 0, Ease::Linear, Loop::None, "Nobody"});
  frames(40);
  EXPECT_EQ(o.localPosition, (Vec3{0, 1, 0}));
  EXPECT_EQ(errorsContaining("no behaviour of it has an operation named \"Nobody\""), 1u);

  // An endless loop whose runs take no time is turned down, and so is an amount that is not a
  // number. Both return 0, where a started tween returns a positive id.
  EXPECT_EQ(eng::tweenRotateBy(o, {0, 90, 0}, TweenSettings{0, 0, Ease::Linear, Loop::Restart, ""}), 0);
  EXPECT_EQ(eng::tweenMoveBy(o, {NAN, 0, 0}, TweenSettings{}), 0);
  // The two refusals and the missing operation above, which names the object in the same way.
  EXPECT_EQ(errorsContaining("tween on \"Prop\""), 3u);

  // An unknown key or a wrong kind of value is left out; the rest of the tween runs.
  eng::tweenRotateBy(o, {{"z", 0.5f}, {"time", std::string("soon")}, {"speed", 3.0f}, {"easeType", Ease::Linear}});
  EXPECT_EQ(errorsContaining("\"time\""), 1u);
  EXPECT_EQ(errorsContaining("\"speed\""), 1u);
  frames(60);  // the default time of one second
  // Half a turn about z in the default second: the bad time was not used, and the bad keys did not
  // stop the rest.
  EXPECT_TRUE(eng::nearlyEqual(o.localRotation, Quat::euler(0, 0, 180)));
}

}  // namespace tween_test
