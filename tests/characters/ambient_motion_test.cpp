// The decorative movers.
#include <memory>
#include <string>

#include "characters/LightAnimator.h"
#include "characters/RotateSample.h"
#include "characters/RotationHelper.h"
#include "characters/Rotator.h"
#include "characters/SimpleLookAt.h"
#include "engine/engine.h"
#include "engine/time.h"
#include "engine/tween.h"
#include "park/GameManagerScript.h"
#include "support/fixtures.h"

namespace {

using eng::Object;
using eng::Quat;
using eng::Vec3;

class AmbientMotion : public testing_support::EngineTest {};

// The picture carries nothing but its source name, which is what the tests compare.
std::shared_ptr<const eng::Picture> picture(const std::string& name) {
  auto p = std::make_shared<eng::Picture>();
  p->source = name;
  return p;
}

TEST_F(AmbientMotion, LightFramesStepByTheAbsoluteFramePosition) {
  struct Case {
    const char* what;
    float speed;
    int textures;
    const char* shown[4];  // after frames 0, 15, 30 and 45 at 60 frames a second
  } cases[] = {
      {"forwards", 4, 3, {"F0", "F1", "F2", "F0"}},
      {"a negative speed still steps forwards", -4, 3, {"F0", "F1", "F2", "F0"}},
      {"one texture", 4, 1, {"F0", "F0", "F0", "F0"}},
      {"speed 0 shows the first", 0, 3, {"F0", "F0", "F0", "F0"}},
  };
  for (const Case& c : cases) {
    Object& lamp = engine().create(c.what);
    auto& light = lamp.add<LightAnimator>();
    light.material = std::make_shared<eng::Material>();
    light.speed = c.speed;
    for (int i = 0; i < c.textures; ++i) light.textures.push_back(picture("F" + std::to_string(i)));
    // Frame positions are sampled a frame past each quarter second, clear of the boundaries.
    for (int q = 0; q < 4; ++q) {
      // The samples fall 1, 16, 31 and 46 frames after the lamp is made. At speed 4, 16 frames
      // give 16 / 60 · 4 = 1.07, so F1 shows; 46 frames give 3.07, which wraps round to F0 when
      // there are three textures.
      frames(q == 0 ? 1 : 15);
      ASSERT_TRUE(light.material->mainTexture) << c.what;
      EXPECT_EQ(light.material->mainTexture->source, c.shown[q]) << c.what << " " << q;
      // The illumination slot has to hold the very picture the main slot holds, so the two change
      // together.
      EXPECT_EQ(light.material->textures.at("_Illum"), light.material->mainTexture);
    }
    engine().destroy(lamp);
    frames(1);
  }
}

TEST_F(AmbientMotion, RotatorTurnsPerFrameUprightEvenInAPause) {
  Object& sign = engine().create("Sign");
  sign.setRotation(Quat::euler(20, 40, 10));
  auto& turn = sign.add<Rotator>();
  // A curve of 0 adds no turn, so the first frame shows the uprighting alone: the pitch of 20 and
  // the roll of 10 go, the yaw of 40 stays.
  turn.curve = eng::Curve::constant(0);
  frames(1);
  EXPECT_TRUE(eng::nearlyEqual(sign.rotation(), Quat::euler(0, 40, 0), 1e-4f));
  turn.curve = eng::Curve::constant(1);
  turn.speed = 2;
  // With game time stopped, a turn scaled by elapsed time would be nothing. The turn is 1 · 2 = 2
  // degrees a frame instead, so ten frames bring the yaw from 40 to 60.
  eng::setTimeScale(0);
  frames(10);
  EXPECT_NEAR(sign.eulerAngles().y, 60, 1e-3);
}

TEST_F(AmbientMotion, TweenTurnersStartOnceOrOnEveryEnable) {
  Object& sails = engine().create("Sails");
  auto& helper = sails.add<RotationHelper>();
  helper.duration = 2;
  helper.rotation = 90;
  frames(1);
  seconds(1);
  // Half of the 90 degrees after half of the 2 seconds. The tolerance of 1.5 is two frames' worth
  // at 45 degrees a second.
  EXPECT_NEAR(sails.localEulerAngles().x, 45, 1.5);
  EXPECT_EQ(eng::runningTweens(sails), 1);

  Object& wheel = engine().create("Wheel");
  auto& sample = wheel.add<RotateSample>();
  sample.rotationAngle = "z";
  sample.TotalRotation = 0.25f;
  sample.time = 1;
  frames(1);
  EXPECT_EQ(eng::runningTweens(wheel), 1);
  // Switching off does not end the running tween, and switching on starts another beside it, hence
  // the count of 2.
  wheel.setActive(false);
  wheel.setActive(true);
  EXPECT_EQ(eng::runningTweens(wheel), 2);
}

TEST_F(AmbientMotion, SimpleLookAtFacesWhicheverFigureIsNamedEachFrame) {
  auto& manager = engine().create("GameManager").add<GameManagerScript>();
  GameManagerScript::instance = &manager;
  Object& a = engine().create("A");
  a.setPosition({0, 0, 10});
  Object& b = engine().create("B");
  b.setPosition({10, 0, 0});
  // An inactive figure still has a position and is faced like an active one.
  b.setActive(false);
  Object& prop = engine().create("Prop");
  // The prop stands at the origin and is given no target of its own. Changing the manager's
  // FakeCharacter is all that turns it, from +z for A to +x for B.
  prop.add<SimpleLookAt>();
  manager.FakeCharacter = a;
  frames(1);
  EXPECT_TRUE(eng::nearlyEqual(prop.forward(), {0, 0, 1}));
  manager.FakeCharacter = b;
  frames(1);
  EXPECT_TRUE(eng::nearlyEqual(prop.forward(), {1, 0, 0}));
}

}  // namespace
