// Pictures and textures drawn in code: the same ask gives the same pixels, textures tile
// without a seam where the picture wraps, and the coin and the fed app icons are what they say.
// The scenes' pictures are painted only when their pixels are first read.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>

#include "content/builders.h"
#include "content/game_scenes.h"
#include "content/pictures.h"
#include "content/surfaces.h"
#include "engine/render.h"
#include "park/GameManagerScript.h"

namespace {

int at(const eng::Picture& p, int x, int y, int channel) {
  return p.pixels()[(static_cast<size_t>(y) * static_cast<size_t>(p.width) + static_cast<size_t>(x)) * 4 +
                    static_cast<size_t>(channel)];
}

// The mean difference between columns a and b, over every row and colour.
double columnGap(const eng::Picture& p, int a, int b) {
  double sum = 0;
  for (int y = 0; y < p.height; ++y)
    for (int c = 0; c < 3; ++c) sum += std::abs(at(p, a, y, c) - at(p, b, y, c));
  return sum / (p.height * 3);
}

TEST(Textures, AreTheSameEachTimeAndTileWithoutASeam) {
  using content::Texture;
  for (Texture t : {Texture::Grass, Texture::Gravel, Texture::Metal, Texture::Water, Texture::Wood}) {
    SCOPED_TRACE(static_cast<int>(t));
    const eng::Picture p = content::makeTexture(t, 128);
    ASSERT_EQ(p.pixels().size(), 128u * 128u * 4u);
    EXPECT_EQ(p.pixels(), content::makeTexture(t, 128).pixels());
    // Across the wrap (last column to first) it changes no more than between neighbours inside.
    double inside = 0;
    for (int x = 1; x < 128; ++x) inside += columnGap(p, x - 1, x);
    inside /= 127;
    EXPECT_LT(columnGap(p, 127, 0), inside * 2.5 + 1);
  }
}

TEST(Textures, LooksOfTheGroundFollowTheWorldAndWaterIsWater) {
  EXPECT_TRUE(content::surfaceOf("Grass")->followsWorld);
  ASSERT_NE(content::surfaceOf("Paving")->texture, nullptr);
  EXPECT_EQ(content::surfaceOf("Paving")->texture()->width, 256);
  EXPECT_TRUE(content::surfaceOf("PoolWater")->water);
  EXPECT_FALSE(content::surfaceOf("RedCar")->water);
  EXPECT_EQ(content::surfaceOf("NoSuchLook"), nullptr);
  // A material carries its look's surface, so a display needs no table of looks.
  EXPECT_EQ(content::material("PoolWater")->surface, content::surfaceOf("PoolWater"));
}

TEST(Pictures, TheCoinIsRoundOnAClearGround) {
  const auto coin = content::coinPicture();
  ASSERT_GT(coin->width, 16);
  EXPECT_EQ(at(*coin, 0, 0, 3), 0) << "a corner is clear";
  EXPECT_EQ(at(*coin, coin->width / 2, coin->height / 2, 3), 255) << "the middle is solid";
  EXPECT_GT(at(*coin, coin->width / 4, coin->height / 2, 0), at(*coin, coin->width / 4, coin->height / 2, 2))
      << "gold: more red than blue";
}

TEST(Pictures, FedIconsTakeTheirSizeAndDifferByAddress) {
  const eng::Picture a = content::appIcon(40, 30, 1), b = content::appIcon(40, 30, 2);
  EXPECT_EQ(a.width, 40);
  EXPECT_EQ(a.height, 30);
  EXPECT_EQ(a.pixels(), content::appIcon(40, 30, 1).pixels());
  EXPECT_NE(a.pixels(), b.pixels());
  const eng::Picture tiny = content::appIcon(1, 1, 7);
  EXPECT_EQ(tiny.pixels().size(), 4u);
}

}  // namespace

