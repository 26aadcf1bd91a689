// Many fingers at once (the web build's touch input): each keeps what it landed on by the UI's
// topmost-touch rule until it lifts.
#include <gtest/gtest.h>

#include "engine/input.h"
#include "engine/touches.h"
#include "support/fixtures.h"

namespace {

using testing_support::EngineTest;

// A 1280 x 720 screen: a button top right, a slider in the middle, a stick bottom left, and the
// world everywhere else.
class Fingers : public EngineTest {
 public:
  Fingers() {
    eng::Object& canvas = engine().create("Canvas");
    auto& rect = canvas.add<eng::UiRect>();
    rect.width = 1280;
    rect.height = 720;
    eng::Object& button = element("Button", canvas, 540, 300, 100, 60);
    button.add<eng::Image>();
    button.add<eng::Button>().onPressCode.push_back([this] { ++presses; });
    eng::Object& slider = element("Slider", canvas, 0, 0, 400, 40);
    slider.add<eng::Image>();
    volume = &slider.add<eng::Slider>();
    eng::Object& stickObject = element("Stick", canvas, -500, -220, 200, 200);
    stickObject.add<eng::Image>();
    stick = &stickObject.add<eng::TouchControl>();
    stick->stick = true;
    stick->axis = "Horizontal";
    stick->axisY = "Vertical";
  }
  // Places an element by the offset of its centre from the parent's centre, with y pointing up,
  // while touches count from the top left with y pointing down. The button at (540, 300) therefore
  // lies at 640 + 540 = 1180 and 360 - 300 = 60 on the screen, and the stick at (-500, -220) lies
  // at (140, 580). The constants below repeat these results and must change with the layout.
  eng::Object& element(const char* name, eng::Object& parent, float x, float y, float w, float h) {
    eng::Object& o = engine().create(name, &parent);
    o.localPosition = {x, y, 0};
    auto& r = o.add<eng::UiRect>();
    r.width = w;
    r.height = h;
    return o;
  }
  float axis(const char* name) { return eng::input().axis(name); }

