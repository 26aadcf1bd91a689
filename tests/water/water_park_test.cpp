// The water park of the real park scene: towers, slides, tubes, the pool and the path coins.
#include <stdexcept>
#include <string>

#include "content/scenes.h"
#include "engine/character.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/store.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "park/GameManagerScript.h"
#include "support/fixtures.h"

namespace {

using eng::Object;
using eng::Vec3;

// Loads the game's own "Level1" scene and plays visits to the water park through zones, buttons
// and the steering axis. SetUp registers the scenes and stores character and mode; enterPark()
// stores the cash and loads the level, and must come before gm(), walker() or named() are used.
// walkOnto() sets off a zone, press() works a panel, and stepUntil() runs frames until the game
// logs a line. The log keeps its lines between steps, so waiting for the same line twice needs a
// clear in between.
class WaterPark : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    content::registerGameScenes(engine());
    eng::store().setInt("SelectedCharacter", 3);
    eng::store().setInt("ModeNo", 13);
  }
  ~WaterPark() override { eng::input().clear(); }

  void enterPark(int cash) {
    eng::store().setInt("Cash", cash);
    engine().loadSceneNow("Level1");
    frames(2);
  }
  GameManagerScript& gm() { return *GameManagerScript::instance; }
  Object& walker() { return *gm().SelectedCharacter; }
  int cash() { return eng::store().getInt("Cash", -1); }
  // Throws rather than returning null, so a misspelt or inactive object fails the test with its
  // name instead of crashing it.
  Object& named(const std::string& name) {
    Object* o = engine().find(name);
    if (!o) throw std::runtime_error("no active object " + name);
    return *o;
  }
  static Vec3 contactPoint(const Object& o) {
    if (const auto* c = o.get<eng::Collider>()) return o.toWorld(c->center);
    return o.position();
  }
  // Puts the walking character's collider on the zone's, as the program's walk does.
  void walkOnto(const std::string& zone) {
    Object& w = walker();
    // Moves the object by the gap between the two contact points. If the walker's collider centre
    // is 1 above its origin and the zone's centre is at height 1.5, the origin goes to 0.5.
    w.setPosition(contactPoint(named(zone)) - (contactPoint(w) - w.position()));
    frames(3);
  }
  bool stepUntil(const std::string& line, float limit) {
    // The limit is in seconds at 60 frames each, so 30 allows 1800 frames. The log is read before
    // each step and once more after the last, and a line already there returns at once.
    for (int i = 0; i < static_cast<int>(limit * 60); ++i) {
      if (eng::log::contains(line)) return true;
      frames(1);
    }
    return eng::log::contains(line);
  }
  bool insideZoneTagged(const std::string& tag, Vec3 p) {
    for (auto* c : engine().findAll<eng::BoxCollider>())
      if (c->isZone && c->object().tag == tag && c->containsPoint(p)) return true;
    return false;
  }
};

TEST_F(WaterPark, EachLiftRisesAlongTheUpAxisAndPutsItsExitPointOnTheTopDeck) {
  enterPark(0);
  for (int i = 1; i <= 3; ++i) {
    Object& lift = named("Lift" + std::to_string(i));
    // A lift that travels along its own forward axis rises only if that axis points straight up.
    EXPECT_TRUE(eng::nearlyEqual(lift.forward(), Vec3::up())) << i;
    const Vec3 topExit = lift.find("ExitPoint")->position() + Vec3{0, 12, 0};
    const Vec3 deck = named("TubeSpot" + std::to_string(i)).position();
    EXPECT_NEAR(topExit.y, deck.y, 1e-3f) << i;
    EXPECT_LT(eng::distance(topExit, deck), 4.0f) << i;
    // The player put out there stands in none of the tower's zones.
    Vec3 standing = topExit + Vec3{0, 0.7f, 0};
    // The point is 0.7 above the exit, at body height, since a zone could miss the feet and still
    // touch the body.
    for (const char* tag : {"tubeSelector", "exitUser", "inLift", "enterLift", "SlideEnd"})
      EXPECT_FALSE(insideZoneTagged(tag, standing)) << i << " " << tag;
  }
}

