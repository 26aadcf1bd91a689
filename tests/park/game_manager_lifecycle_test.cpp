// The park manager's lifecycle on a small park: two characters, fourteen start points and the
// few objects the lifecycle touches.
#include <cmath>
#include <functional>
#include <string>

#include "characters/RadarScript.h"
#include "engine/audio.h"
#include "engine/character.h"
#include "engine/physics.h"
#include "engine/store.h"
#include "engine/time.h"
#include "park/GameManagerScript.h"
#include "park/SoundManager.h"
#include "park/background.h"
#include "support/fixtures.h"

namespace {

// Takes GameManagerScript through its life in a park built by hand: creation, start, pause,
// leaving, change of character, and the handover from a slide to the swimmer. buildSmallPark wires
// up the manager, load() runs the scene to its first frame, and afterSlideRun() adds the state a
// slide leaves behind. The store is read during loading, so a test writes its choices first. Waits
// run on game time: at a time scale of 0.5 a wait of 0.8 s takes 1.6 s of the test's seconds.
constexpr int kStartPoints = 14;

// Position and yaw differ for each start point, so the wrong point cannot pass for the right one.
// Point 6 is (60, 0, -30) at 120 degrees, point 13 is (130, 0, -65) at 260.
eng::Vec3 startPosition(int n) { return {10.0f * n, 0, -5.0f * n}; }
float startYaw(int n) { return 20.0f * n; }

void buildSmallPark(eng::Engine& e) {
  // The manager is added first and its references are filled in below, so nothing that needs them
  // may run inside add().
  auto& gm = e.create("GameManager").add<GameManagerScript>();
  auto& sounds = e.create("SoundManager").add<SoundManager>();
  sounds.SlidSound = &e.create("SlidSound", &sounds.object()).add<eng::SoundSource>();
  sounds.LiftSound = &e.create("LiftSound", &sounds.object()).add<eng::SoundSource>();

  // The manager is handed templates and makes its own clones, which the tests recognise by the
  // "(Clone)" in their names.
  gm.Environment = e.createTemplate("Env").handle();
  // The ground the walking character stands on at every start point.
  eng::Object& ground = e.create("Ground");
  // One unit thick and centred at -0.5, the ground has its top at y 0, the height of the start
  // points. It reaches 200 to each side, which takes in the farthest start point, x 130.
  ground.localPosition = {0, -0.5f, 0};
  ground.add<eng::BoxCollider>().size = {400, 1, 400};
  for (int i = 0; i < 2; ++i) {
    eng::Object& walking = e.createTemplate("Walker" + std::to_string(i));
    walking.tag = "Player";
    // The order of these three matters: RadarPoint must be the third child, because the tests look
    // for the radar's transform at child(2).
    e.create("Skins", &walking);
    e.create("CameraTarget", &walking);
    e.create("RadarPoint", &walking);
    walking.add<eng::CharacterController>();
    gm.Characters.push_back(walking.handle());
    eng::Object& seated = e.createTemplate("Seated" + std::to_string(i));
    seated.setActive(false);
    gm.FakeCharacters.push_back(seated.handle());
  }
  eng::Object& points = e.create("StartPoints");
  for (int n = 0; n < kStartPoints; ++n) {
    eng::Object& p = e.create("StartPoint" + std::to_string(n), &points);
    p.localPosition = startPosition(n);
    p.localRotation = eng::Quat::euler(0, startYaw(n), 0);
    gm.CharacterPositions.push_back(p.handle());
  }
  gm.PlayerCam = e.create("PlayerCam").handle();
  eng::Object& pause = e.create("PauseDial");
  // Starts switched off, as does Slide2Cube below, so that a test can see the manager switch it
  // on.
  pause.setActive(false);
  gm.PauseDial = pause.handle();
  gm.TubeCameraOnExit = e.create("TubeCameraOnExit").handle();
  eng::Object& cube = e.create("Slide2Cube");
  cube.setActive(false);
  gm.Slide2Cube = cube.handle();
  gm.BeachBallsTemplate = e.createTemplate("BeachBalls").handle();
  gm.AdCallerObject = e.create("AdCallerObject").handle();
  // The display figure as the slide end leaves it: no parent, a body, scaled with the tube.
  eng::Object& figure = e.create("Figure");
  figure.localPosition = {-70, 1.5f, 90};
  // A scale other than one, so that the return to full size after the slide can be seen.
  figure.localScale = {0.8f, 0.8f, 0.8f};
  figure.add<eng::Body>().kinematic = true;  // holds still, so where the swimmer lands is known
}

class ParkManagerTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    // The menu is only somewhere to go to: it has no park manager, which the background test
    // relies on.
    engine().addScene("MainMenu", [](eng::Engine& e) { e.create("Menu"); });
    engine().addScene("Level1", buildSmallPark);
  }
  // The load builds the scene and the single frame lets the manager's start step run, which places
  // the character. The reference is good only until the next load; after that the manager must be
  // fetched from instance again.
  GameManagerScript& load() {
    engine().loadSceneNow("Level1");
    frames(1);
    return *GameManagerScript::instance;
  }
  // Puts the manager where a finished slide leaves it: walker and camera off, the loose figure as
  // FakeCharacter, time at half speed. The load comes first because the fields belong to the
  // manager it creates.
  GameManagerScript& afterSlideRun(int slide) {
    GameManagerScript& gm = load();
    gm._SlideNo = slide;
    gm.FakeCharacter = engine().find("Figure");
    gm.SelectedCharacter->setActive(false);
    gm.PlayerCam->setActive(false);
    eng::setTimeScale(0.5f);
    return gm;
  }
};

