// What the screen shows: which camera is the player's view, and where the UI lies on screens of
// different sizes (the window draws it there and a click presses what lies under it).
#include <gtest/gtest.h>

#include <cmath>

#include "engine/character.h"
#include "engine/render.h"
#include "engine/input.h"
#include "engine/ui_layout.h"
#include "support/fixtures.h"

namespace {

using testing_support::EngineTest;

using ScreenCamera = EngineTest;

// The view is the camera of greatest depth among the enabled ones on active objects that do not
// draw into an image. Walking keeps the default depth and still beats Fallback, created later with
// -1, so that default lies above -1.
TEST_F(ScreenCamera, HighestDepthOfTheActiveOnesWinsAndTheLaterOneBreaksATie) {
  EXPECT_EQ(eng::screenCamera(engine()), nullptr);
  eng::Object& walking = engine().create("Walking");
  walking.add<eng::Camera>();
  eng::Object& fallback = engine().create("Fallback");
  fallback.add<eng::Camera>().depth = -1;
  eng::Object& ride = engine().create("RideCam");
  ride.add<eng::Camera>().depth = 1;
  ride.setActive(false);
  eng::Object& map = engine().create("MapCam");
  eng::Object& mapImage = engine().create("Map");
  auto& mapCamera = map.add<eng::Camera>();
  mapCamera.depth = 5;
  // With depth 5 this camera would win each comparison below, so they also prove that having a
  // target rules a camera out.
  mapCamera.target = &mapImage.add<eng::Image>();

  EXPECT_EQ(&eng::screenCamera(engine())->object(), &walking) << "a camera drawing into an image is not the view";
  ride.setActive(true);
  EXPECT_EQ(&eng::screenCamera(engine())->object(), &ride);
  ride.setActive(false);
  walking.setActive(false);
  EXPECT_EQ(&eng::screenCamera(engine())->object(), &fallback);
  eng::Object& second = engine().create("Second");
  second.add<eng::Camera>().depth = -1;
  EXPECT_EQ(&eng::screenCamera(engine())->object(), &second);
  second.get<eng::Camera>()->setEnabled(false);
  EXPECT_EQ(&eng::screenCamera(engine())->object(), &fallback);
  // Destruction is carried out at the end of a frame, hence the frame before the check. The camera
  // has to remember that it had a target: if a lost one read as none, depth 5 would put the map on
  // the screen.
  engine().destroy(mapImage);
  frames(1);
  EXPECT_EQ(&eng::screenCamera(engine())->object(), &fallback) << "a map camera whose image is gone stays off screen";
}

using CameraRigTest = EngineTest;

// The rig looks for an active object tagged Player. It takes over the position within one frame,
// but approaches the heading over several.
TEST_F(CameraRigTest, StandsOnTheWalkingCharacterTurnsTowardsItsHeadingAndFindsTheNextOne) {
  eng::Object& rig = engine().create("PlayerCam");
  auto& follow = rig.add<eng::CameraRig>();
  frames(1);
  EXPECT_EQ(rig.position(), eng::Vec3{}) << "without a character the rig stays";
  eng::Object& walker = engine().create("Walker");
  walker.tag = "Player";
  walker.localPosition = {3, 0, 4};
  walker.setEulerAngles({0, 90, 0});
  frames(1);
  EXPECT_TRUE(eng::nearlyEqual(rig.position(), {3, 0, 4}));
  const float firstTurn = rig.eulerAngles().y;
  EXPECT_GT(firstTurn, 0);
  EXPECT_LT(firstTurn, 90) << "damped";
  // A larger turnDamping turns faster: at 1000 one frame brings the rig within a thousandth of a
  // degree of 90.
  follow.turnDamping = 1000;
  frames(1);
  EXPECT_NEAR(rig.eulerAngles().y, 90, 1e-3);
  // The walker still exists, so noticing only destroyed targets would not be enough; an inactive
  // one must make the rig search again.
  walker.setActive(false);
  eng::Object& swimmer = engine().create("Swimmer");
  swimmer.tag = "Player";
  swimmer.localPosition = {-5, 0, 1};
  frames(1);
  EXPECT_TRUE(eng::nearlyEqual(rig.position(), {-5, 0, 1}));
  EXPECT_EQ(follow.target.get(), &swimmer);
}

using TouchControls = EngineTest;

TEST_F(TouchControls, APedalHoldsItsAxisAndAStickItsTwoUntilLetGo) {
  auto& gas = engine().create("GasPedal").add<eng::TouchControl>();
  gas.axis = "Vertical";
  auto& stick = engine().create("MoveStick").add<eng::TouchControl>();
  stick.stick = true;
  stick.axisY = "Vertical";
  // A pedal ignores where it is touched: (0.3, 0.3) still gives the full 1.
  gas.hold(0.3f, 0.3f);
  EXPECT_EQ(eng::input().virtualAxis("Vertical"), 1) << "the readers of the on-screen controls see it";
  gas.letGo();
  EXPECT_EQ(eng::input().axis("Vertical"), 0);
  // Each axis is limited on its own. Scaling the whole vector back to length 1 would give about
  // (0.99, -0.16) and lose the -0.4 expected for Vertical.
  stick.hold(2.5f, -0.4f);
  EXPECT_EQ(eng::input().axis("Horizontal"), 1) << "beyond the rim counts as full";
  EXPECT_FLOAT_EQ(eng::input().axis("Vertical"), -0.4f);
  stick.letGo();
  EXPECT_EQ(eng::input().axis("Horizontal"), 0);
  stick.object().setActive(false);
  stick.hold(0.5f, 0.5f);
  EXPECT_EQ(eng::input().axis("Horizontal"), 0) << "a hidden control takes no touch";
}

// However far a caller sets a stick's axis (a script, a control, a bug), its readers see -1 … 1,
// directly and through the on-screen controls; the pointer's and the wheel's axes are amounts
// moved and read as set. NaN reads as the stick at rest.
TEST_F(TouchControls, AStickAxisReadsWithinItsRangeWhateverWasSet) {
  struct Case {
    const char* axis;
    float direct, control;
    float reads;
  };
  const Case cases[] = {
      {"Vertical", 10, 0, 1},          {"Vertical", -7, 0, -1},    {"Horizontal", 0, 5, 1},
      {"Horizontal", 0.5f, -3, -1},    {"Run", 0, 2, 1},           {"Vertical", NAN, 0, 0},
      {"Mouse X", 10, 0, 10},          {"Mouse ScrollWheel", -4, 0, -4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.axis) + " " + std::to_string(c.direct) + " " + std::to_string(c.control));
    eng::input().clear();
    eng::input().setAxis(c.axis, c.direct);
    if (c.control != 0) eng::input().setVirtualAxis(c.axis, c.control);
    EXPECT_EQ(eng::input().virtualAxis(c.axis), c.reads);
    if (c.control == 0) {
      EXPECT_EQ(eng::input().axis(c.axis), c.reads);
    }
  }
}