TEST_F(WaterPark, ATicketUpSlideTwoThenTheSlideIntoThePoolAndOut) {
  enterPark(60);
  walkOnto("Lift2");
  ASSERT_TRUE(testing_support::isActive("TicketBoxDialouge"));
  auto* frontDoor = named("Lift2").find("FrontDoor")->get<eng::Animator>();
  EXPECT_TRUE(frontDoor->getBool("Opendoor")) << "the cabin's doorway opens its front door with the dialog";
  // Read before buying, so the expected balance follows the scene's price. The 60 coins have to
  // cover this and the 20 for the banana tube.
  const int price = gm().price;
  ASSERT_TRUE(testing_support::press("BuyTicketButton"));
  EXPECT_EQ(cash(), 60 - price);
  EXPECT_FALSE(walker().activeSelf());
  seconds(4.9f);  // the lift takes 5 s
  EXPECT_FALSE(walker().activeSelf());
  seconds(0.2f);
  ASSERT_TRUE(walker().activeSelf());
  // Put out at the cabin's exit point on arrival, on the top deck; the cabin is on its way down.
  const Vec3 exit = named("Lift2").find("ExitPoint")->position();
  EXPECT_NEAR(walker().position().x, exit.x, 1e-3f);
  EXPECT_NEAR(walker().position().z, exit.z, 1e-3f);
  EXPECT_NEAR(walker().position().y, 12, 1e-3f);
  // The cabin has already left the top, which is why the height above is compared with 12 and not
  // with the exit point.
  EXPECT_LT(exit.y, 12);

  walkOnto("TubeSpot2");
  ASSERT_TRUE(testing_support::press("TubeButton1"));
  EXPECT_EQ(cash(), 60 - price - 20);
  EXPECT_TRUE(eng::log::contains("Banana Tube Selected"));
  eng::input().setAxis("Horizontal", 1);
  seconds(3);
  eng::input().setAxis("Horizontal", 0);
  EXPECT_FLOAT_EQ(gm().SelectedTube->find("TubeController")->localPosition->x, 0.1f);
  ASSERT_TRUE(stepUntil("Exit", 30));
  EXPECT_TRUE(eng::log::contains("Active Cube Again"));
  // Just past the 1.6 s of real time between the slide's end and the walker's return to the water.
  seconds(1.7f);
  EXPECT_TRUE(walker().get<eng::CharacterController>()->swimming());
  walkOnto("PoolExitEast");
  EXPECT_FALSE(walker().get<eng::CharacterController>()->swimming());
  // Cube and cabin need time: 1.6 s at half speed gives 0.8 s of game time, and the remaining 0.1
  // + 3 s bring it to 3.9 s, beyond the cube's 3 s.
  seconds(3);
  EXPECT_TRUE(named("Slide2Cube").activeSelf());
  EXPECT_NEAR(named("Lift2").position().y, 0, 1e-4f);
}

TEST_F(WaterPark, AWalkInTripThroughTheCabinPutsThePlayerOutAtTheTopAndSendsTheCabinDown) {
  enterPark(0);
  // No ticket is bought on this trip. The order matters: the doorway step sets the current
  // attraction, which the last check relies on, before the cabin zone closes the door and starts
  // the lift.
  walkOnto("Lift1EnterZone");
  walkOnto("Lift1");  // the doorway: the cabin becomes the current attraction
  EXPECT_EQ(gm().currentObjectName(), "Slide 1");
  walkOnto("Lift1CabinZone");
  EXPECT_FALSE(named("Lift1").find("FrontDoor")->get<eng::Animator>()->getBool("Opendoor"));
  seconds(5.1f);
  const Vec3 exit = named("Lift1").find("ExitPoint")->position();
  EXPECT_NEAR(walker().position().x, exit.x, 1e-3f);
  EXPECT_NEAR(walker().position().y, 12, 1e-3f) << "put out on the top deck";
  seconds(5.1f);
  EXPECT_NEAR(named("Lift1").position().y, 0, 1e-4f) << "the cabin is back at the bottom";
  EXPECT_FALSE(eng::log::contains("GameManagerScript: currentObject is not set"));
}

class EverySlide : public WaterPark, public ::testing::WithParamInterface<int> {};

