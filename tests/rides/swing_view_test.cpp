// The swing rides' shared camera and their riders; the arena entrance; animal zones.
#include <gtest/gtest.h>

#include "engine/log.h"
#include "support/park.h"
#include "rides/AnimalScript.h"
#include "rides/ArenaPosition.h"
#include "rides/SwingCameraScript.h"
#include "rides/SwingCharacterScript.h"
#include "support/fixtures.h"

namespace {

using testing_support::MiniPark;

// A fresh engine and a cleared log per test let the exact counts of HERE lines below hold,
// whatever ran before.
class SwingView : public testing_support::EngineTest {};

TEST_F(SwingView, TheSharedCameraSitsOnTheViewpointOfTheLastCameraSwitchedOn) {
  MiniPark p(engine());
  // Both objects start switched off, so targetPosition is already set when the camera is first
  // activated.
  auto rideCamera = [&](const std::string& n, eng::Vec3 at) {
    eng::Object& cam = p.inactive(n + "Camera");
    eng::Object& view = p.inactive(n + "View");
    view.setPosition(at);
    view.setRotation(eng::Quat::euler(10, 20, 0));
    cam.add<SwingCameraScript>().targetPosition = view;
    return std::pair<eng::Object*, eng::Object*>{&cam, &view};
  };
  auto [camA, viewA] = rideCamera("A", {1, 5, 1});
  auto [camB, viewB] = rideCamera("B", {30, 8, -4});
  eng::Object& shared = *p.gm->SwingsCamera;
  camA->setActive(true);
  EXPECT_EQ(shared.parent(), viewA);
  // The view was made inactive, so finding it active shows that switching the camera on switches
  // its viewpoint on too.
  EXPECT_TRUE(viewA->activeSelf());
  camB->setActive(true);
  EXPECT_EQ(shared.parent(), viewB);
  // A and B share one rotation but stand apart, so the position is what tells a camera that moved
  // to B from one that stayed at A.
  EXPECT_TRUE(eng::nearlyEqual(shared.position(), viewB->position()));
  EXPECT_TRUE(eng::nearlyEqual(shared.rotation(), viewB->rotation()));
  camB->setActive(false);
  EXPECT_EQ(shared.parent(), viewB) << "switching the camera off leaves the shared camera mounted";
}

TEST_F(SwingView, BoardingASwingMountsTheSharedCameraBeforeItIsShown) {
  MiniPark p(engine());
  // With a price of 0 the swing can be boarded from a fresh store that holds no coins.
  testing_support::MiniAttraction swing = p.attraction("Swing", 0);
  eng::Object& view = p.inactive("SeatView", swing.object);
  swing.camera->add<SwingCameraScript>().targetPosition = view;
  p.enter(swing);
  p.gm->BuyTicket();
  EXPECT_EQ(p.gm->SwingsCamera->parent(), &view);
  // This needs the whole chain to be on: the swing, the view made inactive above and the shared
  // camera itself.
  EXPECT_TRUE(p.gm->SwingsCamera->activeInHierarchy());
}

TEST_F(SwingView, RidersFillTheFirstSeatsWithTheTemplateOfTheirOwnIndex) {
  MiniPark p(engine());
  for (const char* n : {"Ann", "Ben", "Cat"}) p.gm->SwingCharacters.push_back(engine().createTemplate(n).handle());
  eng::Object& ride = engine().create("Swing1");
  // The ride stays off until its seats and rider count are set, so the script starts with its
  // fields complete.
  ride.setActive(false);
  auto& riders = ride.add<SwingCharacterScript>();
  for (int i = 0; i < 3; ++i) {
    eng::Object& seat = engine().create("Seat" + std::to_string(i), &ride);
    seat.localPosition = {static_cast<float>(i), 2, 0};
    riders.characterPositions.push_back(seat.handle());
  }
  // Two riders meet three seats and three templates: seat 0 gets Ann, seat 1 gets Ben and seat 2
  // stays empty.
  riders.TotalCharacters = 2;
  ride.setActive(true);
  frames(1);
  // One HERE line is logged per seated rider, so the count stands for the copies made.
  EXPECT_EQ(eng::log::count("HERE"), 2u);
  ASSERT_EQ(ride.child(0)->childCount(), 1u);
  EXPECT_EQ(ride.child(0)->child(0)->name, "Ann(Clone)");
  EXPECT_EQ(ride.child(1)->child(0)->name, "Ben(Clone)");
  EXPECT_EQ(ride.child(2)->childCount(), 0u);
  // Seat 1 is at local (1, 2, 0), so a copy left at the origin would fail here.
  EXPECT_TRUE(eng::nearlyEqual(ride.child(1)->child(0)->position(), ride.child(1)->position()));
  // A second round of seating after this off and on would raise the count from 2 to 4.
  ride.setActive(false);
  ride.setActive(true);
  frames(1);
  EXPECT_EQ(eng::log::count("HERE"), 2u) << "riders are made once per ride";
}

TEST_F(SwingView, NoRidersMeansNoCopiesAndNoLogLine) {
  MiniPark p(engine());
  p.gm->SwingCharacters.push_back(engine().createTemplate("Ann").handle());
  eng::Object& ride = engine().create("Swing1");
  // TotalCharacters is left at its default, and the expected result rests on that default meaning
  // no riders.
  auto& riders = ride.add<SwingCharacterScript>();
  riders.characterPositions.push_back(engine().create("Seat0", &ride).handle());
  frames(1);
  EXPECT_EQ(eng::log::count("HERE"), 0u);
  EXPECT_EQ(engine().find("Ann(Clone)"), nullptr);
}

TEST_F(SwingView, MoreRidersThanSeatsIsAnErrorAndTheSeatsThereAreFilled) {
  MiniPark p(engine());
  p.gm->SwingCharacters.push_back(engine().createTemplate("Ann").handle());
  eng::Object& ride = engine().create("Swing1");
  auto& riders = ride.add<SwingCharacterScript>();
  riders.characterPositions.push_back(engine().create("Seat0", &ride).handle());
  // Three riders share one seat and one template, so seating stops after index 0 with a single
  // HERE line.
  riders.TotalCharacters = 3;
  frames(1);
  EXPECT_EQ(eng::log::count("HERE"), 1u);
  EXPECT_NE(engine().find("Ann(Clone)"), nullptr);
}

TEST_F(SwingView, TheArenaEntranceRevealsTheArenaToThePlayerOnly) {
  MiniPark p(engine());
  eng::Object& arena = p.inactive("Arena");
  auto& entrance = engine().create("ArenaEntrance").add<ArenaPosition>();
  entrance.AreanArea = arena;
  // The ball goes first and must leave the arena hidden, so the reveal further down can only come
  // from the walker.
  entrance.zoneEntered(engine().create("Ball"));
  EXPECT_FALSE(arena.activeSelf());
  entrance.zoneEntered(*p.walker);
  EXPECT_TRUE(arena.activeSelf());
  entrance.zoneLeft(*p.walker);
  EXPECT_TRUE(arena.activeSelf()) << "leaving the entrance hides nothing";
}

TEST_F(SwingView, AnAnimalZoneAsksItsOwnQuestion) {
  MiniPark p(engine());
  auto& zone = engine().create("HorseZone").add<AnimalScript>();
  zone.price = 15;
  zone.AnimalName = "Horse";
  zone.zoneEntered(*p.walker);
  EXPECT_TRUE(p.gm->TicketBoxDialouge->activeSelf());
  // The test sets no question, so this text comes with the script. The price is shown as a
  // deduction: 15 becomes -15.
  EXPECT_EQ(p.gm->ObjectiveText->text, "Want to enjoy Animal Ride ?");
  EXPECT_EQ(p.gm->PriceText->text, "-15");
  EXPECT_EQ(p.gm->currentObjectName(), "Horse");
  zone.zoneLeft(*p.walker);
  EXPECT_FALSE(p.gm->TicketBoxDialouge->activeSelf());
  // Leaving closes the dialog, but the manager keeps the last name it was given.
  EXPECT_EQ(p.gm->currentObjectName(), "Horse");
}

}  // namespace