TEST_F(ParkManagerTest, CreationBuildsTheEnvironmentAndTheStoredCharacter) {
  eng::store().setInt("SelectedCharacter", 1);
  GameManagerScript& gm = load();
  EXPECT_EQ(&gm.object(), engine().find("GameManager"));
  EXPECT_NE(engine().find("Env(Clone)"), nullptr);
  EXPECT_EQ(gm.selectedCharacterNum, 1);
  ASSERT_TRUE(gm.SelectedCharacter);
  EXPECT_EQ(gm.SelectedCharacter->name, "Walker1(Clone)");
  EXPECT_EQ(gm.CurrentPlayer.get(), gm.SelectedCharacter.get());
  EXPECT_NE(engine().find("Seated1(Clone)"), nullptr);  // activated although its template is not
  // Only the chosen character is cloned; the other stays a template.
  EXPECT_EQ(engine().find("Walker0(Clone)"), nullptr);
}

// A stored index outside the roster (a store the game did not write) plays the first character
// rather than a park without anyone in it, and the log says so.
TEST_F(ParkManagerTest, AStoredCharacterOutsideTheRosterPlaysTheFirstAndSaysSo) {
  // With two characters the valid indices are 0 and 1, so this tries values far above, above and
  // below the range.
  for (int stored : {99, 7, -1}) {
    SCOPED_TRACE(stored);
    eng::log::clear();
    eng::store().setInt("SelectedCharacter", stored);
    GameManagerScript& gm = load();
    EXPECT_TRUE(eng::log::contains("GameManagerScript: the stored character " + std::to_string(stored) +
                                   " is not in the roster; character 0 plays"));
    EXPECT_EQ(gm.selectedCharacterNum, 0);
    ASSERT_TRUE(gm.SelectedCharacter);
    EXPECT_EQ(gm.SelectedCharacter->name, "Walker0(Clone)");
    EXPECT_NE(engine().find("Seated0(Clone)"), nullptr);
  }
}

TEST_F(ParkManagerTest, StartPlacesTheCharacterAtTheStoredStartPointWithTheRadarAndCamera) {
  // 13 is the last of the fourteen start points, the highest index that must still work.
  eng::store().setInt("ModeNo", 13);
  GameManagerScript& gm = load();
  eng::Object& player = *gm.SelectedCharacter;
  EXPECT_TRUE(eng::nearlyEqual(player.position(), startPosition(13)));
  EXPECT_NEAR(player.eulerAngles().y, startYaw(13), 1e-3);
  EXPECT_EQ(RadarScript::helpTransform.get(), player.child(2));
  EXPECT_EQ(RadarScript::helpTransform->name, "RadarPoint");
  EXPECT_TRUE(eng::nearlyEqual(gm.PlayerCam->position(), startPosition(13)));
}

