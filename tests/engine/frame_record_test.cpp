// The frame record, built with no display: what is culled and why at each quality step, still
// solids merged and unmerged, a figure's far parts by its size on the screen, which shadow
// map each caster goes to and when each map is drawn again, and the view through a camera
// that moves.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/builders.h"
#include "content/figures/figures.h"
#include "engine/frame_builder.h"
#include "engine/frame_record.h"
#include "engine/render.h"
#include "support/fixtures.h"

namespace {

using eng::Culled;
using eng::ShadowMapKind;
using eng::Vec3;

// Each test creates its objects, calls build() once or many times and then asks the record what
// became of them. The builder and the record live as long as the test, so passes add up: batches
// form and shadow maps settle only over repeated builds. A test that moves something must build
// again before it looks.
class FrameRecordTest : public testing_support::EngineTest {
 protected:
  // A camera at the origin looking along +z (forward).
  eng::Camera& camera(Vec3 at = {}) {
    eng::Object& o = engine().create("Eye");
    o.localPosition = at;
    return o.add<eng::Camera>();
  }
  // Makes a root object, so `at` is a world position until a test gives the box a parent and sets
  // its local position anew. The look picks the material by name, and that decides whether a box
  // is drawn solid, as water or as ground.
  eng::Object& box(const std::string& name, Vec3 at, float size = 1, const std::string& look = "Metal") {
    eng::Object& o = engine().create(name);
    o.localPosition = at;
    o.localScale = {size, size, size};
    o.add<eng::MeshRenderer>().material = content::material(look);
    return o;
  }
  // Returns the fixture's own record, which the next call fills again. Pointers into its items
  // should therefore not be kept across builds; tests copy out the values they want to compare
  // later.
  const eng::FrameRecord& build(const eng::Camera* c, int level = 4, int width = 1280, int height = 720) {
    builder.build(record, engine(), c, width, height, eng::renderQuality(level));
    return record;
  }
  eng::FrameBuilder builder;
  eng::FrameRecord record;
};

// The three large boxes stand clear of every draw distance tested: 140 falls between 100 and 200,
// 240 between 200 and 300, and 400 beyond them all. With boxes only 4 wide, it makes no difference
// whether the distance is taken to the centre or to an edge.
TEST_F(FrameRecordTest, EachQualityStepCullsPastItsDrawDistanceAndAlwaysWhatIsBehindOrASpeck) {
  const eng::Camera& eye = camera();
  eng::Object& at100 = box("At100", {0, 0, 100}, 4);
  eng::Object& at200 = box("At200", {0, 0, 200}, 4);
  eng::Object& at300 = box("At300", {0, 0, 300}, 4);
  // Twenty metres is within even the shortest reach, so distance cannot be the reason for leaving
  // this box out.
  eng::Object& behind = box("Behind", {0, 0, -20});
  // At 50 it is ahead of the camera and inside every reach, but it spans only 0.05 / 50 = 0.001
  // radian, so its size alone rules it out.
  eng::Object& speck = box("Speck", {0, 0, 50}, 0.05f);
  struct Case {
    int level;
    float reach;
    bool drawn100, drawn200, drawn300;
  };
  for (const Case& c : {Case{0, 140, true, false, false}, Case{2, 240, true, true, false},
                        Case{4, 400, true, true, true}}) {
    SCOPED_TRACE(c.level);
    // A builder of its own makes each quality step a first pass, with nothing kept from the step
    // before.
    eng::FrameBuilder fresh;
    fresh.build(record, engine(), &eye, 1280, 720, eng::renderQuality(c.level));
    EXPECT_EQ(record.reach, c.reach);
    EXPECT_EQ(record.farClip, c.reach) << "the projection ends where the draw distance does";
    EXPECT_EQ(record.shadows, c.level > 0);
    // The first element fixes the pair type, to which the braced ones after it are converted. Each
    // box must be found in exactly one place: among the drawn items or among the culled ones, with
    // its reason.
    for (auto [o, drawn] : {std::pair{&at100, c.drawn100}, {&at200, c.drawn200}, {&at300, c.drawn300}}) {
      SCOPED_TRACE(o->name);
      EXPECT_EQ(record.itemOf(*o) != nullptr, drawn);
      const eng::CulledRecord* why = record.culledOf(*o);
      EXPECT_EQ(why != nullptr, !drawn);
      if (why) {
        EXPECT_EQ(why->why, Culled::PastDrawDistance) << eng::culledName(why->why);
      }
    }
    ASSERT_NE(record.culledOf(behind), nullptr);
    EXPECT_EQ(record.culledOf(behind)->why, Culled::OutOfView);
    ASSERT_NE(record.culledOf(speck), nullptr);
    EXPECT_EQ(record.culledOf(speck)->why, Culled::Speck);
  }
}

// Opaque surfaces go near to far so that the depth test can reject what is hidden behind them;
// see-through ones go far to near because each blends over what is already drawn. One build is too
// few for a batch to form, so each of the four boxes has an item of its own.
TEST_F(FrameRecordTest, DrawsOpaqueNearToFarThenSeeThroughFarToNear) {
  const eng::Camera& eye = camera();
  // Made before the nearer box, so the order of creation cannot pass for the sorted one.
  box("Far", {0, 0, 40});
  box("Near", {0, 0, 10});
  box("WaterFar", {2, 0, 30}, 1, "PoolWater");
  box("WaterNear", {2, 0, 15}, 1, "PoolWater");
  build(&eye);
  ASSERT_EQ(record.items.size(), 4u);
  const char* order[] = {"Near", "Far", "WaterFar", "WaterNear"};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(record.items[i].object->name, order[i]) << i;
    // Keys must rise strictly across the whole list, including the step from the last opaque item
    // to the first see-through one: a single key carries both orders.
    if (i > 0) {
      EXPECT_LT(record.items[i - 1].key, record.items[i].key);
    }
  }
  EXPECT_EQ(record.items[2].variant, eng::SurfaceVariant::Water);
  EXPECT_NE(record.items[0].surface->texture, nullptr) << "the surface travels on the material";
}