class UiLayout : public EngineTest {
 public:
  UiLayout() {
    canvas = &engine().create("Canvas");
    auto& rect = canvas->add<eng::UiRect>();
    rect.width = 1280;
    rect.height = 720;
    background = element("Background", *canvas, 0, 0, 1280, 720);
    background->add<eng::Image>();
    background->get<eng::UiRect>()->fill = true;
    corner = element("Corner", *canvas, -50, -50, 80, 80);
    corner->get<eng::UiRect>()->anchor = eng::UiAnchor::topRight();
    corner->add<eng::Button>();
    dialog = element("Dialog", *canvas, 0, 0, 1000, 400);
    dialog->add<eng::Image>();
    inner = element("Inner", *dialog, -100, -100, 200, 80);
    inner->add<eng::Button>();
    eng::Object& icon = *element("Icon", *inner, 60, 0, 40, 40);
    icon.add<eng::Image>();
    stick = element("Stick", *canvas, 100, 100, 160, 160);
    stick->get<eng::UiRect>()->anchor = eng::UiAnchor::bottomLeft();
  }
  eng::Object* element(const char* name, eng::Object& parent, float x, float y, float w, float h) {
    eng::Object& o = engine().create(name, &parent);
    o.localPosition = {x, y, 0};
    auto& r = o.add<eng::UiRect>();
    r.width = w;
    r.height = h;
    return &o;
  }
  std::string at(const eng::Screen& screen, float x, float y) {
    eng::Button* b = eng::buttonAt(engine(), screen, x, y);
    return b ? b->object().name : "none";
  }
  eng::ScreenBox boxOf(const eng::Screen& screen, const eng::Object* o) {
    for (const auto& p : eng::layOutUi(engine(), screen))
      if (p.object == o) return p.box;
    return eng::ScreenBox{-1, -1, -1, -1};
  }
  eng::Object *canvas, *background, *corner, *dialog, *inner, *stick;
};