TEST_F(ParkManagerTest, AStartPointTheParkDoesNotHaveIsAnErrorAndTheParkGoesOn) {
  // The first index past the end: fourteen points are numbered 0 to 13.
  eng::store().setInt("ModeNo", kStartPoints);
  GameManagerScript& gm = load();
  EXPECT_TRUE(eng::log::contains("GameManagerScript: the park has no start point 14"));
  // The character and the radar are still set up, so the missing point costs only the placing.
  EXPECT_TRUE(gm.SelectedCharacter->activeInHierarchy());
  EXPECT_EQ(RadarScript::helpTransform.get(), gm.SelectedCharacter->child(2));
}

TEST_F(ParkManagerTest, PauseStopsTimeAndResumeStartsItAgain) {
  GameManagerScript& gm = load();
  gm.PauseGame();
  EXPECT_TRUE(gm.PauseDial->activeSelf());
  EXPECT_EQ(eng::timeScale(), 0);
  gm.Resume();
  EXPECT_FALSE(gm.PauseDial->activeSelf());
  EXPECT_EQ(eng::timeScale(), 1);
}

// The page hidden (another tab, the phone's home button): the park waits behind its pause
// dialog; a pause the player made stands as it was, and the menus have nothing to pause.
TEST_F(ParkManagerTest, SentToTheBackgroundTheParkOpensItsPauseDialogOnce) {
  engine().loadSceneNow("MainMenu");
  frames(1);
  // The result tells whether this call opened the dialog. In the menu it is false and time runs
  // on.
  EXPECT_FALSE(park::pauseForBackground());
  EXPECT_EQ(eng::timeScale(), 1);
  GameManagerScript& gm = load();
  EXPECT_TRUE(park::pauseForBackground());
  EXPECT_TRUE(gm.PauseDial->activeSelf());
  EXPECT_EQ(eng::timeScale(), 0);
  EXPECT_FALSE(park::pauseForBackground()) << "already paused";
  gm.Resume();
  // After Resume the park can be paused from the background again: it is the open pause that
  // blocks a second one, not an earlier call.
  EXPECT_TRUE(park::pauseForBackground());
  EXPECT_EQ(eng::timeScale(), 0);
}

TEST_F(ParkManagerTest, HomeAndRestartFromThePauseDialogLeaveWithTimeRunning) {
  struct Case {
    const char* op;
    const char* scene;
  };
  for (Case c : {Case{"HomeClicked", "MainMenu"}, Case{"RestartClicked", "Level1"}}) {
    SCOPED_TRACE(c.op);
    GameManagerScript& gm = load();
    // Pausing first gives the operation a stopped clock and an open dialog to undo; both must be
    // put right before the scene changes.
    gm.PauseGame();
    gm.call(c.op);
    EXPECT_EQ(eng::timeScale(), 1);
    EXPECT_FALSE(gm.PauseDial->activeSelf());
    // The handle empties when its manager is destroyed. For RestartClicked this is the only proof
    // of a reload, since the scene is called Level1 before and after.
    eng::Handle<GameManagerScript> old = &gm;
    // The load is only requested so far: the old scene stays until the next frame.
    EXPECT_EQ(engine().sceneName(), "Level1");
    frames(1);
    EXPECT_EQ(engine().sceneName(), c.scene);
    EXPECT_FALSE(old);
  }
}

TEST_F(ParkManagerTest, ChangeCharacterReloadsTheParkWithTheNewCharacterAtTheSameStartPoint) {
  eng::store().setInt("ModeNo", 6);
  GameManagerScript& gm = load();
  // Paused first, to show that the reloaded park does not start with its clock stopped.
  gm.PauseGame();
  gm.ChangeCharacter(1);
  EXPECT_EQ(eng::store().getInt("SelectedCharacter"), 1);
  frames(2);  // the load at the end of the first, the start step in the second
  // The old manager went with its scene, so gm must not be used from here on.
  GameManagerScript& again = *GameManagerScript::instance;
  EXPECT_EQ(again.SelectedCharacter->name, "Walker1(Clone)");
  EXPECT_TRUE(eng::nearlyEqual(again.SelectedCharacter->position(), startPosition(6)));
  EXPECT_EQ(eng::timeScale(), 1);
}

TEST_F(ParkManagerTest, ChangeCharacterToACharacterTheParkDoesNotHaveChangesNothing) {
  GameManagerScript& gm = load();
  gm.ChangeCharacter(7);
  EXPECT_TRUE(eng::log::contains("GameManagerScript: the park has no walking character 7"));
  // A refused change leaves no trace: the index is not stored, so the next load cannot pick it up,
  // and no load is waiting.
  EXPECT_FALSE(eng::store().has("SelectedCharacter"));
  EXPECT_FALSE(engine().loadPending());
}