TEST_F(FrameRecordTest, AStillSolidJoinsItsBatchAfterKeepingStillAndLeavesItWhenItMoves) {
  const eng::Camera& eye = camera();
  eng::Object& a = box("A", {0, 0, 20});
  eng::Object& b = box("B", {3, 0, 20});
  // Still for the first passes, it is drawn on its own; its place then counts as kept, and once
  // its look has also stayed as long it joins a batch.
  const uint32_t still = eng::StillBatches::kStillPasses;
  uint32_t pass = 0;
  // `pass` counts the builds already made. The loop ends at the build that puts A into a batch, or
  // gives up after three still periods so that a batch that never forms fails the checks below
  // instead of hanging.
  for (; pass < 3 * still && record.batchOf(a) < 0; ++pass) {
    if (pass == still) {
      EXPECT_NE(record.itemOf(a), nullptr) << "not still long enough yet";
    }
    build(&eye);
  }
  EXPECT_GT(pass, still);
  // One period for the place, one for the look and two passes to spare. If the period were 10, the
  // batch would have to appear after 11 to 22 builds.
  EXPECT_LE(pass, 2 * still + 2);
  EXPECT_EQ(record.itemOf(a), nullptr);
  const int batch = record.batchOf(a);
  ASSERT_GE(batch, 0);
  EXPECT_EQ(record.batchOf(b), batch) << "one look, one square of ground: one batch";
  EXPECT_EQ(record.batches[batch].anchor, nullptr);
  // Both boxes have the same shape, so half of this count is what one of them alone must leave in
  // the merged mesh.
  const size_t both = record.batches[batch].mesh->vertices.size();

  a.localPosition = {0, 1, 20};
  build(&eye);
  EXPECT_NE(record.itemOf(a), nullptr) << "a solid that moved is drawn on its own again";
  EXPECT_EQ(record.batchOf(a), -1);
  ASSERT_GE(record.batchOf(b), 0);
  EXPECT_EQ(record.batches[record.batchOf(b)].mesh->vertices.size(), both / 2) << "merged again without it";
  // B is the last member by now, so switching it off must leave no batch in the record at all.
  b.get<eng::MeshRenderer>()->setEnabled(false);
  build(&eye);
  EXPECT_EQ(record.batchOf(b), -1) << "a solid switched off leaves its batch";
  EXPECT_TRUE(record.batches.empty());
}