namespace {

// The share of a picture's pixels close to a colour.
double shareOf(const eng::Picture& p, int r, int g, int b) {
  int n = 0;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      n += std::abs(at(p, x, y, 0) - r) + std::abs(at(p, x, y, 1) - g) + std::abs(at(p, x, y, 2) - b) < 40;
  return static_cast<double>(n) / (p.width * p.height);
}

// The signs carry their lettering and pictures, upright on a box's face: the first texture row
// is the foot of the face, so the board's lettering lies in the rows counted last here.
TEST(Pictures, TheBumperCarSignsHaveAFaceNotABlankSlab) {
  const auto arena = content::bumperCarSignPicture();
  ASSERT_EQ(arena->width, 768);
  EXPECT_GT(shareOf(*arena, 0xff, 0xd4, 0x00), 0.4) << "a yellow board";
  EXPECT_GT(shareOf(*arena, 0xb0, 0x1e, 0x1e), 0.03) << "red lettering";
  EXPECT_GT(shareOf(*arena, 0x1e, 0x88, 0xe5), 0.005) << "a blue bumper car";
  const auto thisWay = content::bumperCarsThisWayPicture();
  EXPECT_GT(shareOf(*thisWay, 0x38, 0xb0, 0x00), 0.02) << "a green arrow";
  EXPECT_GT(shareOf(*thisWay, 0x1e, 0x3a, 0x8a), 0.01) << "blue lettering";
  // "BUMPER CARS" runs along the top of the this-way sign, the car and the arrow below it.
  double lettersHigh = 0, lettersLow = 0;
  for (int y = 0; y < thisWay->height; ++y)
    for (int x = 0; x < thisWay->width; ++x)
      if (std::abs(at(*thisWay, x, y, 0) - 0x1e) + std::abs(at(*thisWay, x, y, 2) - 0x8a) < 30)
        (y > thisWay->height / 2 ? lettersHigh : lettersLow) += 1;
  EXPECT_GT(lettersHigh, 4 * lettersLow);
}

}  // namespace

namespace {

class ScenePictures : public content_test::GameScenesTest {};

// The pictures a scene shows: its UI images' and its materials' textures.
void collectShown(const eng::Engine& e, std::set<std::shared_ptr<const eng::Picture>>& into) {
  for (const auto& o : e.objects()) {
    if (const auto* image = o->get<eng::Image>(); image && image->picture) into.insert(image->picture);
    if (const auto* r = o->get<eng::MeshRenderer>(); r && r->material) {
      if (r->material->mainTexture) into.insert(r->material->mainTexture);
      for (const auto& [name, t] : r->material->textures)
        if (t) into.insert(t);
    }
  }
}

// A headless run builds every screen and the park without painting a pixel of them; the first
// read paints a picture, once, to what painting it at once gives, even after its scene is gone.
TEST_F(ScenePictures, AreNotPaintedUntilTheirPixelsAreRead) {
  const size_t before = eng::paintedPictures();
  std::set<std::shared_ptr<const eng::Picture>> shown;
  for (const char* scene : {"Launch", "MainMenu", "CharcterSelection", "ModeSelection", "Level1"}) {
    engine().loadSceneNow(scene);
    frames(2);
    collectShown(engine(), shown);
  }
  EXPECT_EQ(eng::paintedPictures(), before) << "painted while the scenes were built and run";

  // Each tube's icon as its model paints at once, while the park still holds the model.
  std::vector<std::pair<std::shared_ptr<const eng::Picture>, std::vector<unsigned char>>> tubes;
  const GameManagerScript& gm = *GameManagerScript::instance;
  for (size_t n = 0; n < gm.Tubes.size(); ++n) {
    const eng::Object* icon = nullptr;
    for (const auto& o : engine().objects())
      if (o->name == "TubeIcon" + std::to_string(n)) icon = o.get();
    ASSERT_TRUE(icon && icon->get<eng::Image>()->picture);
    const auto* r = gm.Tubes[n]->find("TubeController/TubeMesh")->get<eng::MeshRenderer>();
    tubes.emplace_back(icon->get<eng::Image>()->picture,
                       content::modelPicture(r->mesh, r->material->color, 128).pixels());
  }
  EXPECT_EQ(tubes.size(), 4u);

  engine().loadSceneNow("MainMenu");
  frames(1);
  size_t waiting = 0;
  for (const auto& p : shown) waiting += !p->painted();
  const size_t painted = eng::paintedPictures();
  for (const auto& p : shown) {
    SCOPED_TRACE(p->source);
    EXPECT_GT(p->width, 0);
    EXPECT_EQ(p->pixels().size(), static_cast<size_t>(p->width) * static_cast<size_t>(p->height) * 4);
    EXPECT_TRUE(p->painted());
  }
  EXPECT_EQ(eng::paintedPictures() - painted, waiting) << "each painted once";
  for (const auto& p : shown) p->pixels();
  EXPECT_EQ(eng::paintedPictures() - painted, waiting) << "and not again";
  for (const auto& [picture, atOnce] : tubes) EXPECT_EQ(picture->pixels(), atOnce) << picture->source;
}

}  // namespace
