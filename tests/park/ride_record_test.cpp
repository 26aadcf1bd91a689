// The frame record on a ride of the real park: the picture a window draws of a car ride is
// seen from the car's own camera all the way, with the driver in it.
#include <gtest/gtest.h>

#include <string>

#include "engine/figure.h"
#include "engine/frame_builder.h"
#include "engine/frame_record.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "support/fixtures.h"
#include "support/park.h"

namespace {

using RideRecord = testing_support::RealParkTest;

TEST_F(RideRecord, ACarRideIsDrawnFromTheCarsCameraWithItsDriverInView) {
  eng::store().setInt("Cash", 500);
  eng::Object* zone = engine().find("CarZone");
  ASSERT_NE(zone, nullptr);
  eng::Object& walker = *gm->SelectedCharacter;
  const auto* zc = zone->get<eng::Collider>();
  const auto* wc = walker.get<eng::Collider>();
  walker.setPosition(zone->toWorld(zc ? zc->center : eng::Vec3{}) -
                     (walker.toWorld(wc ? wc->center : eng::Vec3{}) - walker.position()));
  frames(3);
  ASSERT_TRUE(testing_support::press("BuyTicketButton"));
  const eng::Figure* driver = gm->FakeCharacter->getInChildren<eng::Figure>();
  ASSERT_NE(driver, nullptr);
  eng::FrameBuilder builder;
  eng::FrameRecord record;
  eng::input().setAxis("Vertical", 1);
  for (int half = 0; half < 6; ++half) {
    seconds(0.5f);
    builder.build(record, engine(), eng::screenCamera(engine()), 1280, 720, eng::renderQuality(4));
    SCOPED_TRACE(half);
    ASSERT_NE(record.camera, nullptr);
    EXPECT_EQ(record.camera->object().name, "VehicleCamera");
    EXPECT_LT(eng::distance(record.eye, gm->FakeCharacter->position()), 12) << "the view keeps up with the car";
    const eng::FigureRecord* seen = record.figureOf(driver->object());
    ASSERT_NE(seen, nullptr);
    EXPECT_TRUE(seen->seen) << "the driver is in the picture";
  }
  eng::input().setAxis("Vertical", 0);
}

}  // namespace