TEST_F(UiLayout, ElementsHangOnTheirAnchorsScaledByTheShorterSideAndShrinkToFit) {
  struct Case {
    eng::Screen screen;
    eng::Object* UiLayout::*element;
    eng::ScreenBox box;
  } cases[] = {
      // 16:9: the reference itself.
      {{1280, 720}, &UiLayout::corner, {1230 - 40, 50 - 40, 80, 80}},
      {{1280, 720}, &UiLayout::inner, {640 - 100 - 100, 360 + 100 - 40, 200, 80}},
      // 4:3: a sixteenth bigger, the corner button as far from its corner in canvas units.
      {{1024, 768}, &UiLayout::corner, {1024 - 90 * 16 / 15.0f, 10 * 16 / 15.0f, 80 * 16 / 15.0f, 80 * 16 / 15.0f}},
      // Portrait: the shorter side is the width; the dialog, wider than it, shrinks with its button.
      {{720, 1280}, &UiLayout::corner, {720 - 90, 10, 80, 80}},
      {{720, 1280}, &UiLayout::dialog, {0, 640 - 400 * 0.72f / 2, 720, 400 * 0.72f}},
      {{720, 1280}, &UiLayout::inner, {360 - 200 * 0.72f, 640 + 100 * 0.72f - 40 * 0.72f, 200 * 0.72f, 80 * 0.72f}},
      // A notch at the top: the corner button keeps clear of it, the backdrop goes under it.
      {{1280, 720, {0, 40, 0, 0}},
       &UiLayout::corner,
       {1280 - 90 * (680 / 720.0f), 40 + 10 * (680 / 720.0f), 80 * (680 / 720.0f), 80 * (680 / 720.0f)}},
      {{1280, 720, {0, 40, 0, 0}}, &UiLayout::background, {0, 0, 1280, 720}},
      {{720, 1280}, &UiLayout::background, {0, 0, 720, 1280}},
      // Rounded corners on the right: the safe area is narrower, no shorter, so nothing scales.
      {{1280, 720, {0, 0, 60, 0}}, &UiLayout::corner, {1130, 10, 80, 80}},
      {{1280, 720, {0, 0, 60, 0}}, &UiLayout::stick, {20, 540, 160, 160}},
      // A notch on the left: the bottom-left stick and the centred dialog move right with it.
      {{1280, 720, {60, 0, 0, 0}}, &UiLayout::stick, {80, 540, 160, 160}},
      {{1280, 720, {60, 0, 0, 0}}, &UiLayout::dialog, {170, 160, 1000, 400}},
      {{1280, 720, {60, 0, 0, 0}}, &UiLayout::corner, {1190, 10, 80, 80}},
      // The system's gesture bar at the bottom: the stick keeps above it, all a little smaller.
      {{1280, 720, {0, 0, 0, 40}},
       &UiLayout::stick,
       {20 * (680 / 720.0f), 680 - 180 * (680 / 720.0f), 160 * (680 / 720.0f), 160 * (680 / 720.0f)}},
      {{1280, 720, {0, 0, 0, 40}},
       &UiLayout::corner,
       {1280 - 90 * (680 / 720.0f), 10 * (680 / 720.0f), 80 * (680 / 720.0f), 80 * (680 / 720.0f)}},
      {{720, 1280, {0, 0, 0, 60}}, &UiLayout::stick, {20, 1040, 160, 160}},
      // Every edge at once.
      {{1280, 720, {40, 30, 50, 20}},
       &UiLayout::corner,
       {1230 - 90 * (670 / 720.0f), 30 + 10 * (670 / 720.0f), 80 * (670 / 720.0f), 80 * (670 / 720.0f)}},
      {{1280, 720, {40, 30, 50, 20}},
       &UiLayout::stick,
       {40 + 20 * (670 / 720.0f), 700 - 180 * (670 / 720.0f), 160 * (670 / 720.0f), 160 * (670 / 720.0f)}},
      {{1280, 720, {40, 30, 50, 20}}, &UiLayout::background, {0, 0, 1280, 720}},
  };
  for (const Case& c : cases) {
    const eng::ScreenBox b = boxOf(c.screen, this->*c.element);
    const eng::Insets& in = c.screen.safe;
    const std::string where = (this->*c.element)->name + " on " + std::to_string(c.screen.width) + "x" +
                              std::to_string(c.screen.height) + " inset " + std::to_string(in.left) + " " +
                              std::to_string(in.top) + " " + std::to_string(in.right) + " " + std::to_string(in.bottom);
    EXPECT_NEAR(b.x, c.box.x, 0.01f) << where;
    EXPECT_NEAR(b.y, c.box.y, 0.01f) << where;
    EXPECT_NEAR(b.w, c.box.w, 0.01f) << where;
    EXPECT_NEAR(b.h, c.box.h, 0.01f) << where;
  }
  corner->get<eng::UiRect>()->portrait = eng::UiRect::Place{eng::UiAnchor::bottomLeft(), 60, 60};
  const eng::ScreenBox turned = boxOf({720, 1280}, corner);
  EXPECT_FLOAT_EQ(turned.x, 20) << "taller than wide, it takes its portrait place";
  EXPECT_FLOAT_EQ(turned.y, 1280 - 100);
  EXPECT_FLOAT_EQ(boxOf({1280, 720}, corner).x, 1190) << "and its own one otherwise";
}