TEST_F(FrameRecordTest, ARidesPartsStillOnTheirArmAreMergedInTheArmsAxesAndDrawnWhereItIs) {
  const eng::Camera& eye = camera();
  eng::Object& arm = engine().create("Arm");
  arm.localPosition = {0, 0, 20};
  eng::Object& seat = box("Seat", {}, 1);
  seat.setParent(&arm, false);
  seat.localPosition = {2, 0, 0};
  for (int pass = 0; pass < 3 * static_cast<int>(eng::StillBatches::kStillPasses); ++pass) {
    // The arm turns one degree before each build, so the seat's world placement keeps changing.
    // Only its unchanged place relative to the arm can count as still.
    arm.setEulerAngles({0, static_cast<float>(pass), 0});
    build(&eye);
  }
  const int batch = record.batchOf(seat);
  ASSERT_GE(batch, 0);
  EXPECT_EQ(record.batches[batch].anchor, &arm);
  const eng::DrawItem* drawn = nullptr;
  for (const eng::DrawItem& i : record.items)
    if (i.batch == batch) drawn = &i;
  ASSERT_NE(drawn, nullptr);
  // The merged vertices are in the arm's axes, where the seat's centre is {2, 0, 0}. The item's
  // model matrix must carry that point to the seat's present world position.
  const Vec3 seatAt = eng::transformPoint(drawn->model, Vec3{2, 0, 0});
  EXPECT_LT(eng::distance(seatAt, seat.position()), 1e-3f) << "drawn where the arm has turned it";
}

// A batch left empty is dropped after a while and lends its room to the next one formed: a
// glowing ride's three seats, then a plain ride's one seat in the same room.
TEST_F(FrameRecordTest, ABatchFormedInTheRoomOfADroppedOneShowsOnlyItsOwnMembersLookAndMesh) {
  const eng::Camera& eye = camera();
  // A copy, because the plain seat later uses the shared Metal material, which must not gain the
  // glow. The `_Illum` entry is enough to make the surface glow even with a null texture, as the
  // variant check below shows.
  auto glowing = std::make_shared<eng::Material>(*content::material("Metal"));
  glowing->textures["_Illum"] = nullptr;
  // Turns the arm while its seats keep their local places, so any batch that forms is tied to the
  // arm. Returns the seat's batch number, negative if it joined none.
  auto spin = [&](eng::Object& arm, const eng::Object& seat) {
    for (int pass = 0; pass < 3 * static_cast<int>(eng::StillBatches::kStillPasses); ++pass) {
      arm.setEulerAngles({0, static_cast<float>(pass), 0});
      build(&eye);
    }
    return record.batchOf(seat);
  };
  // The pointer leads into the record's items, so it is good only until the next build.
  auto drawOf = [&](int batch) -> const eng::DrawItem* {
    for (const eng::DrawItem& i : record.items)
      if (i.batch == batch) return &i;
    return nullptr;
  };

  eng::Object& first = engine().create("First");
  first.localPosition = {0, 0, 20};
  eng::Object* firstSeat = nullptr;
  for (int i = 0; i < 3; ++i) {
    firstSeat = &box("GlowingSeat", {}, 1);
    firstSeat->get<eng::MeshRenderer>()->material = glowing;
    firstSeat->setParent(&first, false);
    firstSeat->localPosition = {static_cast<float>(i), 0, 0};
  }
  const int before = spin(first, *firstSeat);
  ASSERT_GE(before, 0);
  ASSERT_EQ(record.batches[before].members->size(), 3u);
  // Kept just to compare addresses after the batch is gone; it is not read through later.
  const eng::Mesh* room = record.batches[before].mesh;
  ASSERT_NE(drawOf(before), nullptr);
  // Copied now, since later builds refill the items. As the new batch reuses the same mesh
  // address, the version is what tells the two meshes apart.
  const uint64_t oldVersion = drawOf(before)->meshVersion;
  ASSERT_EQ(drawOf(before)->variant, eng::SurfaceVariant::Glows);

  first.setActive(false);
  for (int pass = 0; pass < 700; ++pass) build(&eye);  // long enough for the empty one to be dropped
  EXPECT_TRUE(record.batches.empty());

  eng::Object& second = engine().create("Second");
  second.localPosition = {0, 0, 20};
  eng::Object& seat = box("PlainSeat", {}, 1);
  seat.setParent(&second, false);
  // The glowing seats stood at x = 0, 1 and 2 with z = 0, so a place left over from them cannot
  // match this one.
  seat.localPosition = {0, 0, 2};
  const int after = spin(second, seat);
  ASSERT_GE(after, 0);
  const eng::BatchRecord& b = record.batches[after];
  // An assertion that stops the test: in a fresh room the checks below would hold without showing
  // anything about reuse.
  ASSERT_EQ(b.mesh, room) << "formed in the dropped one's room, which this test is about";
  EXPECT_EQ(b.anchor, &second);
  ASSERT_EQ(b.members->size(), 1u);
  EXPECT_EQ(b.members->front(), &seat);
  EXPECT_EQ(b.mesh->vertices.size(), seat.get<eng::MeshRenderer>()->drawnMesh().vertices.size());
  const eng::DrawItem* drawn = drawOf(after);
  ASSERT_NE(drawn, nullptr);
  EXPECT_NE(drawn->meshVersion, oldVersion) << "a display keeping the old mesh at this address takes up the new one";
  EXPECT_EQ(drawn->variant, eng::SurfaceVariant::Solid);
  EXPECT_FALSE(drawn->material->glows()) << "the glow of the batch before";
  EXPECT_EQ(drawn->material->name, "Metal");
  const Vec3 seatAt = eng::transformPoint(drawn->model, Vec3{0, 0, 2});
  EXPECT_LT(eng::distance(seatAt, seat.position()), 1e-3f);
}

