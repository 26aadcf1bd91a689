// The tube panel shows each tube as its own model draws it: a picture per tube, no two alike,
// in which the tube's own colour covers a good part of the card.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "content/builders.h"
#include "content/game_scenes.h"
#include "engine/render.h"
#include "park/GameManagerScript.h"

namespace {

class TubeIcons : public content_test::GameScenesTest {};

// The share of the picture's pixels whose colour has the hue of `c` (shaded lighter or darker).
double shareOfHue(const eng::Picture& p, eng::Color c) {
  const float top = std::max({c.r, c.g, c.b});
  size_t hits = 0;
  for (size_t i = 0; i + 3 < p.pixels().size(); i += 4) {
    const float r = p.pixels()[i] / 255.0f, g = p.pixels()[i + 1] / 255.0f, b = p.pixels()[i + 2] / 255.0f;
    const float m = std::max({r, g, b});
    if (m < 0.05f || p.pixels()[i + 3] < 200) continue;
    const float dr = r / m - c.r / top, dg = g / m - c.g / top, db = b / m - c.b / top;
    hits += dr * dr + dg * dg + db * db < 0.05f;
  }
  return static_cast<double>(hits) / static_cast<double>(p.pixels().size() / 4);
}

TEST_F(TubeIcons, EachTubesPictureIsDrawnFromItsOwnModel) {
  engine().loadSceneNow("Level1");
  frames(2);
  GameManagerScript& gm = *GameManagerScript::instance;
  std::set<std::vector<unsigned char>> seen;
  for (size_t n = 0; n < gm.Tubes.size(); ++n) {
    SCOPED_TRACE(n);
    const eng::Object* icon = nullptr;
    for (const auto& o : engine().objects())
      if (o->name == "TubeIcon" + std::to_string(n)) icon = o.get();
    ASSERT_TRUE(icon && icon->get<eng::Image>()->picture);
    const eng::Picture& p = *icon->get<eng::Image>()->picture;
    EXPECT_EQ(p.width, 128);
    EXPECT_EQ(p.height, 128);
    const eng::Color colour =
        gm.Tubes[n]->find("TubeController/TubeMesh")->get<eng::MeshRenderer>()->material->color;
    EXPECT_GT(shareOfHue(p, colour), 0.12) << "the tube's own colour";
    EXPECT_TRUE(seen.insert(p.pixels()).second) << "like another tube's";
  }
}

}  // namespace