TEST_F(UiLayout, ATouchReachesTheTopmostButtonAndNothingBehindAScreensPanel) {
  const eng::Screen wide{1280, 720};
  struct Case {
    eng::Screen screen;
    float x, y;
    const char* button;
  } cases[] = {
      {wide, 540, 460, "Inner"},                                    // the dialog's button
      {wide, 600, 460, "Inner"},                                    // its icon: the touch goes up to the button
      {wide, 640, 360, "none"},                                     // the dialog's panel swallows it
      {wide, 1230, 50, "Corner"},       {wide, 1279, 719, "none"},  // the background only
      {{720, 1280}, 680, 50, "Corner"}, {{2560, 1440}, 2460, 100, "Corner"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(at(c.screen, c.x, c.y), c.button) << c.x << "," << c.y << " on " << c.screen.width;
  // A picture laid over the corner button, drawn after it: shown, it takes the touch; switched
  // off, the touch passes through it to the button.
  eng::Object* cover = element("Cover", *canvas, -50, -50, 120, 120);
  cover->get<eng::UiRect>()->anchor = eng::UiAnchor::topRight();
  auto& picture = cover->add<eng::Image>();
  EXPECT_EQ(at(wide, 1230, 50), "none") << "the shown picture takes it";
  picture.setEnabled(false);
  EXPECT_EQ(at(wide, 1230, 50), "Corner") << "through the picture switched off";
  engine().destroy(*cover);
  frames(1);
  // The dialog now stands for a screen: drawn over the corner button created after it, and
  // taking the touches beside it.
  dialog->get<eng::UiRect>()->screen = true;
  const auto placed = eng::layOutUi(engine(), wide);
  EXPECT_EQ(placed.back().object->name, "Icon") << "the screen's panel and what is on it come last";
  EXPECT_EQ(at(wide, 1230, 50), "none");
  EXPECT_TRUE(eng::touchAt(placed, 1230, 50).taken) << "the touch is the panel's, not the world's";
  EXPECT_EQ(at(wide, 540, 460), "Inner");
  // It dims what is behind it; a second canvas's HUD, laid out after the first canvas, still
  // comes before it, so nothing of another canvas draws over the screen.
  for (const auto& p : placed) EXPECT_EQ(p.veil, p.object == dialog ? eng::kScreenVeil : 0.0f) << p.object->name;
  eng::Object& hud = engine().create("Hud");
  auto& hudRect = hud.add<eng::UiRect>();
  hudRect.width = 1280;
  hudRect.height = 720;
  element("HudCaption", hud, 0, 0, 300, 60)->add<eng::Label>().text = "More games";
  const auto both = eng::layOutUi(engine(), wide);
  size_t caption = 0, screen = 0;
  for (size_t i = 0; i < both.size(); ++i) {
    if (both[i].object->name == "HudCaption") caption = i;
    if (both[i].object == dialog) screen = i;
  }
  EXPECT_LT(caption, screen) << "the other canvas's caption is drawn before the screen's panel";
  engine().destroy(hud);
  frames(1);
  dialog->setActive(false);
  EXPECT_EQ(at(wide, 540, 460), "none") << "a button of a closed dialog is not there";
  EXPECT_EQ(at(wide, 1230, 50), "Corner");
  EXPECT_FALSE(eng::touchAt(eng::layOutUi(engine(), wide), 1279, 719).element == nullptr);
  canvas->setActive(false);
  EXPECT_EQ(at(wide, 1230, 50), "none");
  EXPECT_FALSE(eng::touchAt(eng::layOutUi(engine(), wide), 1230, 50).taken);
}

}  // namespace

namespace {

using SliderKnobTest = EngineTest;

// sliderKnob and sliderValueAt must agree on the same track: the value turned into a knob centre
// and read back has to come out unchanged, or the slider would jump when its knob is touched.
TEST_F(SliderKnobTest, TheKnobStaysInsideItsSliderSoEveryPartOfItCanBeTaken) {
  eng::Slider& s = engine().create("Volume").add<eng::Slider>();
  const eng::ScreenBox box{100, 200, 420, 60};
  for (float v : {0.0f, 0.5f, 1.0f}) {
    s.value = v;
    const eng::SliderKnob k = eng::sliderKnob(s, box);
    // Checking at 0.99 of the radius keeps rounding at the box's edge from failing a knob that
    // just touches it.
    EXPECT_TRUE(box.contains(k.x - k.radius * 0.99f, k.y) && box.contains(k.x + k.radius * 0.99f, k.y)) << v;
    EXPECT_NEAR(eng::sliderValueAt(s, box, k.x), v, 1e-5f) << "a touch on the knob's centre keeps its value";
  }
  s.value = 1;
  const eng::SliderKnob full = eng::sliderKnob(s, box);
  EXPECT_EQ(eng::sliderValueAt(s, box, full.x + full.radius * 0.9f), 1) << "its right half, at full";
  // The result is 0 although the slider's value is 1, so it depends on where the touch is, and
  // positions before the track's start are limited to 0.
  EXPECT_EQ(eng::sliderValueAt(s, box, box.x), 0);
}

}  // namespace