TEST_P(EverySlide, RunsOverItsCoinsAndLandsTheRiderSwimmingInThePoolClearOfItsEdges) {
  const int slide = GetParam();
  const std::string n = std::to_string(slide);
  enterPark(0);
  size_t slideCoins = 0;
  // rfind with start 0 matches only at the beginning of the name, so slide 1 counts
  // "Slide1Coin..." and nothing else.
  for (auto& o : engine().objects())
    if (o->tag == "coin" && o->name.rfind("Slide" + n + "Coin", 0) == 0) ++slideCoins;
  ASSERT_GE(slideCoins, 3u);

  // Sets the walker on the top deck without a lift ride: the exit point at the bottom plus the
  // lift's rise of 12.
  walker().setPosition(named("Lift" + n).find("ExitPoint")->position() + Vec3{0, 12, 0});
  walkOnto("TubeSpot" + n);
  ASSERT_TRUE(testing_support::isActive("TubeSelectionPanel"));
  // Steering is held to one side for the whole ride, so the coins must be reached and the pool hit
  // even with the tube off its middle line.
  eng::input().setAxis("Horizontal", slide == 2 ? -1.0f : 1.0f);
  ASSERT_TRUE(testing_support::press("TubeButton0"));
  ASSERT_TRUE(stepUntil("Exit", 30));
  // The cash started at 0, so equal numbers mean that each coin was taken once and credited with
  // 1.
  EXPECT_EQ(eng::log::count("COIN"), slideCoins);
  EXPECT_EQ(cash(), static_cast<int>(slideCoins));
  EXPECT_FLOAT_EQ(eng::timeScale(), 0.5f);

  seconds(1.7f);
  ASSERT_TRUE(walker().activeSelf());
  EXPECT_TRUE(walker().get<eng::CharacterController>()->swimming());
  const Vec3 p = walker().position();
  EXPECT_GT(p.x, -124.0f);
  EXPECT_LT(p.x, -26.0f);
  EXPECT_GT(p.z, 72.5f);
  EXPECT_LT(p.z, 99.0f);
  EXPECT_NEAR(p.y, 0.0f, 0.4f);  // at the water line
  frames(5);
  // The slide's end itself starts the swimming. A logged line here would mean that the rider had
  // landed in an edge zone.
  EXPECT_FALSE(eng::log::contains("InWater"));
  EXPECT_FALSE(eng::log::contains("Exit Water"));

  walkOnto("PoolExitEast");
  EXPECT_TRUE(eng::log::contains("Exit Water"));
  EXPECT_FALSE(walker().get<eng::CharacterController>()->swimming());
}

// A camera the game switches on for a moment is the view: while the tube runs, the chase view
// (the slide 2 chase camera, the tube's own view on the others), then the exit camera, then the
// walking view again.
TEST_P(EverySlide, WhileTheTubeRunsAChaseViewIsTheViewOnEverySlide) {
  const int slide = GetParam();
  const std::string n = std::to_string(slide);
  enterPark(0);
  auto seen = [this] {
    eng::Camera* c = eng::screenCamera(engine());
    return c ? c->object().name : std::string("nothing");
  };
  // The second run shows that the cameras were handed back properly after the first.
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    walker().setPosition(named("Lift" + n).find("ExitPoint")->position() + Vec3{0, 12, 0});
    walkOnto("TubeSpot" + n);
    ASSERT_TRUE(testing_support::press("TubeButton0"));
    frames(30);
    EXPECT_EQ(seen(), slide == 2 ? "ChaseCam" : "TubeView");
    ASSERT_TRUE(stepUntil("Exit", 30));
    frames(2);
    EXPECT_EQ(seen(), "Slide" + n + "ExitCam");
    seconds(1.7f);
    EXPECT_EQ(seen(), "PlayerView");
    // Without this the second run's wait for "Exit" would end at once on the first run's line.
    eng::log::clear();
  }
}

INSTANTIATE_TEST_SUITE_P(Slides, EverySlide, ::testing::Values(1, 2, 3));

TEST_F(WaterPark, TheTubePanelSellsEveryTubeAndOffersVideosForTheOnesThatCost) {
  // 30 coins are too few for tube 3 at 40 and exactly enough for tube 2, so the refused press must
  // leave them untouched for the purchase to bring the balance to 0.
  enterPark(30);
  walker().setPosition(named("Lift1").find("ExitPoint")->position() + Vec3{0, 12, 0});
  walkOnto("TubeSpot1");
  for (const char* name : {"TubeButton0", "TubeButton1", "TubeButton2", "TubeButton3", "TubeVideoButton1",
                           "TubeVideoButton2", "TubeVideoButton3"})
    EXPECT_TRUE(testing_support::isActive(name)) << name;
  EXPECT_FALSE(testing_support::isActive("TubeVideoButton0"));
  ASSERT_TRUE(testing_support::press("TubeButton3"));  // 40 coins: too dear
  EXPECT_EQ(gm().SelectedTube.get(), nullptr);
  ASSERT_TRUE(testing_support::press("TubeButton2"));
  ASSERT_NE(gm().SelectedTube.get(), nullptr);
  EXPECT_EQ(gm().SelectedTube->name, "fishnew(Clone)");
  EXPECT_EQ(cash(), 0);
  EXPECT_EQ(testing_support::labelText("CoinText"), "0") << "the park's balance shows what is left";
  EXPECT_TRUE(eng::log::contains("Fish Tube Selected"));
}

TEST_F(WaterPark, APathCoinIsCollectedOnFoot) {
  enterPark(4);
  walkOnto("PathCoin0");
  EXPECT_EQ(cash(), 5);
  EXPECT_EQ(eng::log::count("COIN"), 1u);
}

}  // namespace
