// The radar: fifteen attractions, each shown in place when near and on the rim when far.
#include "characters/RadarScript.h"

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/layers.h"
#include "engine/log.h"
#include "support/fixtures.h"

namespace {

using eng::Object;
using eng::Vec3;

// Used both as the switching distance and as the distance of the rim markers from the reference
// point.
constexpr float kRadius = 40;

class RadarTest : public testing_support::EngineTest {
 protected:
  RadarTest() {
    walker.localRotation = eng::Quat::euler(0, 30, 0);
    help.setParent(&walker, false);
  }
  // Fifteen attractions: the first at `first`, the others far off in a row.
  RadarScript& build(Vec3 first, size_t count = RadarScript::kTracked) {
    Object& rig = engine().create("Rig");
    // Inactive until everything is filled in, because the radar makes its icons from these fields
    // when it wakes.
    rig.setActive(false);
    Object& arrow = engine().create("Arrow", &rig);
    auto& radar = rig.add<RadarScript>();
    const char* kinds[] = {"Swing", "Lift", "Animal", "Boat", "Car"};
    // In the same order as the kinds above, so that each slot gets the template of its own name.
    eng::Handle<Object>* slots[] = {&radar.radarTemplateSwing, &radar.radarTemplateLift, &radar.radarTemplateAnimal,
                                    &radar.radarTemplateBoat, &radar.radarTemplateCar};
    for (int k = 0; k < 5; ++k) *slots[k] = engine().createTemplate(std::string("Icon") + kinds[k]);
    for (size_t i = 0; i < count; ++i) {
      Object& a = engine().create("Attraction" + std::to_string(i));
      // The others stand at x = 510, 520 and so on, far outside the radius, so only the first can
      // change between near and far.
      a.setPosition(i == 0 ? first : Vec3{500.0f + 10.0f * static_cast<float>(i), 0, 0});
      radar.trackedObjects.push_back(a);
    }
    radar.radarParent = engine().create("Icons");
    radar.switchDistance = kRadius;
    radar.Arrow = arrow;
    // A static member, so each build must point it at this test's own object.
    RadarScript::helpTransform = help;
    rig.setActive(true);
    return radar;
  }
  static int layer(const char* name) { return eng::layerNamed(name); }
  std::vector<Object*> icons() const {
    Object* parent = engine_->find("Icons");
    return parent ? parent->children() : std::vector<Object*>{};
  }
  Object& walker = engine().create("Walker");
  Object& help = engine().create("Help");
};

TEST_F(RadarTest, MakesTwoFlatIconsPerAttractionOfItsKindBelowTheParent) {
  RadarScript& radar = build({10, 0, 0});
  EXPECT_EQ(RadarScript::instance.get(), &radar);
  // No frame has run yet, so the icons come from the activation alone.
  const std::vector<Object*> all = icons();
  ASSERT_EQ(all.size(), 30u);
  // The in-place icons first, in attraction order, then the rim markers.
  const char* expected[] = {"IconSwing", "IconSwing",  "IconSwing", "IconSwing", "IconSwing",
                            "IconSwing", "IconSwing",  "IconSwing", "IconLift",  "IconLift",
                            "IconLift",  "IconAnimal", "IconBoat",  "IconCar",   "IconCar"};
  // The kind depends on the place in the list: eight swings, three lifts, one animal, one boat and
  // two cars.
  for (size_t i = 0; i < 15; ++i) {
    EXPECT_EQ(all[i]->name, std::string(expected[i]) + "(Clone)") << i;
    EXPECT_EQ(all[15 + i]->name, all[i]->name) << i;
    EXPECT_TRUE(eng::nearlyEqual(all[i]->rotation(), eng::Quat::euler(90, 0, 0)));
  }
  EXPECT_TRUE(eng::nearlyEqual(all[0]->position(), {10, 0, 0}));
}

struct Case {
  const char* what;
  Vec3 at;    // the attraction, with the reference point at the origin
  bool near;  // shown in place
};

class RadarBoundary : public RadarTest, public testing::WithParamInterface<Case> {};

// Icons 0 and 15 are the two for the first attraction. Both stay in the scene, and the layer alone
// decides which of them shows.
TEST_P(RadarBoundary, NearShowsInPlaceFarShowsOnTheRimAlongTheDirection) {
  const Case& c = GetParam();
  build(c.at);
  frames(1);
  const std::vector<Object*> all = icons();
  Object& icon = *all[0];
  Object& border = *all[15];
  EXPECT_EQ(icon.layer, layer(c.near ? "Radar" : "Invisible")) << c.what;
  EXPECT_EQ(border.layer, layer(c.near ? "Invisible" : "Radar")) << c.what;
  if (!c.near) {
    // A marker lies on the line to the attraction at exactly the radius. The height counts too, so
    // a rim marker may stand above or below the reference point.
    EXPECT_TRUE(eng::nearlyEqual(border.position(), c.at.normalized() * kRadius, 1e-3f))
        << c.what << ": " << testing::PrintToString(border.position());
  }
}

// The radius itself still counts as near. Distance is measured in space and not on the map: (30,
// 30, 0) is only 30 away on the map but 42.4 in all, so it is far.
INSTANTIATE_TEST_SUITE_P(Distances, RadarBoundary,
                         testing::Values(Case{"exactly at the radius", {0, 0, kRadius}, true},
                                         Case{"exactly at the radius, slanting", {24, 0, -32}, true},
                                         Case{"just past the radius", {0, 0, kRadius + 0.01f}, false},
                                         Case{"well inside", {5, 0, 5}, true},
                                         Case{"near on the map but high above", {30, 30, 0}, false},
                                         Case{"far behind and below", {-60, -20, 10}, false}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(RadarTest, AllFarPutsFifteenMarkersOnTheCircleAndNoIconInPlace) {
  build({300, 0, 0});
  // Away from the origin, so that a circle drawn around the wrong centre would be noticed.
  help.setPosition({3, 0, 4});
  frames(1);
  const std::vector<Object*> all = icons();
  for (size_t i = 0; i < 15; ++i) {
    EXPECT_EQ(all[i]->layer, layer("Invisible"));
    EXPECT_EQ(all[15 + i]->layer, layer("Radar"));
    // The rim is centred on the reference point, wherever that has moved.
    EXPECT_NEAR(eng::distance(all[15 + i]->position(), {3, 0, 4}), kRadius, 1e-3f);
  }
  // Turning the reference point is how the rim direction was found: it faces the last one.
  EXPECT_TRUE(eng::nearlyEqual(help.forward(), (all[14]->position() - help.position()).normalized(), 1e-4f));
  // Finding the directions turns the reference point but must not move it.
  EXPECT_TRUE(eng::nearlyEqual(help.position(), {3, 0, 4}));
}

TEST_F(RadarTest, WalkingTowardsAnAttractionSwitchesInTheFrameItComesWithinTheRadius) {
  build({0, 0, 50});
  for (float z = 0; z <= 12; z += 1) {
    help.setPosition({0, 0, z});
    frames(1);
    // At z = 9 the attraction is 41 away and hidden; at z = 10 it is exactly 40 away and has to
    // show in that same frame.
    EXPECT_EQ(icons()[0]->layer, layer(50 - z <= kRadius ? "Radar" : "Invisible")) << z;
  }
}

TEST_F(RadarTest, TheRigFollowsThePointAndTheArrowTakesItsParentsHeading) {
  RadarScript& radar = build({10, 0, 0});
  // The reference point is a child of the walker and comes along, so the rig has to end up at (7,
  // 1, -2).
  walker.setPosition({7, 1, -2});
  frames(1);
  EXPECT_TRUE(eng::nearlyEqual(radar.object().position(), help.position()));
  // The arrow takes the walker's 30 degrees. The reference point's own heading would not do, since
  // it is turned towards the attractions in each frame.
  EXPECT_TRUE(eng::nearlyEqual(radar.Arrow->rotation(), eng::Quat::euler(0, 30, 0)));
  RadarScript::helpTransform = {};
  walker.setPosition({50, 0, 50});
  frames(1);  // with no point to follow the rig stays
  EXPECT_TRUE(eng::nearlyEqual(radar.object().position(), {7, 1, -2}));
}

TEST_F(RadarTest, TooFewAttractionsIsAnErrorLineAndTheRestStillWork) {
  // One short of the full list. The error does not stop the others: 14 attractions still get two
  // icons each, 28 in all.
  build({0, 0, 50}, 14);
  frames(1);
  EXPECT_TRUE(
      eng::log::contains("RadarScript: 14 tracked attractions where 15 are needed; the missing ones get no icons"));
  EXPECT_EQ(icons().size(), 28u);
}

}  // namespace
