// Tickets, boarding and leaving attractions, on a small park built in the fixture.
#include <gtest/gtest.h>

#include "characters/RadarScript.h"
#include "engine/log.h"
#include "support/park.h"
#include "support/fixtures.h"

namespace {

using testing_support::MiniAttraction;
using testing_support::MiniPark;

// Tests here call the zone handlers and the manager's methods directly, so most results are
// checked without a frame in between. Frames are run where something takes time, such as a video,
// the ad caller's delay or the removal of opponents.
class Boarding : public testing_support::EngineTest {
 protected:
  // A new engine, store and log, for one row of a table of cases.
  void fresh() {
    // The old engine goes first, so that nothing it does while closing can reach the new store or
    // log. The new one comes last and finds both empty. A MiniPark refers to its engine, so it has
    // to be made after this call, once per row.
    engine_.reset();
    eng::installStore(eng::Store::inMemory());
    eng::log::clear();
    engine_ = std::make_unique<eng::Engine>();
  }
  // The objects that tell walking from riding.
  void expectWalking(const MiniPark& p) {
    // Includes the map, which a boat ride hides, and the figure's parent, so that a figure left
    // hanging on a seat is noticed. The camera of the ride is not covered, as this helper knows
    // only the park.
    EXPECT_TRUE(p.walker->activeSelf());
    EXPECT_TRUE(p.gm->PlayerCam->activeSelf());
    EXPECT_TRUE(p.gm->PlayerContols->activeSelf());
    EXPECT_TRUE(p.gm->Map->activeSelf());
    EXPECT_FALSE(p.figure->activeSelf());
    EXPECT_FALSE(p.gm->ExitButton->activeSelf());
    EXPECT_FALSE(p.gm->SwingsCamera->activeSelf());
    EXPECT_FALSE(p.gm->CarControls->activeSelf());
    EXPECT_EQ(p.figure->parent(), nullptr);
  }
};

TEST_F(Boarding, ZoneFillsTheDialogAndAPurchaseAppliesToTheLastZoneEntered) {
  MiniPark p(engine());
  MiniAttraction swing = p.attraction("Swing", 50, "Fly on the swings?");
  MiniAttraction horse = p.attraction("Horse", 20, "Trot?");
  p.enter(swing);
  EXPECT_TRUE(p.gm->TicketBoxDialouge->activeSelf());
  EXPECT_EQ(p.gm->PriceText->text, "-50");
  EXPECT_EQ(p.gm->ObjectiveText->text, "Fly on the swings?");
  p.leave(swing);
  EXPECT_FALSE(p.gm->TicketBoxDialouge->activeSelf());
  // Leaving keeps the assigned attraction.
  EXPECT_EQ(p.gm->currentObjectName(), "Swing");
  EXPECT_EQ(p.gm->currentObject.get(), swing.object);
  EXPECT_EQ(p.gm->price, 50);

  p.enter(horse);
  EXPECT_EQ(p.gm->PriceText->text, "-20");
  EXPECT_EQ(p.gm->ObjectiveText->text, "Trot?");
  // 25 coins pay for the horse at 20 and leave 5, but would not pay for the swing at 50. A
  // purchase that used the first zone's price would therefore fail.
  eng::store().setInt("Cash", 25);
  p.gm->BuyTicket();
  EXPECT_EQ(eng::store().getInt("Cash", -1), 5);
  EXPECT_TRUE(horse.object->get<eng::PathMover>()->running());
  // Both cameras are checked, because showing the swing's camera would mean that the purchase went
  // to the zone left earlier.
  EXPECT_FALSE(swing.camera->activeSelf());
  EXPECT_TRUE(horse.camera->activeSelf());
}

TEST_F(Boarding, ZoneIgnoresEverythingButThePlayerTag) {
  MiniPark p(engine());
  MiniAttraction swing = p.attraction("Swing", 50);
  eng::Object& ball = engine().create("Ball");
  // Differs from the walker's tag "Player" only in its first letter, so the comparison has to
  // respect case.
  ball.tag = "player";
  swing.data->zoneEntered(ball);
  EXPECT_FALSE(p.gm->TicketBoxDialouge->activeSelf());
  // The name is still empty, so the zone did not merely keep the dialog shut but assigned nothing
  // to the manager.
  EXPECT_EQ(p.gm->currentObjectName(), "");
}

// One purchase. A cash of 0 stands for a store without a balance, and cashAfter is compared only
// in rows that board.
struct PayCase {
  int cash;
  int price;
  bool boards;
  int cashAfter;
};

TEST_F(Boarding, PayingTakesThePriceOnlyWhenTheBalanceCoversIt) {
  // The rows sit around the limit: exactly enough, one coin short, nothing for a free ride, and
  // more than enough. 29 against 30 fails, while 30 against 30 boards and leaves 0.
  for (PayCase c :
       {PayCase{30, 30, true, 0}, PayCase{29, 30, false, 29}, PayCase{0, 0, true, 0}, PayCase{100, 40, true, 60}}) {
    SCOPED_TRACE("cash " + std::to_string(c.cash) + ", price " + std::to_string(c.price));
    fresh();
    MiniPark p(engine());
    // With 0 the key is left out, so the log line "CASH BEFORE : 0" also shows that an absent
    // balance counts as 0.
    if (c.cash > 0) eng::store().setInt("Cash", c.cash);
    MiniAttraction swing = p.attraction("Swing", c.price);
    p.enter(swing);
    p.gm->BuyTicket();
    EXPECT_TRUE(eng::log::contains("CASH BEFORE : " + std::to_string(c.cash)));
    EXPECT_EQ(eng::store().getInt("Cash", -1), c.boards ? c.cashAfter : c.cash);
    // In the row 0 and 0 the key is absent before the purchase and present after it, which a check
    // of the amount alone could miss.
    EXPECT_EQ(eng::store().has("Cash"), c.boards || c.cash > 0) << "a purchase writes the balance, even at price 0";
    EXPECT_EQ(p.figure->activeSelf(), c.boards);
    EXPECT_EQ(p.gm->TicketBoxDialouge->activeSelf(), !c.boards) << "the dialog stays open when the coins fall short";
    if (c.boards) {
      EXPECT_EQ(p.gm->cashText->text, std::to_string(c.cashAfter));
    }
  }
}

TEST_F(Boarding, ATicketVideoBoardsExactlyAsPayingAndKeepsTheBalance) {
  MiniPark p(engine());
  eng::store().setInt("Cash", 70);
  // A price above 0, so that a video that also charged would show in the balance.
  MiniAttraction swing = p.attraction("Swing", 30);
  p.enter(swing);
  p.gm->BuyTicket();
  ASSERT_EQ(eng::store().getInt("Cash", -1), 40);
  // A copy of what the player would see at one moment. Both boardings happen in the same park on
  // the same swing, so even the seat pointers can be compared.
  struct Seen {
    bool walker, cam, controls, figure, exit, swingCam, rideCam, dialog;
    eng::Object* seat;
    std::string pose;
  };
  // Reads the park anew at each call. A figure without a controller gives an empty pose name, so
  // the comparison works in that case too.
  auto look = [&] {
    return Seen{p.walker->activeSelf(),
                p.gm->PlayerCam->activeSelf(),
                p.gm->PlayerContols->activeSelf(),
                p.figure->activeSelf(),
                p.gm->ExitButton->activeSelf(),
                p.gm->SwingsCamera->activeSelf(),
                swing.camera->activeSelf(),
                p.gm->TicketBoxDialouge->activeSelf(),
                p.figure->parent(),
                p.figureAnim->controller ? p.figureAnim->controller->name : ""};
  };
  const Seen paid = look();
  p.gm->ExitButtonclicked();
  frames(1);

  // Back to 70 after the first boarding took it to 40. If the video charged the price of 30 as
  // well, 40 would show up again.
  eng::store().setInt("Cash", 70);
  p.enter(swing);
  // Set before the video is asked for: the ad service is to be ready and to report a finished
  // video.
  eng::videoAds().ready = true;
  eng::videoAds().nextResult = eng::ShowResult::Finished;
  p.gm->WatchVideoTicketBox();
  EXPECT_EQ(Data_Kestrix::VideoType, 4);
  EXPECT_FALSE(p.figure->activeSelf()) << "boarding waits for the end of the video";
  frames(40);
  const Seen watched = look();
  EXPECT_TRUE(eng::log::contains("Reward Received and Video Type4"));
  EXPECT_TRUE(eng::log::contains("The ad was successfully shown."));
  EXPECT_EQ(eng::store().getInt("Cash", -1), 70);
  EXPECT_EQ(watched.walker, paid.walker);
  EXPECT_EQ(watched.cam, paid.cam);
  EXPECT_EQ(watched.controls, paid.controls);
  EXPECT_EQ(watched.figure, paid.figure);
  EXPECT_EQ(watched.exit, paid.exit);
  EXPECT_EQ(watched.swingCam, paid.swingCam);
  EXPECT_EQ(watched.rideCam, paid.rideCam);
  EXPECT_EQ(watched.dialog, paid.dialog);
  EXPECT_EQ(watched.seat, paid.seat);
  EXPECT_EQ(watched.pose, paid.pose);
  // Two equal snapshots could both come from a figure that was not seated, so this makes sure that
  // a boarding took place.
  EXPECT_TRUE(watched.figure);
}

TEST_F(Boarding, ASkippedOrFailedTicketVideoBoardsNothing) {
  for (eng::ShowResult r : {eng::ShowResult::Skipped, eng::ShowResult::Failed}) {
    // Each result gets its own engine and log, or the message of the first row would still be
    // there in the second.
    fresh();
    MiniPark p(engine());
    MiniAttraction swing = p.attraction("Swing", 10);
    p.enter(swing);
    eng::videoAds().nextResult = r;
    p.gm->WatchVideoTicketBox();
    // As long as the wait in the successful case, so the figure is not absent merely because the
    // video is still running.
    frames(40);
    EXPECT_FALSE(p.figure->activeSelf());
    EXPECT_TRUE(p.gm->TicketBoxDialouge->activeSelf());
    EXPECT_TRUE(eng::log::contains(r == eng::ShowResult::Skipped ? "The ad was skipped before reaching the end."
                                                                 : "The ad failed to be shown."));
    EXPECT_FALSE(eng::log::contains("Reward Received and Video Type4"));
  }
}

TEST_F(Boarding, SwingRideSeatsTheFigureAndExitPutsTheWalkerBack) {
  MiniPark p(engine());
  // A price of 0 is covered by an empty balance, so the ride tests can buy a ticket without
  // storing coins first.
  MiniAttraction swing = p.attraction("Swing", 0);
  // Plays the part of a sound left over from an earlier ride, which boarding has to silence before
  // it starts its own.
  p.source(&SoundManager::ElephantSound).play();
  p.enter(swing);
  p.gm->BuyTicket();
  EXPECT_FALSE(p.walker->activeSelf());
  EXPECT_FALSE(p.gm->PlayerCam->activeSelf());
  EXPECT_FALSE(p.gm->PlayerContols->activeSelf());
  EXPECT_TRUE(p.gm->ExitButton->activeSelf());
  EXPECT_TRUE(p.gm->SwingsCamera->activeSelf());
  EXPECT_TRUE(swing.camera->activeSelf());
  EXPECT_EQ(p.figure->parent(), swing.seats[0]);
  EXPECT_TRUE(eng::nearlyEqual(p.figure->position(), swing.seats[0]->position()));
  // The seats differ in turn as well as place, but the older seat has no turn of its own. Here the
  // figure has to match that seat exactly.
  EXPECT_TRUE(eng::nearlyEqual(p.figure->rotation(), swing.seats[0]->rotation()));
  EXPECT_EQ(p.figureAnim->controller, p.gm->happyAnimController);
  EXPECT_FALSE(p.source(&SoundManager::ElephantSound).playing()) << "boarding stops the sound of the last ride";
  EXPECT_TRUE(p.source(&SoundManager::AudienceSound).playing());

  // Goes through the button and its binding, where most other tests here call ExitButtonclicked
  // themselves.
  ASSERT_TRUE(testing_support::press("ExitButton"));
  expectWalking(p);
  EXPECT_FALSE(swing.camera->activeSelf());
  EXPECT_TRUE(eng::nearlyEqual(p.walker->position(), swing.exitPoint->position()));
  EXPECT_FALSE(p.source(&SoundManager::AudienceSound).playing());
  // Child 2 of the walker is RadarPoint. After a ride the radar has to follow the walker again.
  EXPECT_EQ(RadarScript::helpTransform.get(), p.walker->child(2));
  // The ad caller goes off 2 seconds of game time after the exit.
  seconds(1.5f);
  EXPECT_TRUE(p.gm->AdCallerObject->activeSelf());
  seconds(1.0f);
  EXPECT_FALSE(p.gm->AdCallerObject->activeSelf());
}

TEST_F(Boarding, SlideTwoGoesUpInTheLiftWithoutAnExitButton) {
  MiniPark p(engine());
  MiniAttraction slide = p.attraction("Slide 2", 0);
  p.enter(slide);
  p.gm->BuyTicket();
  EXPECT_FALSE(p.gm->ExitButton->activeSelf()) << "the only way off is the lift's arrival";
  EXPECT_FALSE(p.gm->SwingsCamera->activeSelf());
  EXPECT_TRUE(p.figure->activeSelf());
  EXPECT_EQ(p.figureAnim->controller, p.gm->IdleAnimController);
  EXPECT_TRUE(p.source(&SoundManager::LiftSound).playing());
  // One tween on the cabin, started by the boarding itself, since no frame has passed.
  EXPECT_EQ(eng::runningTweens(*slide.object), 1) << "the lift is on its way up";

  // Called by hand in place of the cabin's arrival, so the test need not wait for the ride up.
  p.gm->ExitPlayerFromLift();
  EXPECT_TRUE(p.walker->activeSelf());
  EXPECT_TRUE(p.gm->PlayerCam->activeSelf());
  EXPECT_TRUE(p.gm->PlayerContols->activeSelf());
  EXPECT_FALSE(p.figure->activeSelf());
  EXPECT_TRUE(eng::nearlyEqual(p.walker->position(), slide.exitPoint->position()));
  // The standing pose was for the cabin only. Getting out puts the happy pose back on the figure,
  // ready for the next ride.
  EXPECT_EQ(p.figureAnim->controller, p.gm->happyAnimController);
}

TEST_F(Boarding, AnimalRideWalksItsPathAndStopsOnExit) {
  MiniPark p(engine());
  MiniAttraction elephant = p.attraction("Elephant", 0);
  // The horse's sound is started so that the elephant has something to silence: boarding must
  // switch from one animal's sound to the other's.
  p.source(&SoundManager::HorseSound).play();
  p.enter(elephant);
  p.gm->BuyTicket();
  auto* mover = elephant.object->get<eng::PathMover>();
  auto* anim = elephant.object->get<eng::Animator>();
  EXPECT_TRUE(mover->running());
  EXPECT_TRUE(anim->getBool("walk"));
  EXPECT_FALSE(p.source(&SoundManager::HorseSound).playing());
  EXPECT_TRUE(p.source(&SoundManager::ElephantSound).playing());
  EXPECT_EQ(p.figureAnim->controller, p.gm->happyAnimController);
  p.gm->ExitButtonclicked();
  // Stopping takes three things: the movement along the path, the walking animation and the sound.
  // Leaving out the second would have the elephant walk on the spot.
  EXPECT_FALSE(mover->running());
  EXPECT_FALSE(anim->getBool("walk"));
  EXPECT_FALSE(p.source(&SoundManager::ElephantSound).playing());
  expectWalking(p);
}

TEST_F(Boarding, CarExitLeavesTheCarWhereItStoppedWithItsControllerLocked) {
  MiniPark p(engine());
  MiniAttraction car = p.attraction("Car", 0);
  p.enter(car);
  p.gm->BuyTicket();
  auto* controller = car.object->get<eng::VehicleController>();
  auto* cam = car.camera->get<eng::VehicleCamera>();
  EXPECT_TRUE(controller->canControl);
  EXPECT_TRUE(p.gm->CarControls->activeSelf());
  EXPECT_FALSE(p.gm->PlayerContols->activeSelf());
  // Unlike on the swing, the player camera stays on and the shared swing camera stays off. The car
  // is filmed by its own camera, which has to be given the car as its target.
  EXPECT_TRUE(p.gm->PlayerCam->activeSelf());
  EXPECT_FALSE(p.gm->SwingsCamera->activeSelf());
  EXPECT_EQ(cam->target.get(), car.object);
  EXPECT_EQ(cam->mode, eng::CameraMode::SmoothFollow);
  // Child 0 of the car is the point at its front. The radar follows the vehicle while the walker
  // is hidden.
  EXPECT_EQ(RadarScript::helpTransform.get(), car.object->child(0));
  EXPECT_EQ(p.figureAnim->controller, p.gm->DrivingAnimController);
  EXPECT_TRUE(p.figure->get<IKScript>()->enabled()) << "character 5 drives with the older family's rig";

  // Stands for a drive. An exit that put the car back at its start would change this position.
  car.object->setPosition({40, 0, -60});
  // Started by hand so that the exit has a sound it could stop. Leaving a swing does stop this
  // one, but leaving a car must not.
  p.source(&SoundManager::AudienceSound).play();
  p.gm->ExitButtonclicked();
  EXPECT_TRUE(car.object->activeSelf());
  EXPECT_TRUE(eng::nearlyEqual(car.object->position(), {40, 0, -60}));
  EXPECT_FALSE(controller->canControl);
  EXPECT_FALSE(p.gm->CarControls->activeSelf());
  // The camera must not go on following an empty car. It turns to the walker and changes from
  // following to orbiting.
  EXPECT_EQ(cam->target.get(), p.walker);
  EXPECT_EQ(cam->mode, eng::CameraMode::MouseOrbit);
  EXPECT_FALSE(p.figure->get<IKScript>()->enabled());
  EXPECT_TRUE(p.source(&SoundManager::AudienceSound).playing()) << "leaving a car stops no sound";
  expectWalking(p);
}

TEST_F(Boarding, BoatIsShownWhileInUseWithTwoOfItsSoundsOff) {
  MiniPark p(engine());
  MiniAttraction boat = p.attraction("Boat", 0);
  p.enter(boat);
  p.gm->BuyTicket();
  EXPECT_TRUE(boat.object->activeSelf());
  // The boat ride hides the map, and expectWalking at the end checks that the exit shows it again.
  EXPECT_FALSE(p.gm->Map->activeSelf());
  eng::Object* audio = boat.object->find("All Audio Sources");
  // Children 0 and 6 are switched off, while 1 to 5 have to stay on.
  for (size_t i = 0; i < 7; ++i) EXPECT_EQ(audio->child(i)->activeSelf(), i != 0 && i != 6) << "child " << i;
  EXPECT_TRUE(boat.object->get<eng::VehicleController>()->canControl);
  p.gm->ExitButtonclicked();
  EXPECT_FALSE(boat.object->activeSelf());
  // Hiding the boat is not enough: its controller must be locked too, or it would take input as
  // soon as it is shown again.
  EXPECT_FALSE(boat.object->get<eng::VehicleController>()->canControl);
  expectWalking(p);
}

TEST_F(Boarding, BumperCarExitDestroysEveryOpponentAndANewBoardingSpawnsAFreshSet) {
  MiniPark p(engine());
  // Comes before the boarding, which makes one car for each template: three templates give three
  // opponents.
  p.addOpponents(3);
  MiniAttraction bumper = p.attraction("BumperCar", 0);
  p.gm->Map->setActive(true);
  p.enter(bumper);
  p.gm->BuyTicket();
  frames(1);
  EXPECT_TRUE(bumper.object->activeSelf());
  // The follower that guides the opponents has to be aimed at the player's car.
  EXPECT_EQ(p.follower->get<eng::WaypointFollower>()->target.get(), bumper.object);
  // A copy of the handles, so that the first set can still be asked about after the manager has
  // given up its list or filled it again.
  std::vector<eng::Handle<eng::Object>> first = p.gm->spawnedAiCars();
  ASSERT_EQ(first.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    // Index i must match in template, clone name and spawn point. The points are 5 apart, so two
    // opponents that swapped places would be noticed.
    EXPECT_EQ(first[i]->name, "Opponent" + std::to_string(i) + "(Clone)");
    EXPECT_TRUE(eng::nearlyEqual(first[i]->position(), p.gm->aiSpawnPositions[i]->position()));
    EXPECT_TRUE(first[i]->get<eng::VehicleController>()->canControl);
  }
  EXPECT_EQ(p.figureAnim->controller, p.gm->DrivingAnimController);

  p.gm->ExitButtonclicked();
  EXPECT_EQ(p.figureAnim->controller, p.gm->happyAnimController);
  // A frame is allowed for the removal, after which a handle to a destroyed object reads as false.
  frames(1);
  for (auto& h : first) EXPECT_FALSE(h) << "opponents are gone after the exit";
  EXPECT_FALSE(bumper.object->activeSelf());
  EXPECT_TRUE(p.gm->PlayerCam->activeSelf());
  EXPECT_EQ(bumper.camera->get<eng::VehicleCamera>()->target.get(), p.walker);
  expectWalking(p);

  // Boards the same attraction again without rebuilding the park, so the templates and spawn
  // points have to be usable a second time.
  p.enter(bumper);
  p.gm->BuyTicket();
  frames(1);
  ASSERT_EQ(p.gm->spawnedAiCars().size(), 3u);
  // Checks that the handles are alive, since a list of three dead ones would also have the right
  // size.
  for (auto& h : p.gm->spawnedAiCars()) EXPECT_TRUE(h);
  for (auto& h : first) EXPECT_FALSE(h) << "the first set stays gone";
}

TEST_F(Boarding, AnUnknownKindSeatsTheFigureShowsTheExitAndChangesNothingElse) {
  MiniPark p(engine());
  // No branch of attraction knows this name, so the object has no mover, lift or controller that a
  // boarding could start.
  MiniAttraction odd = p.attraction("Ferris", 0);
  p.enter(odd);
  p.gm->BuyTicket();
  EXPECT_TRUE(p.figure->activeSelf());
  EXPECT_EQ(p.figure->parent(), odd.seats[0]);
  EXPECT_TRUE(p.gm->ExitButton->activeSelf());
  // The figure began without a controller, so null here and after the exit shows that neither step
  // gave it a pose.
  EXPECT_EQ(p.figureAnim->controller, nullptr) << "no pose for an unknown kind";
  p.gm->ExitButtonclicked();
  expectWalking(p);
  EXPECT_EQ(p.figureAnim->controller, nullptr);
  EXPECT_TRUE(eng::nearlyEqual(p.walker->position(), odd.exitPoint->position()));
}

// Index -> seat number in MiniAttraction::seats (-1: nobody is seated), and the rig armed.
TEST_F(Boarding, EachFamilySitsOnItsOwnSeatAndHoldsOnWithItsOwnRig) {
  struct Case {
    int index;
    int seat;
  };
  // Index 0 is the kid, 1 and 2 are toon kids, 3 and 4 young, 5 and 6 older. Characters 2 and 3,
  // for example, lie on either side of a limit and go to seats 3 and 1. Index 7 belongs to no
  // family.
  for (Case c : {Case{0, 2}, Case{1, 3}, Case{2, 3}, Case{3, 1}, Case{4, 1}, Case{5, 0}, Case{6, 0}, Case{7, -1}}) {
    SCOPED_TRACE("character " + std::to_string(c.index));
    fresh();
    MiniPark p(engine(), c.index);
    // Set on the manager as well as in the store, so the family is decided by this row's index.
    p.gm->selectedCharacterNum = c.index;
    MiniAttraction car = p.attraction("Car", 0);
    p.enter(car);
    p.gm->BuyTicket();
    // For index 7 the ride is boarded but the figure is left without a parent.
    EXPECT_EQ(p.figure->parent(), c.seat < 0 ? nullptr : car.seats[c.seat]);
    // These four checks together demand exactly one armed rig for 0 to 6 and none for 7. A rig
    // left on from another family would pull the same limbs.
    EXPECT_EQ(p.figure->get<IKScriptKid>()->enabled(), c.index == 0);
    EXPECT_EQ(p.figure->get<IKScriptToonKid>()->enabled(), c.index == 1 || c.index == 2);
    EXPECT_EQ(p.figure->get<IKScriptYoungB_G>()->enabled(), c.index == 3 || c.index == 4);
    EXPECT_EQ(p.figure->get<IKScript>()->enabled(), c.index == 5 || c.index == 6);
    // An enabled rig alone does not prove a grip: its static targets must be the points of this
    // car. Two families are sampled, each with one hand and one foot on opposite sides, which
    // would reveal mixed-up fields.
    if (c.index == 0) {
      EXPECT_TRUE(car.object->getInChildren<IKPointsKid>(true)->enabled());
      EXPECT_EQ(IKScriptKid::leftPoint.get(), car.object->getInChildren<IKPointsKid>(true)->leftHand.get());
      EXPECT_EQ(IKScriptKid::RightFootPoint.get(), car.object->getInChildren<IKPointsKid>(true)->RightFoot.get());
    }
    if (c.index == 5) {
      EXPECT_EQ(IKScript::rightPoint.get(), car.object->getInChildren<IKPoints>(true)->rightPoint.get());
      EXPECT_EQ(IKScript::LeftFootPoint.get(), car.object->getInChildren<IKPoints>(true)->LeftFootPoint.get());
    }
    p.gm->ExitButtonclicked();
    // All four are checked whichever was armed, so the exit must leave no rig on.
    EXPECT_FALSE(p.figure->get<IKScriptKid>()->enabled());
    EXPECT_FALSE(p.figure->get<IKScriptToonKid>()->enabled());
    EXPECT_FALSE(p.figure->get<IKScriptYoungB_G>()->enabled());
    EXPECT_FALSE(p.figure->get<IKScript>()->enabled());
  }
}

TEST_F(Boarding, AMissingSceneReferenceIsAnErrorLineAndTheRestOfTheBoardingRuns) {
  MiniPark p(engine());
  MiniAttraction swing = p.attraction("Swing", 0);
  // Cleared after the park was built, so that only the boarding meets the empty reference. A swing
  // is used because its ride is one that shows this camera.
  p.gm->SwingsCamera = nullptr;
  p.enter(swing);
  p.gm->BuyTicket();
  // The line names both the step and the field, so that an unset reference in a scene can be found
  // from the log.
  EXPECT_TRUE(eng::log::contains("GameManagerScript.BuyTicketSucessfully: SwingsCamera is not set"));
  // The figure and the exit button must still appear. Without the button the player would be stuck
  // on the ride.
  EXPECT_TRUE(p.figure->activeSelf());
  EXPECT_TRUE(p.gm->ExitButton->activeSelf());
}

}  // namespace