  eng::Screen screen{1280, 720};
  eng::Touches touches;
  eng::Slider* volume = nullptr;
  eng::TouchControl* stick = nullptr;
  int presses = 0;
  // Centres on the screen.
  static constexpr float kButtonX = 1180, kButtonY = 60, kStickX = 140, kStickY = 580;
};

TEST_F(Fingers, TheStickHeldWhileAnotherFingerTurnsTheViewAndAThirdPressesAButton) {
  touches.down(engine(), screen, 1, kStickX, kStickY);
  // The stick is 200 pixels wide, so full deflection is 100 pixels from its centre. 50 pixels up
  // give 0.5.
  touches.moved(1, kStickX, kStickY - 50);
  // (800, 400) lies 20 pixels below the slider, whose box ends at y = 380, so this finger lands on
  // the world.
  touches.down(engine(), screen, 2, 800, 400);
  touches.moved(2, 850, 390);
  EXPECT_NEAR(axis("Vertical"), 0.5f, 1e-4) << "the stick follows its own finger only";
  EXPECT_NEAR(axis("Horizontal"), 0, 1e-4);
  touches.down(engine(), screen, 3, kButtonX, kButtonY);
  touches.up(engine(), screen, 3, kButtonX, kButtonY);
  EXPECT_EQ(presses, 1);
  const eng::Touches::Look look = touches.takeLook();
  // 50 pixels to the right give 5 and 10 pixels up give 1, a tenth for each pixel.
  EXPECT_NEAR(look.x, 5, 1e-4);
  EXPECT_NEAR(look.y, 1, 1e-4) << "a drag up turns the view up";
  EXPECT_EQ(look.zoom, 0);
  EXPECT_EQ(touches.takeLook().x, 0) << "taken once";
  // The stick's finger slides onto the world and back: it still holds the stick, turning nothing.
  touches.moved(1, 700, 300);
  touches.moved(1, kStickX + 50, kStickY);
  EXPECT_NEAR(axis("Horizontal"), 0.5f, 1e-4);
  EXPECT_EQ(touches.takeLook().x, 0);
  touches.up(engine(), screen, 1, kStickX + 50, kStickY);
  EXPECT_EQ(axis("Horizontal"), 0) << "let go, the stick centres";
  // Finger 2 is still down on the world here, so held() is expected to leave out a finger that
  // holds no control.
  ASSERT_EQ(touches.held().size(), 0u);
}

TEST_F(Fingers, AButtonPressesOnlyWhenItsFingerLiftsOverIt) {
  // The button covers x 1130 to 1230 and y 30 to 90. The first two lifts fall inside it, the third
  // on the world and the last on the stick, which must not react to a finger that landed
  // elsewhere.
  const struct {
    float liftX, liftY;
    int presses;
  } cases[] = {{kButtonX, kButtonY, 1}, {kButtonX + 5, kButtonY + 5, 1}, {900, 400, 0}, {kStickX, kStickY, 0}};
  for (const auto& c : cases) {
    presses = 0;
    touches.down(engine(), screen, 7, kButtonX, kButtonY);
    touches.moved(7, c.liftX, c.liftY);
    EXPECT_EQ(touches.takeLook().x, 0) << "a finger on a button never turns the view";
    touches.up(engine(), screen, 7, c.liftX, c.liftY);
    EXPECT_EQ(presses, c.presses) << "lifted at " << c.liftX << ", " << c.liftY;
  }
  // A finger that lands beside the button and slides onto it presses nothing.
  touches.down(engine(), screen, 8, 900, 400);
  touches.up(engine(), screen, 8, kButtonX, kButtonY);
  // Relies on the last case of the loop having left the count at 0.
  EXPECT_EQ(presses, 0);
}

TEST_F(Fingers, TwoFingersOnTheWorldPinchToZoomWithoutTurning) {
  touches.down(engine(), screen, 1, 600, 400);
  touches.down(engine(), screen, 2, 800, 400);
  touches.moved(2, 900, 400);
  touches.moved(1, 550, 400);
  const eng::Touches::Look look = touches.takeLook();
  // The fingers start 200 pixels apart and end 350 apart, from 550 to 900. Both moves add to one
  // zoom of 150 until it is taken.
  EXPECT_NEAR(look.zoom, 150 * touches.zoomPerPixel, 1e-4) << "spread apart: in";
  EXPECT_EQ(look.x, 0);
  touches.moved(2, 700, 400);
  // The distance shrinks from 350 to 150, hence -200.
  EXPECT_NEAR(touches.takeLook().zoom, -200 * touches.zoomPerPixel, 1e-4) << "pinched together: out";
  // One finger left on the world turns the view again.
  touches.up(engine(), screen, 2, 700, 400);
  touches.moved(1, 560, 400);
  // Finger 1 was last at 550, so just the 10 pixels since then count and the earlier pinch leaves
  // no jump.
  EXPECT_NEAR(touches.takeLook().x, 10 * touches.turnPerPixel, 1e-4);
}

TEST_F(Fingers, ASliderFollowsItsFingerAndCancellingPressesNothing) {
  volume->value = 0;
  // The centre of the slider. Landing on it already sets the value, before any move.
  touches.down(engine(), screen, 4, 640, 360);
  EXPECT_GT(volume->value, 0.4f);
  EXPECT_LT(volume->value, 0.6f);
  // Beyond the slider's right end at x = 840 and far above it: the value stops at 1 instead of
  // running past it.
  touches.moved(4, 1000, 100);
  EXPECT_EQ(volume->value, 1) << "the slider keeps its finger off its box";
  touches.up(engine(), screen, 4, 1000, 100);

  // Landing 80 pixels above the centre deflects the stick at once, without a move.
  touches.down(engine(), screen, 1, kStickX, kStickY - 80);
  touches.down(engine(), screen, 2, kButtonX, kButtonY);
  EXPECT_GT(axis("Vertical"), 0.5f);
  touches.cancelAll();
  EXPECT_EQ(axis("Vertical"), 0);
  // The platform may still report the lift of a cancelled finger. The button must not take it for
  // a press, although it is right under the finger.
  touches.up(engine(), screen, 2, kButtonX, kButtonY);
  EXPECT_EQ(presses, 0) << "a cancelled finger's lift is nobody's";
  EXPECT_EQ(touches.count(), 0u);
}

}  // namespace
