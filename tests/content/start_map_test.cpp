// The start-point screen's map names the chosen point: a pin on its dot with its name, from the
// point the screen stores as it opens to each one a button chooses; the outline round the
// chosen button leaves its caption clear.
#include <gtest/gtest.h>

#include <string>

#include "content/builders.h"
#include "content/game_scenes.h"
#include "engine/ui.h"

namespace {

class StartMap : public content_test::GameScenesTest {
 protected:
  void SetUp() override {
    GameScenesTest::SetUp();
    engine().loadSceneNow("ModeSelection");
    frames(2);
  }
  void expectPinOn(int n) {
    const eng::Object* pin = engine().find("ChosenPointPin");
    const eng::Object* dot = engine().find("StartPointDot" + std::to_string(n));
    ASSERT_TRUE(pin && dot && pin->activeInHierarchy());
    EXPECT_EQ(pin->parent(), dot->parent());
    EXPECT_EQ(pin->localPosition->x, dot->localPosition->x);
    EXPECT_EQ(pin->localPosition->y, dot->localPosition->y);
    EXPECT_EQ(testing_support::labelText("ChosenPointText"), content::startPoints()[static_cast<size_t>(n)].name);
  }
};

TEST_F(StartMap, ThePinFollowsTheChosenPointFromTheOneStoredOnEntry) {
  expectPinOn(13);
  for (int n : {4, 0, 15}) {
    ASSERT_TRUE(testing_support::press("StartPointButton" + std::to_string(n)));
    frames(1);
    SCOPED_TRACE(n);
    expectPinOn(n);
  }
}

TEST_F(StartMap, TheChosenButtonsOutlineLeavesItsMiddleClear) {
  const eng::Image* glow = engine().find("GlowImage")->get<eng::Image>();
  ASSERT_TRUE(glow->picture);
  const eng::Picture& p = *glow->picture;
  const size_t middle = (static_cast<size_t>(p.height / 2) * static_cast<size_t>(p.width) + static_cast<size_t>(p.width / 2)) * 4;
  EXPECT_EQ(p.pixels()[middle + 3], 0) << "nothing over the caption";
  EXPECT_EQ(p.pixels()[(static_cast<size_t>(p.height / 2) * static_cast<size_t>(p.width) + 2) * 4 + 3], 255)
      << "a solid edge";
}

}  // namespace
