// The same minute in the real park, played twice from the same seed and input, leaves every
// body in exactly the same place, to the bit: walking, the rides turning, and free bodies
// falling onto the park and knocking into each other.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "content/scenes.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "support/park.h"
#include "support/fixtures.h"

namespace {

struct Placement {
  std::string name;
  float numbers[7];  // position, then rotation (w, x, y, z)
};

std::vector<Placement> playAMinute() {
  eng::log::clear();
  eng::installStore(eng::Store::inMemory());
  std::vector<Placement> seen;
  {
    eng::Engine engine;
    content::registerGameScenes(engine);
    engine.loadSceneNow("Level1");
    engine.stepFrames(2);
    // A floor under a corner of the park, and a few free bodies dropped onto it, two of them
    // thrown at each other and the rest falling onto one another.
    eng::Object& floor = engine.create("TestFloor");
    floor.setActive(false);
    floor.localPosition = {0, -0.5f, 0};
    floor.add<eng::BoxCollider>().size = {1000, 1, 1000};
    floor.setActive(true);
    for (int i = 0; i < 6; ++i) {
      eng::Object& ball = engine.create("Ball" + std::to_string(i));
      ball.localPosition = {i < 2 ? static_cast<float>(i) * 4.0f : 0.3f * static_cast<float>(i),
                            i < 2 ? 0.4f : 1.0f * static_cast<float>(i), 3.0f};
      ball.add<eng::SphereCollider>().radius = 0.4f;
      auto& body = ball.add<eng::Body>();
      body.freezeRotation = i % 2 == 0;  // some slide to a stop, some roll
      body.velocity = {i == 0 ? 3.0f : (i == 1 ? -3.0f : 0.0f), 0, 0};
    }
    eng::input().setVirtualAxis("Vertical", 1);
    for (int second = 0; second < 60; ++second) {
      eng::input().setVirtualAxis("Horizontal", (second / 5) % 2 == 0 ? 0.5f : -0.5f);
      engine.stepSeconds(1);
    }
    eng::input().clear();
    for (const auto& o : engine.objects()) {
      if (!o->get<eng::Body>()) continue;
      eng::Vec3 p = o->position();
      eng::Quat q = o->rotation();
      seen.push_back({o->name, {p.x, p.y, p.z, q.w, q.x, q.y, q.z}});
    }
  }
  return seen;
}

TEST(ParkDeterminism, TheSameMinuteTwiceLeavesEveryBodyInTheSamePlaceToTheBit) {
  const std::vector<Placement> first = playAMinute();
  const std::vector<Placement> second = playAMinute();
  ASSERT_GT(first.size(), 6u) << "the park's own bodies and the balls";
  ASSERT_EQ(first.size(), second.size());
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i].name, second[i].name);
    EXPECT_EQ(std::memcmp(first[i].numbers, second[i].numbers, sizeof first[i].numbers), 0)
        << first[i].name << " ended at (" << first[i].numbers[0] << ", " << first[i].numbers[1] << ", "
        << first[i].numbers[2] << ") once and (" << second[i].numbers[0] << ", " << second[i].numbers[1] << ", "
        << second[i].numbers[2] << ") the other time";
  }
  // The balls did fall and land: the minute was not spent standing still.
  for (const Placement& p : first) {
    if (p.name.rfind("Ball", 0) != 0) continue;
    EXPECT_NEAR(p.numbers[1], 0.4f, 0.05f) << p.name << " rests on the floor";
  }
}

}  // namespace