TEST_F(ParkManagerTest, AfterASlideRunTheSwimmerTakesOverAfterPointEightSecondsOfGameTime) {
  GameManagerScript& gm = afterSlideRun(2);
  SoundManager::instance->SlidSound->play();
  gm.ActivePlayerAfterSlide();
  EXPECT_FALSE(SoundManager::instance->SlidSound->playing());  // stopped at once
  seconds(1.5f);                                               // 0.75 s of game time at 0.5
  EXPECT_FALSE(gm.SelectedCharacter->activeSelf());
  EXPECT_EQ(eng::timeScale(), 0.5f);
  // 1.65 s in total, or 0.825 s of game time, is just past the 0.8 s wait.
  seconds(0.15f);
  eng::Object& player = *gm.SelectedCharacter;
  EXPECT_TRUE(player.activeSelf());
  EXPECT_EQ(eng::timeScale(), 1);
  EXPECT_TRUE(gm.PlayerCam->activeSelf());
  EXPECT_FALSE(gm.TubeCameraOnExit->activeSelf());
  // The swimmer appears where the figure was, not at the start point.
  EXPECT_TRUE(eng::nearlyEqual(player.position(), {-70, 1.5f, 90}));
  EXPECT_TRUE(player.get<eng::CharacterController>()->swimming());
  EXPECT_FALSE(gm.FakeCharacter->activeSelf());
  // The figure loses its body and its 0.8 scale, so nothing of the slide stays on it.
  EXPECT_EQ(gm.FakeCharacter->get<eng::Body>(), nullptr);
  EXPECT_EQ(gm.FakeCharacter->localScale, eng::Vec3::one());
}

TEST_F(ParkManagerTest, TheSwimmerFacesPlusNinetyAfterSlideThreeAndMinusNinetyAfterTheOthers) {
  for (int slide : {1, 2, 3}) {
    SCOPED_TRACE(slide);
    GameManagerScript& gm = afterSlideRun(slide);
    gm.ActivePlayerAfterSlide();
    // At least 1 s of game time at half speed, past the 0.8 s wait for each slide.
    seconds(2);
    eng::Quat expected = eng::Quat::euler(0, slide == 3 ? 90.0f : -90.0f, 0);
    EXPECT_TRUE(eng::nearlyEqual(gm.SelectedCharacter->rotation(), expected));
  }
}

TEST_F(ParkManagerTest, PauseHoldsTheSwimmerAndResumeLetsItFinishAtNormalSpeed) {
  GameManagerScript& gm = afterSlideRun(1);
  gm.ActivePlayerAfterSlide();
  seconds(0.4f);  // 0.2 s of the 0.8 s wait
  gm.PauseGame();
  // At time scale 0 these thirty seconds add nothing to the wait.
  seconds(30);
  EXPECT_FALSE(gm.SelectedCharacter->activeSelf());
  gm.Resume();
  EXPECT_EQ(eng::timeScale(), 1);
  // 0.6 s of the wait is left, and Resume set the scale to 1, not back to 0.5. So 0.55 s brings it
  // to 0.75, still short, and the next 0.1 s to 0.85, past the 0.8.
  seconds(0.55f);
  EXPECT_FALSE(gm.SelectedCharacter->activeSelf());
  seconds(0.1f);
  EXPECT_TRUE(gm.SelectedCharacter->activeSelf());
  EXPECT_EQ(eng::timeScale(), 1);
}

TEST_F(ParkManagerTest, BeachBallsGoAndTheSlide2CubeComesBackThreeSecondsAfterTheRun) {
  GameManagerScript& gm = load();
  gm.GenerateBechBalls();
  ASSERT_TRUE(gm.beachballObj);
  EXPECT_EQ(gm.beachballObj->name, "BeachBalls(Clone)");
  gm.ActiveSlide2Cube();
  // The two waits close in on the three seconds: nothing has changed at 2.9, and cube and balls
  // have both changed by 3.1.
  seconds(2.9f);
  EXPECT_FALSE(gm.Slide2Cube->activeSelf());
  EXPECT_TRUE(gm.beachballObj);
  seconds(0.2f);
  EXPECT_TRUE(gm.Slide2Cube->activeSelf());
  // The handle is empty because the balls were destroyed, not just hidden.
  EXPECT_FALSE(gm.beachballObj);
}

