// What the screen shows: which camera is the player's view, and where the UI lies on screens of
// different sizes (the window draws it there and a click presses what lies under it).
#include <gtest/gtest.h>

#include "engine/character.h"
#include "engine/render.h"
#include "engine/input.h"
#include "engine/ui_layout.h"
#include "support/fixtures.h"

namespace {

using testing_support::EngineTest;

using ScreenCamera = EngineTest;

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
  engine().destroy(mapImage);
  frames(1);
  EXPECT_EQ(&eng::screenCamera(engine())->object(), &fallback) << "a map camera whose image is gone stays off screen";
}

using CameraRigTest = EngineTest;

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
  follow.turnDamping = 1000;
  frames(1);
  EXPECT_NEAR(rig.eulerAngles().y, 90, 1e-3);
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
  gas.hold(0.3f, 0.3f);
  EXPECT_EQ(eng::input().virtualAxis("Vertical"), 1) << "the readers of the on-screen controls see it";
  gas.letGo();
  EXPECT_EQ(eng::input().axis("Vertical"), 0);
  stick.hold(2.5f, -0.4f);
  EXPECT_EQ(eng::input().axis("Horizontal"), 1) << "beyond the rim counts as full";
  EXPECT_FLOAT_EQ(eng::input().axis("Vertical"), -0.4f);
  stick.letGo();
  EXPECT_EQ(eng::input().axis("Horizontal"), 0);
  stick.object().setActive(false);
  stick.hold(0.5f, 0.5f);
  EXPECT_EQ(eng::input().axis("Horizontal"), 0) << "a hidden control takes no touch";
}

class UiLayout : public EngineTest {
 protected:
  UiLayout() {
    canvas = &engine().create("Canvas");
    auto& rect = canvas->add<eng::UiRect>();
    rect.width = 1280;
    rect.height = 720;
    background = element("Background", *canvas, 0, 0, 1280, 720);
    background->add<eng::Image>();
    corner = element("Corner", *canvas, 590, 310, 80, 80);
    corner->add<eng::Button>();
    dialog = element("Dialog", *canvas, 0, 0, 600, 400);
    dialog->add<eng::Image>();
    inner = element("Inner", *dialog, -100, -100, 200, 80);
    inner->add<eng::Button>();
    eng::Object& icon = *element("Icon", *inner, 60, 0, 40, 40);
    icon.add<eng::Image>();
  }
  eng::Object* element(const char* name, eng::Object& parent, float x, float y, float w, float h) {
    eng::Object& o = engine().create(name, &parent);
    o.localPosition = {x, y, 0};
    auto& r = o.add<eng::UiRect>();
    r.width = w;
    r.height = h;
    return &o;
  }
  std::string at(int w, int h, float x, float y) {
    eng::Button* b = eng::buttonAt(engine(), w, h, x, y);
    return b ? b->object().name : "none";
  }
  eng::Object *canvas, *background, *corner, *dialog, *inner;
};

TEST_F(UiLayout, ElementsLieWhereTheCanvasPutsThemOnAnyScreen) {
  auto boxOf = [&](int w, int h, const eng::Object* o) {
    for (const auto& p : eng::layOutUi(engine(), w, h))
      if (p.object == o) return p.box;
    return eng::ScreenBox{-1, -1, -1, -1};
  };
  eng::ScreenBox b = boxOf(1280, 720, inner);
  EXPECT_FLOAT_EQ(b.x, 1280 / 2 - 100 - 100);
  EXPECT_FLOAT_EQ(b.y, 720 / 2 + 100 - 40);
  EXPECT_FLOAT_EQ(b.w, 200);
  // Twice as wide: the canvas keeps its height, the corner button keeps to the corner and the
  // background covers the whole screen.
  eng::ScreenBox c = boxOf(2560, 720, corner);
  EXPECT_FLOAT_EQ(c.x + c.w / 2, 1280 + 590 * 2);
  EXPECT_FLOAT_EQ(c.w, 80);
  eng::ScreenBox bg = boxOf(2560, 720, background);
  EXPECT_FLOAT_EQ(bg.w, 2560);
  EXPECT_FLOAT_EQ(bg.h, 720);
  // Half size: everything scales by a half.
  eng::ScreenBox half = boxOf(640, 360, inner);
  EXPECT_FLOAT_EQ(half.x, 320 - 50 - 50);
  EXPECT_FLOAT_EQ(half.w, 100);
}

TEST_F(UiLayout, ATouchReachesTheTopmostButtonAndNothingUnderADialog) {
  struct Case {
    int w, h;
    float x, y;
    const char* button;
  } cases[] = {
      {1280, 720, 540, 460, "Inner"},                                   // the dialog's button
      {1280, 720, 600, 460, "Inner"},                                   // its icon: the touch goes up to the button
      {1280, 720, 640, 360, "none"},                                    // the dialog's panel swallows it
      {1280, 720, 1230, 50, "Corner"}, {1280, 720, 1279, 719, "none"},  // the background only
      {640, 360, 270, 230, "Inner"},   {2560, 720, 2460, 50, "Corner"},
  };
  for (const Case& c : cases) EXPECT_EQ(at(c.w, c.h, c.x, c.y), c.button) << c.x << "," << c.y << " on " << c.w;
  dialog->setActive(false);
  EXPECT_EQ(at(1280, 720, 540, 460), "none") << "a button of a closed dialog is not there";
  canvas->setActive(false);
  EXPECT_EQ(at(1280, 720, 1230, 50), "none");
}

}  // namespace