TEST_F(FrameRecordTest, AFigureSmallOnTheScreenIsDrawnWithItsFarParts) {
  eng::Object& kid = engine().create("Kid");
  content::figures::addFigure(kid, 0, 0);
  eng::Object& eyeObject = engine().create("Eye");
  auto& eye = eyeObject.add<eng::Camera>();
  frames(1);
  size_t nearVertices = 0;
  struct Case {
    float distance;
    int height;
    bool far;
  };
  // Size on the screen goes with image height over distance: 720/4 = 180 and 8000/40 = 200 keep
  // the near parts, while 720/40 = 18 and 60/4 = 15 take the far ones. Neither distance nor height
  // decides alone. A near case must come first, as it sets the vertex count that far cases are
  // measured against.
  for (const Case& c : {Case{4, 720, false}, Case{40, 720, true}, Case{40, 8000, false}, Case{4, 60, true}}) {
    SCOPED_TRACE(std::to_string(c.distance) + " m, " + std::to_string(c.height) + " px");
    eyeObject.localPosition = {0, 1, -c.distance};
    build(&eye, 4, c.height * 16 / 9, c.height);
    const eng::FigureRecord* f = record.figureOf(kid);
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->seen);
    EXPECT_EQ(f->farParts, f->pixels < eng::FrameBuilder::kFarFigurePixels);
    EXPECT_EQ(f->farParts, c.far) << f->pixels << " px";
    if (!c.far && nearVertices == 0) nearVertices = record.seenFigures.vertices.size();
    if (c.far) {
      EXPECT_LT(record.seenFigures.vertices.size(), nearVertices / 2);
    }
    EXPECT_FALSE(record.shadowFigures.empty()) << "its shadow comes from the far parts at any size";
  }
}