TEST_F(ParkManagerTest, HideAdCallerSwitchesTheAdCallerOff) {
  GameManagerScript& gm = load();
  gm.HideAdCaller();
  EXPECT_FALSE(gm.AdCallerObject->activeSelf());
}

// A reference the scene left unset costs the one step that needs it, with a line naming the
// operation and the field; the steps after it still run.
struct UnsetReference {
  const char* field;
  // A pointer to the member, so that one test body can clear whichever field the case names.
  eng::Handle<eng::Object> GameManagerScript::*ref;
  // The name the log line gives, which need not be the method that is called:
  // ActivePlayerAfterSlide reports under ActivePlayer because the missing field is met in the
  // later step.
  const char* operation;
  std::function<void(GameManagerScript&)> run;
  // Must look at something done after the step that needs the field; an effect from before it
  // would prove nothing.
  std::function<bool(GameManagerScript&)> laterStepRan;
};
// GoogleTest finds this by its name and argument type and prints the field; without it a failure
// would show the parameter as raw bytes.
void PrintTo(const UnsetReference& c, std::ostream* os) { *os << c.field; }

class ParkManagerUnsetReference : public ParkManagerTest, public testing::WithParamInterface<UnsetReference> {};

TEST_P(ParkManagerUnsetReference, IsAnErrorLineAndTheRestOfTheOperationRuns) {
  const UnsetReference& c = GetParam();
  GameManagerScript& gm = afterSlideRun(1);
  // Cleared only after the load, since the start step itself uses some of these fields, such as
  // PlayerCam.
  gm.*c.ref = nullptr;
  c.run(gm);
  // 7 s at 0.5 is 3.5 s of game time, more than the longest wait, the cube's three seconds.
  seconds(7);  // past every wait, at the slide's time scale of 0.5
  EXPECT_TRUE(eng::log::contains(std::string("GameManagerScript.") + c.operation + ": " + c.field + " is not set"));
  EXPECT_TRUE(c.laterStepRan(gm));
}

// The last argument names each test after its field, so a field can appear only once in the list
// and must be a valid test name.
INSTANTIATE_TEST_SUITE_P(
    ParkManagerTest, ParkManagerUnsetReference,
    testing::Values(UnsetReference{"TubeCameraOnExit", &GameManagerScript::TubeCameraOnExit, "ActivePlayer",
                                   [](GameManagerScript& gm) { gm.ActivePlayerAfterSlide(); },
                                   [](GameManagerScript& gm) {
                                     // The camera is one step of the handover; the walker, the
                                     // swimming and the hidden figure show that the others were
                                     // still done.
                                     return gm.SelectedCharacter->activeSelf() &&
                                            gm.SelectedCharacter->get<eng::CharacterController>()->swimming() &&
                                            !gm.FakeCharacter->activeSelf();
                                   }},
                    UnsetReference{"PlayerCam", &GameManagerScript::PlayerCam, "ActivePlayer",
                                   [](GameManagerScript& gm) { gm.ActivePlayerAfterSlide(); },
                                   [](GameManagerScript& gm) {
                                     return gm.SelectedCharacter->get<eng::CharacterController>()->swimming() &&
                                            !gm.FakeCharacter->activeSelf();
                                   }},
                    UnsetReference{"PauseDial", &GameManagerScript::PauseDial, "PauseGame",
                                   [](GameManagerScript& gm) { gm.PauseGame(); },
                                   [](GameManagerScript&) { return eng::timeScale() == 0; }},
                    UnsetReference{"Slide2Cube", &GameManagerScript::Slide2Cube, "ActiveSide2CubeAgain",
                                   [](GameManagerScript& gm) {
                                     // The balls must exist first: without them beachballObj would
                                     // be empty from the start and the check below would pass
                                     // whatever happened.
                                     gm.GenerateBechBalls();
                                     gm.ActiveSlide2Cube();
                                   },
                                   [](GameManagerScript& gm) { return !gm.beachballObj; }}),
    [](const testing::TestParamInfo<UnsetReference>& i) { return std::string(i.param.field); });

}  // namespace