TEST_F(FrameRecordTest, EachCasterGoesToItsShadowMapAndEachMapIsDrawnAgainByItsRule) {
  eng::Camera& eye = camera({0, 2, 0});
  eng::Object& near = box("NearMover", {0, 0, 10});
  eng::Object& far = box("FarMover", {0, 0, 60});
  eng::Object& still = box("Still", {4, 0, 25});
  eng::Object& ground = box("Ground", {0, -0.6f, 20}, 1, "Grass");
  int pass = 0;
  // Both movers swing by a millimetre between odd and even passes, so they differ from the pass
  // before each time and cannot settle into stillness, yet stay practically where they are.
  auto step = [&]() -> const eng::FrameRecord& {
    ++pass;
    near.localPosition = {0.001f * static_cast<float>(pass % 2), 0, 10};
    far.localPosition = {0.001f * static_cast<float>(pass % 2), 0, 60};
    return build(&eye);
  };
  auto redraws = [&](ShadowMapKind k) { return record.map(k).redraw; };
  step();
  for (ShadowMapKind k : {ShadowMapKind::Still, ShadowMapKind::NearMovers, ShadowMapKind::FarMovers})
    EXPECT_TRUE(redraws(k)) << "every map is drawn the first time";
  EXPECT_TRUE(record.castsInto(ShadowMapKind::NearMovers, near));
  EXPECT_TRUE(record.castsInto(ShadowMapKind::FarMovers, far));
  EXPECT_FALSE(record.castsInto(ShadowMapKind::NearMovers, ground) || record.castsInto(ShadowMapKind::Still, ground))
      << "the ground shades nothing standing on it";
  int farDrawn = 0;
  for (int i = 0; i < 6; ++i) {
    step();
    EXPECT_FALSE(redraws(ShadowMapKind::Still)) << "nothing still changed";
    EXPECT_TRUE(redraws(ShadowMapKind::NearMovers));
    // Adds one for each build that redraws the map. Six builds in a row give three whichever of
    // the two alternating frames comes first.
    farDrawn += redraws(ShadowMapKind::FarMovers);
  }
  EXPECT_EQ(farDrawn, 3) << "the far movers' map is drawn every other frame";

  while (record.batchOf(still) < 0 && pass < 100) step();
  // The loop above stops at the very build in which the box joined its batch, so this record is
  // the one that must ask for the redraw. The quiet step that follows shows that the request lasts
  // one frame.
  EXPECT_TRUE(redraws(ShadowMapKind::Still)) << "a batch in world axes changed: the still map is drawn again";
  EXPECT_TRUE(record.castsInto(ShadowMapKind::Still, still));
  step();
  EXPECT_FALSE(redraws(ShadowMapKind::Still));
  still.localPosition = {4, 0, 26};
  step();
  EXPECT_TRUE(redraws(ShadowMapKind::Still)) << "it left its batch";
  EXPECT_FALSE(record.castsInto(ShadowMapKind::Still, still));

  // A quiet step first, so that the redraw of the still map checked next comes from the camera's
  // move and not from the box that just left its batch.
  step();
  eye.object().localPosition = {0, 2, 40};  // more than an eighth of the map's square
  step();
  EXPECT_TRUE(redraws(ShadowMapKind::Still) && redraws(ShadowMapKind::FarMovers)) << "the sun's view moved a step";
  step();
  // Stands exactly where the first camera is now, so the change of camera itself, not a new
  // viewpoint, must cause the redraw.
  eng::Camera& other = camera({0, 2, 40});
  build(&other);
  EXPECT_TRUE(redraws(ShadowMapKind::Still) && redraws(ShadowMapKind::FarMovers)) << "another camera is the view";
  build(&eye, 0);
  for (ShadowMapKind k : {ShadowMapKind::Still, ShadowMapKind::NearMovers, ShadowMapKind::FarMovers}) {
    EXPECT_FALSE(redraws(k)) << "Low draws no shadows";
    EXPECT_TRUE(record.map(k).casters.empty());
  }
}

TEST_F(FrameRecordTest, TheViewIsTheCamerasWhereverItsCarrierTakesIt) {
  eng::Object& car = engine().create("Car");
  eng::Object& mount = engine().create("CarCam");
  mount.setParent(&car, false);
  mount.localPosition = {0, 3, -6};
  eng::Camera& cam = mount.add<eng::Camera>();
  cam.fieldOfView = 50;
  // The one number serves as both the way driven and the turn in degrees. At 75 the car is at {40,
  // 0, -4}, and the mount, 6 behind and 3 up, swings round to about {34.2, 3, -5.55}; the eye must
  // be found there.
  for (float z : {0.0f, 30.0f, 75.0f}) {
    car.localPosition = {40, 0, -79 + z};
    car.setEulerAngles({0, z, 0});
    build(&cam);
    SCOPED_TRACE(z);
    EXPECT_EQ(record.camera, &cam);
    EXPECT_LT(eng::distance(record.eye, mount.position()), 1e-4f);
    EXPECT_LT(eng::transformPoint(record.view, mount.position()).length(), 1e-3f) << "the eye is the view's origin";
    const Vec3 ahead = eng::transformPoint(record.view, mount.position() + mount.forward() * 10);
    // Objects look along their +z, but view space looks down -z, so a point 10 ahead of the camera
    // comes out at -10.
    EXPECT_NEAR(ahead.z, -10, 1e-3f) << "it looks along the camera's forward axis";
    // The field of view is the full vertical angle, so half of 50 degrees goes into the tangent,
    // giving about 2.14.
    EXPECT_NEAR(record.projection.at(1, 1), 1 / std::tan(25 * eng::kDegToRad), 1e-4f);
  }
}

}  // namespace
