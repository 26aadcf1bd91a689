// The script runner, the play session and the player's state, on the small scenes of scenes.h.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>

#include "child.h"
#include "commands.h"
#include "platform/ads.h"
#include "engine/character.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "park/GameManagerScript.h"
#include "park/park_status.h"
#include "rides/CarEnterScript.h"
#include "scenes.h"
#include "script.h"
#include "session.h"
#include "status.h"

namespace {

using app_test::menuScenes;

// One row of a failure table. In these tables status 1 goes with a well-formed command that finds
// the game in the wrong state, and status 2 with a line that is itself mistaken. A new row needs
// the right one of the two as well as the exact message.
struct FailureCase {
  // A single script command without its line break, which the tests add. It is a std::string so
  // that it can carry a zero byte: the wait case with an embedded zero passes its length, 8,
  // because a plain literal would be cut at the zero.
  std::string line;
  int status;
  // The message alone. The tests put "t.txt:3: " before it and a line break after it, then compare
  // the whole of err, so any extra output fails the case too.
  std::string message;
};

// Fixture for tests that drive a session through script text. The session is not built here,
// because each test picks its own scenes and frame rate; run() and frame() dereference it, so
// start() has to come first in every test.
class RunnerTest : public ::testing::Test {
 protected:
  // The log and the store are reached through global functions and outlive a test. Without this
  // reset, a "GO 1" line or a "Presses" count from one test could satisfy or break the checks of
  // the next.
  RunnerTest() {
    eng::log::clear();
    eng::installStore(eng::Store::inMemory());
  }

  // The new session is built before the assignment lets go of the old one. Tests that start more
  // than once therefore call session.reset() first, so that two sessions never exist side by side.
  app::Session& start(std::function<void(eng::Engine&)> scenes = menuScenes, int fps = 60) {
    session = std::make_unique<app::Session>(out, app::SessionOptions{fps, 1, std::move(scenes)});
    return *session;
  }
  // Every call numbers its lines from 1 under the name "t.txt", while the session carries on from
  // where the last call left it. Failures are added to err, so a test that checks err twice must
  // empty it in between.
  int run(const std::string& text) { return app::runScript(*session, text, "t.txt", err); }
  // The absolute number means little on its own; tests take it before and after a run and compare
  // the difference.
  uint64_t frame() { return session->engine().clock.frame; }
  // Each case runs on the menu scenes after two lines (a press and a comment), so it is line
  // 3, and a press follows it that must not run.
  template <size_t N>
  void expectEachStopsTheRun(const FailureCase (&cases)[N]) {
    // The array is taken by reference so that its length is deduced, and a row can be added to a
    // table without touching a count.
    for (const auto& c : cases) {
      SCOPED_TRACE(c.line);
      // The old session ends while the store it ran on is still installed, and only then does an
      // empty store take its place. Without a new store "Presses" would grow from case to case,
      // and the messages that quote a value of 1 would no longer match.
      session.reset();
      eng::installStore(eng::Store::inMemory());
      // The stream gathers text across runs, so the message of the case before would otherwise
      // stand in front of this one.
      err.str("");
      start();
      EXPECT_EQ(run("press GoButton\n# then\n" + c.line + "\npress GoButton\n"), c.status);
      EXPECT_EQ(err.str(), "t.txt:3: " + c.message + "\n");
      // Exactly 1 proves two things: the first press did run, so the failure came from the third
      // line, and the last press did not, which would have made it 2.
      EXPECT_EQ(eng::store().getInt("Presses"), 1);
    }
  }

  // What the session prints, such as echoed commands, log lines and dumps, goes to out; the
  // failures of a script run go to err. Neither is emptied by start().
  std::ostringstream out, err;
  std::unique_ptr<app::Session> session;  // after the streams: it prints to them until it goes
};

// The button behind LaterButton logs DONE 2 s after the press. The script looks after 1.5 s, when
// it must be missing, and again after 0.6 s more, at 2.1 s, when it must be there. The scene
// change asked for by NextButton likewise shows only once a frame has run, so Menu is still
// expected right after the press.
TEST_F(RunnerTest, ScriptPressesWaitsAndChecksTheGameState) {
  start();
  // The script mixes in a comment, a line of blanks and an indented command, all of which must be
  // accepted. The two spaces before the 0 of CoinText matter: the first ends the name and the
  // second belongs to the expected text " 0". Each press adds 0.25 to Volume, hence 0.5 after two.
  int status = run(R"(# the menu
   
press GoButton
  press GoButton
expect log GO 2
expect nolog GO 3
expect key Presses 2
expect key Missing absent
expect key Volume 0.5
expect key Name Kid 2
expect label Title Hello world
expect label CoinText  0
expect active Title true
expect active HiddenButton false
expect player menu
press LaterButton
wait 1.5
expect nolog DONE
wait 0.6
expect log DONE
press NextButton
expect scene Menu
frames 1
expect scene Field
)");
  EXPECT_EQ(status, app::kExitOk) << err.str();
  EXPECT_EQ(err.str(), "");
  EXPECT_EQ(eng::store().getInt("Presses"), 2);
  // Commands are echoed and the log is printed as it is written, in order.
  std::string text = out.str();
  // The echo has to come before the log line that its command causes, and each pair before the
  // next. The second press is indented in the script but echoed without its indent.
  EXPECT_NE(text.find("> press GoButton\nGO 1\n> press GoButton\nGO 2\n"), std::string::npos) << text;
  // Comment lines are skipped without an echo.
  EXPECT_EQ(text.find("> # the menu"), std::string::npos);
}

TEST_F(RunnerTest, FailuresStopTheRunWithFileLineAndStatus) {
  // The values follow from the one press before each case: Presses is 1, Volume 0.25 and Name "Kid
  // 1". Names are matched by case, so "title" fails but earns a suggestion. Text is compared as
  // written, so "Kid" with two spaces before the 1 does not match. Three buttons can be pressed,
  // which makes 0 and 4 the nearest numbers out of range. A cap case such as "frames 36001" sits
  // one past the largest number allowed.
  const FailureCase cases[] = {
      {"expect scene Field", 1, "expected scene \"Field\" but found \"Menu\""},
      {"expect key Presses 5", 1, "expected key \"Presses\" = 5 but found 1 (int)"},
      {"expect key Presses absent", 1, "expected key \"Presses\" absent but found 1 (int)"},
      {"expect key Cash 0", 1, "expected key \"Cash\" = 0 but found it absent"},
      {"expect key Volume 0.3", 1, "expected key \"Volume\" = 0.3 but found 0.25 (float)"},
      {"expect key Volume x", 1, "expected key \"Volume\" = x but found 0.25 (float)"},
      {"expect key Name Kid  1", 1, "expected key \"Name\" = Kid  1 but found Kid 1 (string)"},
      {"expect log GO 2", 1, "expected log line \"GO 2\" but found none"},
      {"expect nolog GO 1", 1, "expected no log line \"GO 1\" but found one"},
      {"expect label Title Hello", 1, "expected label \"Title\" to read \"Hello\" but found \"Hello world\""},
      {"expect label CoinText 0", 1, "expected label \"CoinText\" to read \"0\" but found \" 0\""},
      {"expect label title x", 1,
       "expected label \"title\" to read \"x\" but found no active label of that name; did you mean Title?"},
      {"expect label HiddenButton x", 1,
       "expected label \"HiddenButton\" to read \"x\" but found no active label of that name"},
      {"expect active HiddenButton true", 1, "expected \"HiddenButton\" active but found it inactive or missing"},
      {"expect active Title false", 1, "expected \"Title\" inactive but found it active"},
      {"expect player walking", 1, "expected player \"walking\" but found \"menu\""},
      {"expect view PlayerView", 1, "expected view \"PlayerView\" but found \"none\""},
      {"press HiddenButton", 1, "expected a button \"HiddenButton\" on screen but found none"},
      {"press Disabled", 1,
       "expected a button \"Disabled\" on screen but found \"Disabled\" without a button that takes touches"},
      {"press 0", 1, "expected button number 0 but found 3 buttons on screen"},
      {"press 4", 1, "expected button number 4 but found 3 buttons on screen"},
      {"walk Pool", 1, "expected an active object \"Pool\" but found none"},
      {"walk Title", 1, "expected an active object tagged \"Player\" but found none"},
      {"jump 3", 2, "unknown command \"jump\"; did you mean dump?"},
      {"quit", 2, "unknown command \"quit\""},
      {"wait abc", 2, "bad seconds \"abc\" for wait (0 to 600)"},
      {std::string("wait 1\0x", 8), 2, "bad seconds \"1\\x00x\" for wait (0 to 600)"},
      {"wait -1", 2, "bad seconds \"-1\" for wait (0 to 600)"},
      {"wait nan", 2, "bad seconds \"nan\" for wait (0 to 600)"},
      {"wait 1e9", 2, "bad seconds \"1e9\" for wait (0 to 600)"},
      // A command's simulated work is capped, and the cap is checked before the number is
      // rounded to a float (600.00001 would round onto 600).
      {"wait 86400", 2, "bad seconds \"86400\" for wait (0 to 600)"},
      {"wait 600.00001", 2, "bad seconds \"600.00001\" for wait (0 to 600)"},
      {"frames 36001", 2, "bad number of frames \"36001\" for frames (0 to 36000)"},
      {"frames 10000000", 2, "bad number of frames \"10000000\" for frames (0 to 36000)"},
      {"hold Vertical 10", 2, "bad axis value \"10\" for hold (-1 to 1)"},
      {"hold Vertical -1.0000001", 2, "bad axis value \"-1.0000001\" for hold (-1 to 1)"},
      {"hold Vertical inf", 2, "bad axis value \"inf\" for hold (-1 to 1)"},
      {"frames 1.5", 2, "bad number of frames \"1.5\" for frames (0 to 36000)"},
      {"frames", 2, "frames needs a number of frames"},
      {"frames 2 3", 2, "unexpected \"3\" after frames"},
      {"hold Horizontal left", 2, "bad axis value \"left\" for hold (-1 to 1)"},
      {"release", 2, "release needs an axis name"},
      {"leave", 2, "leave comes after a walk"},
      {"press \"Go", 2, "unterminated quote in press"},
      {"show me", 2, "unexpected \"me\" after show"},
      {"expect colour red", 2, "unknown expectation \"colour\" (help lists them)"},
      {"expect scne Menu", 2, "unknown expectation \"scne\"; did you mean scene?"},
      {"prss GoButton", 2, "unknown command \"prss\"; did you mean press?"},
      {"expect active Title maybe", 2, "bad state \"maybe\" for expect active (true or false)"},
      {"expect log", 2, "expect log needs a text"},
      {"ads video next exploded", 2, "bad end \"exploded\" for ads video next (finished, skipped or failed)"},
      {"ads radio ready", 2, "bad network \"radio\" for ads (admob, applovin, chartboost or video)"},
      {"http http://x bogus", 2, "bad answer \"bogus\" for http (file, text, image or error)"},
      {"http http://x image 0 5", 2, "bad width \"0\" for http (1 to 4096)"},
      {"http http://x file /nonexistent/f", 2,
       "http http://x file: cannot open /nonexistent/f: No such file or directory"},
      {"http http://x error", 2, "http http://x error needs a text"},
      {"http wait now", 2, "unexpected \"now\" after http"},
      {"expect file ../progress.db exists", 2,
       "bad file name \"../progress.db\" for expect file (a name in the data folder)"},
      {"expect file a.json maybe", 2, "bad state \"maybe\" for expect (exists or absent)"},
      {"expect file a.json exists", 1, "expected file \"a.json\" in the data folder but found none"},
      {"expect fetched http://x 1", 1, "expected \"http://x\" fetched 1 times but found 0"},
      {"expect picture Title none", 1, "expected an active image \"Title\" but found none"},
  };
  expectEachStopsTheRun(cases);
}

// A time that does not fill a whole number of frames is rounded up, so a wait never lasts less
// than was asked for, while a wait of 0 runs no frame at all.
TEST_F(RunnerTest, WaitAdvancesWholeFramesOfFrameTime) {
  struct Case {
    int fps;
    std::string command;
    uint64_t frames;
  };
  // At 25 frames a second 0.5 s is 12.5 frames and gives 13; at 60 a second 0.001 s is 0.06 of a
  // frame and still gives 1. The last two rows are the largest values accepted, and they meet: 600
  // s at 60 a second is 36000 frames.
  const Case cases[] = {{60, "wait 0.5", 30}, {60, "wait 0", 0},    {60, "frames 7", 7},
                        {10, "wait 1", 10},   {25, "wait 0.5", 13}, {60, "wait 0.001", 1},
                        {60, "wait 600", 36000}, {60, "frames 36000", 36000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command + " at " + std::to_string(c.fps) + " fps");
    session.reset();
    start(menuScenes, c.fps);
    // Taken after start(), so that frames the session may have run while starting are not counted
    // as part of the command.
    uint64_t before = frame();
    ASSERT_EQ(run(c.command), app::kExitOk) << err.str();
    EXPECT_EQ(frame() - before, c.frames);
  }
}

// Covers a walk that spans several runs: the session remembers where the character stood, so a
// leave in a later run still undoes a walk from an earlier one.
TEST_F(RunnerTest, WalkPutsTheCharacterInTheZoneAndLeaveTakesItBack) {
  start(app_test::fieldScenes);
  eng::Object& kid = *session->engine().find("Kid");
  const eng::Object& pool = *session->engine().find("Pool");
  // A place that is neither the origin nor the zone, so that the check after leave can tell a true
  // return from a reset to zero.
  kid.localPosition = {1, 0, 2};
  // The walk itself only moves the character. The zone notices it when frames run, so ENTER must
  // not be in the log yet.
  ASSERT_EQ(run("walk Pool\nexpect nolog ENTER Kid\n"), app::kExitOk) << err.str();
  // No time passed; the character's collider now sits on the zone's.
  EXPECT_TRUE(eng::nearlyEqual(kid.toWorld(kid.get<eng::BoxCollider>()->center),
                               pool.toWorld(pool.get<eng::BoxCollider>()->center)));
  // Both ways need frames: ENTER appears after the first three, and LEAVE only after three more
  // have passed since the character was moved back. The nolog check between them shows that the
  // character stays in the zone until leave.
  ASSERT_EQ(run("frames 3\nexpect log ENTER Kid\nexpect nolog LEAVE Kid\nleave\nframes 3\nexpect log LEAVE Kid\n"),
            app::kExitOk)
      << err.str();
  EXPECT_EQ(kid.position(), (eng::Vec3{1, 0, 2}));
  // An object without a collider is a place to stand on too; a second leave has no walk left.
  ASSERT_EQ(run("walk Bench\n"), app::kExitOk) << err.str();
  // The Bench has no collider to line up with, so the character's own position is set to that of
  // the Bench.
  EXPECT_EQ(kid.position(), (eng::Vec3{-5, 0, 3}));
  EXPECT_EQ(run("leave\nleave\n"), app::kExitError);
  EXPECT_EQ(err.str(), "t.txt:2: leave comes after a walk\n");
}

// The commands change state that the game reads through global functions, so the test looks at
// those values directly and needs no ad or axis code in the scene.
TEST_F(RunnerTest, HoldReleaseAndAdsSetTheStandIns) {
  start();
  ASSERT_EQ(run("hold Horizontal 1\nhold Vertical -0.5\n"), app::kExitOk) << err.str();
  // One hold must show in both ways of reading an axis, axis() and virtualAxis(), and release must
  // clear both.
  EXPECT_EQ(eng::input().axis("Horizontal"), 1.0f);
  EXPECT_EQ(eng::input().virtualAxis("Horizontal"), 1.0f);
  EXPECT_EQ(eng::input().virtualAxis("Vertical"), -0.5f);
  ASSERT_EQ(run("release Horizontal\n"), app::kExitOk);
  EXPECT_EQ(eng::input().axis("Horizontal"), 0.0f);
  EXPECT_EQ(eng::input().virtualAxis("Horizontal"), 0.0f);

  // Whether a video is ready and how the next one ends are set apart from each other: here the
  // result is Skipped although no video is ready.
  ASSERT_EQ(run("ads video empty\nads video next skipped\nads applovin ready\n"), app::kExitOk) << err.str();
  EXPECT_FALSE(eng::videoAds().ready);
  EXPECT_EQ(eng::videoAds().nextResult, eng::ShowResult::Skipped);
  EXPECT_TRUE(eng::appLovin().rewardedReady);
  // Each setting is turned to its opposite, so a command that did nothing could not pass by
  // agreeing with a starting value.
  ASSERT_EQ(run("ads video ready\nads video next failed\nads applovin empty\n"), app::kExitOk) << err.str();
  EXPECT_TRUE(eng::videoAds().ready);
  EXPECT_EQ(eng::videoAds().nextResult, eng::ShowResult::Failed);
  EXPECT_FALSE(eng::appLovin().rewardedReady);
}

// Walks through the states by changing one thing at a time and leaving the rest in place, so the
// test also fixes which condition wins when several hold. The order of the steps matters for that
// reason.
TEST_F(RunnerTest, PlayerStateFollowsTheParkManagersFigures) {
  start([](eng::Engine& e) {
    e.addScene("Park", [](eng::Engine& en) {
      auto& manager = en.create("Manager");
      manager.setActive(false);  // its own events stay out of this test
      manager.add<GameManagerScript>();
      en.create("Walker").add<eng::CharacterController>();
      en.create("Figure").setActive(false);
      en.create("Tube");
    });
  });
  eng::Engine& e = session->engine();
  // The manager object exists by now, but nothing has set its instance, and that alone makes the
  // state "menu".
  EXPECT_EQ(park::playerState(), "menu");
  // The search is made with true because the manager's object was switched off above.
  auto* gm = e.findAll<GameManagerScript>(true).front();
  // Set by hand, since the events of a manager that is switched off do not run to do it.
  GameManagerScript::instance = gm;
  eng::Object& walker = *e.find("Walker");
  // An active selected character on dry land is enough for "walking"; entering the water turns the
  // same character into "swimming".
  gm->SelectedCharacter = &walker;
  for (const auto& o : e.objects())
    if (o->name == "Figure") gm->FakeCharacter = o.get();
  EXPECT_EQ(run("expect player walking\n"), app::kExitOk) << err.str();
  walker.get<eng::CharacterController>()->enterWater();
  EXPECT_EQ(park::playerState(), "swimming");
  walker.setActive(false);
  EXPECT_EQ(park::playerState(), "none");
  // The walker is still inactive here, so the visible figure alone decides the state. Selecting a
  // tube next turns "riding" into "sliding" with the figure unchanged.
  gm->FakeCharacter->setActive(true);
  EXPECT_EQ(park::playerState(), "riding");
  gm->SelectedTube = e.find("Tube");
  EXPECT_EQ(park::playerState(), "sliding");
  // Off the slide end: the tube is gone and the figure flies on a body of its own, unseated.
  e.destroy(*e.find("Tube"));
  // The state is read only after a frame has run on the destroyed tube. The figure then has no
  // tube, and the body added next is what makes it "flying".
  e.step();
  gm->FakeCharacter->add<eng::Body>();
  EXPECT_EQ(park::playerState(), "flying");
  // In the free car, whatever the figures show.
  auto& car = e.create("FreeCar").add<CarEnterScript>();
  // The same call gets in and out of the car by turns. The figure is still active with its body at
  // this point, so "driving car" shows that the car comes before "flying".
  car.EnterInCar();
  EXPECT_EQ(park::playerState(), "driving car");
  car.EnterInCar();  // getting out puts the figure away; the walker comes back only with a walker
  EXPECT_EQ(park::playerState(), "none");
  // Leaving the park takes the manager, and its class-wide handle reads as unset.
  e.destroy(gm->object());
  e.step();
  EXPECT_EQ(park::playerState(), "menu");
}

// A play session differs from a script run in that neither a mistaken line nor a failed
// expectation ends it, and it returns kExitOk in spite of both.
TEST_F(RunnerTest, PlayShowsTheStateAfterEachCommandAndGoesOnAfterErrors) {
  start();
  // Mixes a good command, an unknown one, a failed expectation, a blank line and a comment before
  // quit. The press after quit is there to show that reading stops.
  std::istringstream in("press 1\nbogus\nexpect key Presses 9\n\n# note\nhelp\nquit\npress GoButton\n");
  EXPECT_EQ(app::runInteractive(*session, in, false), app::kExitOk);
  std::string text = out.str();
  // The numbers in this list are the ones that press accepts. A button that cannot be pressed gets
  // "-" and takes no number, and HiddenButton is not listed at all. Captions are quoted so that
  // the leading space of " 0" can be seen. Cash reads 0 here even though the store has no such
  // key.
  EXPECT_NE(text.find("scene: Menu\nlabel Title \"Hello world\"\nlabel CoinText \" 0\"\nlabel Counter \"\"\n"
                      "button 1: GoButton (no caption)\nbutton 2: NextButton (no caption)\n"
                      "button 3: LaterButton (no caption)\nbutton -: Disabled (no caption) (cannot be pressed)\n"
                      "Cash: 0\nplayer: menu\nview: none\ntime scale: 1\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("> press 1\nGO 1\nscene: Menu\n"), std::string::npos) << text;
  // Problems are printed among the other output with "! " in front, not to err, and without a file
  // name or line number.
  EXPECT_NE(text.find("! unknown command \"bogus\"\n"), std::string::npos);
  EXPECT_NE(text.find("! expected key \"Presses\" = 9 but found 1 (int)\n"), std::string::npos);
  // A line of the help text, which takes its usages from the list of expectations.
  EXPECT_NE(text.find("expect label NAME TEXT"), std::string::npos);
  EXPECT_EQ(eng::store().getInt("Presses"), 1);  // nothing after quit ran
}

// With the last argument true the input is taken to be a terminal, which already shows what is
// typed, so an echo would print each command twice. The input has no quit: reaching its end closes
// the session normally.
TEST_F(RunnerTest, PlayOnATerminalPromptsInsteadOfEchoing) {
  start();
  std::istringstream in("frames 1\n");
  EXPECT_EQ(app::runInteractive(*session, in, true), app::kExitOk);
  EXPECT_EQ(out.str().find("> frames 1"), std::string::npos);
  // The prompt follows straight after the last line of the state, so it is the next thing on the
  // screen.
  EXPECT_NE(out.str().find("time scale: 1\n> "), std::string::npos);
}

}  // namespace

namespace {

// Each expectation is tried in its exact form and in the looser forms it allows: a small default
// tolerance, a tolerance given as the last number, and angles that differ by whole turns.
TEST_F(RunnerTest, InspectionExpectationsReadPlacesComponentsAndFields) {
  start(app_test::fieldScenes);
  // Ladder sits at (1, 0, 0) under a Pool at (10, 0, 0), so the position checked is the world one,
  // 11. The default tolerance lets 11.004 pass, while 11.4 needs the 0.5 given. A turn of -60
  // equals 300, and so does -420 after two full turns. A field takes a tolerance too: level is 3,
  // and 4 within 1 holds. Text matches with or without quotes.
  int status = run(R"(expect position Pool 10 0 0
expect position Pool/Ladder 11 0 0
expect position Pool/Ladder 11.004 0 0
expect position Pool/Ladder 11.4 0 0 0.5
expect rotation Pool/Ladder 0 300 0
expect rotation Pool/Ladder 0 -60 0
expect rotation Pool/Ladder 360 -420 0
expect scale Pool/Ladder 2 2 2
expect parent Pool/Ladder Pool
expect parent Pool none
expect enabled Pool BoxCollider true
expect enabled Pool/Ladder Gauge true
expect field Pool/Ladder Gauge level 3
expect field Pool/Ladder Gauge level 4 1
expect field Pool/Ladder Gauge ratio 0.5
expect field Pool/Ladder Gauge open true
expect field Pool/Ladder Gauge label deep end
expect field Pool/Ladder Gauge label "deep end"
expect field Pool/Ladder Gauge spot 1 2 3
expect field Pool/Ladder Gauge target Kid
expect field Pool/Ladder Gauge nothing none
dump Pool/Ladder
)");
  EXPECT_EQ(status, app::kExitOk) << err.str();
  std::string text = out.str();
  // The dump gives local values first and world values after them, which is where the 1 and the 11
  // for the same object come from. The fields appear in the order in which Gauge lists them, with
  // text in quotes and an unset reference as none.
  EXPECT_NE(text.find("object Pool/Ladder (active, tag Untagged, layer 0)\n"
                      "  local position (1, 0, 0) rotation (0, 300, 0) scale (2, 2, 2)\n"
                      "  world position (11, 0, 0) rotation (0, 300, 0)\n"
                      "  children: none\n"
                      "  Gauge\n    level = 3\n    ratio = 0.5\n    open = true\n    label = \"deep end\"\n"
                      "    spot = (1, 2, 3)\n    target = Kid\n    nothing = none\n"),
            std::string::npos)
      << text;
  // Only the component is switched off, not its object, so the expectation has to read the
  // component's own flag.
  session->engine().find("Pool")->get<eng::BoxCollider>()->setEnabled(false);
  EXPECT_EQ(run("expect enabled Pool BoxCollider false\n"), app::kExitOk) << err.str();
}

// What goes wrong with the inspection commands: the game state (status 1) or the line (status 2).
TEST_F(RunnerTest, InspectionFailuresAndParseErrors) {
  // A tolerance is named in the message only when the line gave one. For a path the suggestion is
  // the last name alone, so "Pool/ladder" brings up Ladder. The value of a field is read by the
  // field's type, so "high" for a number is a mistake in the line (2), while a wrong number is a
  // failed check (1). A component may publish no fields and still be checked for enabled.
  const FailureCase cases[] = {
      {"expect position Pool 10 0 1", 1, "expected \"Pool\" at (10, 0, 1) but found (10, 0, 0)"},
      {"expect position Pool 10 0 1 0.5", 1, "expected \"Pool\" at (10, 0, 1) within 0.5 but found (10, 0, 0)"},
      {"expect position pool 10 0 0", 1, "expected an object \"pool\" but found none; did you mean Pool?"},
      {"expect position Pool/ladder 0 0 0", 1,
       "expected an object \"Pool/ladder\" but found none; did you mean Ladder?"},
      {"expect rotation Pool/Ladder 0 60 0", 1, "expected \"Pool/Ladder\" turned (0, 60, 0) but found (0, 300, 0)"},
      {"expect scale Pool/Ladder 1 1 1", 1, "expected \"Pool/Ladder\" scaled (1, 1, 1) but found (2, 2, 2)"},
      {"expect parent Pool/Ladder none", 1, "expected \"Pool/Ladder\" under no parent but found it under \"Pool\""},
      {"expect parent Pool Kid", 1, "expected \"Pool\" under \"Kid\" but found it without a parent"},
      {"expect enabled Pool BoxCollider false", 1, "expected BoxCollider on \"Pool\" disabled but found it enabled"},
      {"expect enabled Pool BoxColider true", 1,
       "expected a component \"BoxColider\" on \"Pool\" but found BoxCollider and ZoneWatch; did you mean "
       "BoxCollider?"},
      {"expect field Pool/Ladder Gauge level 4", 1, "expected Gauge.level of \"Pool/Ladder\" = 4 but found 3"},
      {"expect field Pool/Ladder Gauge ratio 0.6", 1, "expected Gauge.ratio of \"Pool/Ladder\" = 0.6 but found 0.5"},
      {"expect field Pool/Ladder Gauge label shallow", 1,
       "expected Gauge.label of \"Pool/Ladder\" = \"shallow\" but found \"deep end\""},
      {"expect field Pool/Ladder Gauge spot 1 2 4", 1,
       "expected Gauge.spot of \"Pool/Ladder\" = (1, 2, 4) but found (1, 2, 3)"},
      {"expect field Pool/Ladder Gauge target none", 1,
       "expected Gauge.target of \"Pool/Ladder\" = none but found Kid"},
      {"expect field Pool/Ladder Gauge levl 3", 1,
       "expected a field \"levl\" on Gauge of \"Pool/Ladder\" but found level, ratio, open, label, spot, target and "
       "nothing; did you mean level?"},
      {"expect field Pool BoxCollider size 1", 1,
       "expected a field \"size\" on BoxCollider of \"Pool\" but found none published"},
      {"dump Pol", 1, "expected an object \"Pol\" but found none; did you mean Pool?"},
      {"expect position", 2, "expect needs an object name or child path"},
      {"expect position Pool 1 2", 2, "expect needs z"},
      {"expect position Pool 1 2 x", 2, "bad z \"x\" for expect"},
      {"expect position Pool 1 2 3 -1", 2, "bad tolerance \"-1\" for expect"},
      {"expect position Pool 1 2 3 0.1 9", 2, "unexpected \"9\" after expect"},
      {"expect rotation Pool 1 nan 3", 2, "bad y \"nan\" for expect"},
      {"expect parent Pool", 2, "expect needs a parent name or none"},
      {"expect enabled Pool BoxCollider", 2, "expect needs state"},
      {"expect enabled Pool BoxCollider on", 2, "bad state \"on\" for expect (true or false)"},
      {"expect field Pool/Ladder Gauge", 2, "expect needs a field name"},
      {"expect field Pool/Ladder Gauge level", 2, "expect field needs a value"},
      {"expect field Pool/Ladder Gauge level high", 2, "bad value \"high\" for the number field level"},
      {"expect field Pool/Ladder Gauge open yes", 2, "bad value \"yes\" for expect (true or false)"},
      {"dump", 2, "dump needs an object name or child path"},
  };
  // Runs its own loop because these cases need the field scenes, which have no GoButton to count
  // presses with.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    session.reset();
    err.str("");
    start(app_test::fieldScenes);
    EXPECT_EQ(run("frames 1\n# then\n" + c.line + "\nfail here\n"), c.status);
    EXPECT_EQ(err.str(), "t.txt:3: " + c.message + "\n");
  }
}

}  // namespace

namespace {

// Covers the commands that look at what happened since a mark, and those that reach sounds,
// platform messages and saved keys.
TEST_F(RunnerTest, MarksCountsOrderSoundsAndTheOutsideWorld) {
  start();
  // A count covers only the lines logged since the last mark: GO 1 came before it and counts 0, GO
  // 2 came after it and counts 1, and a second mark brings GO 2 back to 0. The type of a saved key
  // comes from how its value is written: 19 is a whole number, 1.5f a float and quoted text a
  // string. The wait for DONE is 3 s because the delayed call needs 2.
  int status = run(R"(press GoButton
mark
press GoButton
press GoButton
expect count GO 1 0
expect count GO 2 1
expect order GO 2 | GO 3
mark
expect count GO 2 0
expect timescale 1
expect sound Music stopped
call Canvas Clicker Chime
expect sound Music playing
expect oneshots Music 1
call Canvas Clicker Toast
expect platform toast: hi
set key Cash 19
expect key Cash 19
set key Speed 1.5f
expect key Speed 1.5
set key Name "a b"
expect key Name a b
press LaterButton
until log DONE within 3
)");
  EXPECT_EQ(status, app::kExitOk) << err.str();
  // The keys are read back past the script, each with the getter of the type its value was written
  // in, so a value saved as the wrong type does not pass on looks alone.
  EXPECT_EQ(eng::store().getInt("Cash"), 19);
  EXPECT_EQ(eng::store().getFloat("Speed"), 1.5f);
  EXPECT_EQ(eng::store().getString("Name"), "a b");
}

// The condition is tested before the first frame and again as frames pass, so the frames used tell
// when it came to hold.
TEST_F(RunnerTest, UntilStepsWholeFramesAndStopsWhenItHolds) {
  start();
  ASSERT_EQ(run("press LaterButton\n"), app::kExitOk);
  uint64_t before = frame();
  ASSERT_EQ(run("until log DONE within 5\n"), app::kExitOk) << err.str();
  EXPECT_EQ(frame() - before, 120u);  // the delayed call is due 2 s of 1/60 s frames later
  before = frame();
  // The DONE line from the wait above is still in the log, so the same condition holds at once.
  ASSERT_EQ(run("until log DONE within 5\n"), app::kExitOk);
  EXPECT_EQ(frame() - before, 0u);  // already holds: no time passes
  before = frame();
  // A condition that never holds uses up its whole time, 0.5 s or 30 frames, and then fails as a
  // check, not as a mistake in the line. The message is that of the plain expectation with the
  // time added.
  EXPECT_EQ(run("until log NEVER within 0.5\n"), app::kExitFailed);
  EXPECT_EQ(frame() - before, 30u);
  EXPECT_EQ(err.str(), "t.txt:1: expected log line \"NEVER\" but found none within 0.5 s\n");
}

// A request to close is a normal end for a script, so the status is kExitOk although commands are
// left over.
TEST_F(RunnerTest, TheGameAskingToCloseEndsTheRunAfterTheFrame) {
  start();
  uint64_t before = frame();
  EXPECT_EQ(run("call Canvas Clicker Quit\npress GoButton\n"), app::kExitOk) << err.str();
  // One frame runs after the call, so the game can finish the frame in which it asked to close;
  // the press on the next line is never reached.
  EXPECT_EQ(frame() - before, 1u);
  EXPECT_EQ(eng::store().getInt("Presses", 0), 0);
  std::istringstream in("press GoButton\ncall Canvas Clicker Quit\npress GoButton\n");
  EXPECT_EQ(app::runInteractive(*session, in, false), app::kExitOk);
}

// An include is looked up beside the file that contains it, and a failure names each file and line
// on the way down to the one that failed.
TEST_F(RunnerTest, IncludeRunsAFileBesideTheScriptAndNamesItInFailures) {
  app_test::ScratchDir dir;
  dir.write("main.txt", "include parts/inner.txt\nexpect key Presses 5\n");
  std::filesystem::create_directory(dir.file("parts"));
  // "leaf.txt" has no folder in its name and lies in parts, so it is found only if the lookup
  // moves along with the included file.
  dir.write("parts/inner.txt", "press GoButton\ninclude leaf.txt\n");
  dir.write("parts/leaf.txt", "press GoButton\nexpect key Presses 3\n");
  dir.write("self.txt", "include self.txt\n");
  start();
  // The text given to run() comes from memory and has no folder of its own, so the place to start
  // looking has to be set before the first include.
  session->scriptDir = dir.path();
  EXPECT_EQ(run(app_test::readFile(dir.file("main.txt"))), app::kExitFailed);
  EXPECT_EQ(err.str(), "t.txt:1: parts/inner.txt:2: leaf.txt:2: expected key \"Presses\" = 3 but found 2 (int)\n");
  err.str("");
  // A file that includes itself would never end; the limit on depth turns it into an error of the
  // script.
  EXPECT_EQ(run("include self.txt\n"), app::kExitError);
  EXPECT_NE(err.str().find("include goes deeper than 16 files"), std::string::npos) << err.str();

  // Every copy counts: five files of 5 MiB, each including the next twice, pass 64 MiB long
  // before their depth or any one file's size would stop them.
  std::string filler;
  while (filler.size() < (5u << 20)) filler += "# a comment line of sixty-four bytes, to make a file of megabytes\n";
  // The copies double at each level, 1, 2, 4, 8 and 16, which makes 31 of about 5 MiB each, or
  // some 155 MiB in all. Twelve copies come to about 60 MiB and the thirteenth passes 64. The
  // depth is only five files, well inside the limit of 16.
  for (int i = 0; i < 5; ++i) {
    const std::string next = "big" + std::to_string(i + 1) + ".txt";
    // The includes stand after the filler, and the last file has none, which ends the chain.
    dir.write("big" + std::to_string(i) + ".txt",
              filler + "\n" + (i < 4 ? "include " + next + "\ninclude " + next + "\n" : std::string()));
  }
  err.str("");
  EXPECT_EQ(run("include big0.txt\n"), app::kExitError);
  // Only part of the message is looked for, because the chain of files and lines in front of it
  // depends on which copy passes the limit.
  EXPECT_NE(err.str().find("the files included in this run would pass 64 MiB in all"), std::string::npos) << err.str();
}

// The new commands' mistakes: in the game state (status 1) or in the line itself (status 2).
TEST_F(RunnerTest, CheckCommandFailuresAndParseErrors) {
  // Where a text may contain spaces, the last word is taken as the number: "GO 1 2" asks for two
  // lines "GO 1", and "GO" alone is a bad count. In the same way until reads its last word as
  // seconds before it looks for within, so "log DONE" complains about "DONE". Build indexes start
  // at 0, so with two scenes the index 2 is the first that is missing. A number with a point needs
  // the f, which is why "1.5" is refused for a key.
  const FailureCase cases[] = {
      {"expect count GO 1 2", 1, "expected 2 log lines \"GO 1\" but found 1"},
      {"expect order GO 2 | GO 1", 1, "expected log line \"GO 2\" before \"GO 1\" but found no \"GO 2\""},
      {"expect order GO 1 | RANDOM 0", 1, "expected log line \"GO 1\" before \"RANDOM 0\" but found no \"RANDOM 0\""},
      {"expect sound Music playing", 1, "expected sound \"Music\" playing but found it stopped"},
      {"expect sound Title playing", 1, "expected a sound source on \"Title\" but found none"},
      {"expect oneshots Music 1", 1, "expected 1 one-shots on \"Music\" but found 0"},
      {"expect timescale 0.5", 1, "expected time scale 0.5 but found 1"},
      {"expect platform toast: hi", 1, "expected platform line \"toast: hi\" but found none"},
      {"until log DONE within 0.5", 1, "expected log line \"DONE\" but found none within 0.5 s"},
      {"call Canvas Clicker Jump", 1, "expected an operation \"Jump\" on Clicker but found none"},
      {"call Canvas Clicker Dune", 1, "expected an operation \"Dune\" on Clicker but found none; did you mean Done?"},
      {"call Canvas Clicker Go 3", 2, "Clicker.Go takes no argument"},
      {"call Canvas Clickr Go", 1,
       "expected a behaviour \"Clickr\" on \"Canvas\" but found UiRect and Clicker; did you mean Clicker?"},
      {"call Canvs Clicker Go", 1, "expected an object \"Canvs\" but found none; did you mean Canvas?"},
      {"move 1 2 3", 1, "expected an active object tagged \"Player\" but found none"},
      {"press goButton", 1, "expected a button \"goButton\" on screen but found none; did you mean GoButton?"},
      {"mark now", 2, "unexpected \"now\" after mark"},
      {"expect count GO", 2, "bad count \"GO\" for expect count"},
      {"expect count", 2, "expect needs a text and a count"},
      {"expect count GO x", 2, "bad count \"x\" for expect count"},
      {"expect count GO 1.5", 2, "bad count \"1.5\" for expect count"},
      {"expect order GO 1", 2, "expect order needs TEXT1 | TEXT2"},
      {"expect order  | GO 1", 2, "expect order needs TEXT1 | TEXT2"},
      {"expect platform", 2, "expect needs a text"},
      {"expect sound Music loud", 2, "bad state \"loud\" for expect (playing or stopped)"},
      {"expect oneshots Music -1", 2, "bad count \"-1\" for expect oneshots"},
      {"expect timescale fast", 2, "bad time scale \"fast\" for expect"},
      {"until log DONE", 2, "bad seconds \"DONE\" for until (0 to 600)"},
      {"until log DONE within -2", 2, "bad seconds \"-2\" for until (0 to 600)"},
      {"until log DONE within 600.00001", 2, "bad seconds \"600.00001\" for until (0 to 600)"},
      {"until log DONE within nan", 2, "bad seconds \"nan\" for until (0 to 600)"},
      {"until log DONE after 3", 2, "until needs EXPECTATION within SECONDS"},
      {"until colour red within 3", 2, "unknown expectation \"colour\" for until"},
      {"until scene within 3", 2, "expect needs a scene name"},
      {"set key Cash 1.5", 2,
       "bad value \"1.5\" for set key (a whole number like 19, a float like 1.5f, or a \"quoted text\")"},
      {"set key Cash", 2,
       "bad value \"\" for set key (a whole number like 19, a float like 1.5f, or a \"quoted text\")"},
      {"set colour red", 2, "bad setting \"colour\" for set (key)"},
      {"include", 2, "include needs a file"},
      {"include missing.txt", 2, "cannot include missing.txt: it cannot be opened"},
      {"call Canvas Clicker", 2, "call needs an operation name"},
      {"call Canvas Clicker Go 1 2", 2, "unexpected \"2\" after call"},
      {"move 1 2", 2, "move needs z"},
      {"move 1 2 north", 2, "bad z \"north\" for move"},
      {"load Fied", 1, "expected a scene \"Fied\" in the build but found none; did you mean Field?"},
      {"load 2", 1, "expected a scene at build index 2 but the build has 2 scenes"},
      {"load", 2, "load needs a scene name or build index"},
      {"ads admob banner opened", 1, "expected an AdMob banner on screen for ads admob banner opened but found none"},
      {"ads admob interstitial left", 1,
       "expected an open AdMob interstitial for ads admob interstitial left but found none"},
      {"ads admob banner tapped", 2,
       "bad setting \"tapped\" for ads admob banner (ready, empty, opened, closed or left)"},
      {"ads video fail", 2, "ads video fail needs the error text the next call fails with"},
      {"ads tv fail x", 2, "bad network \"tv\" for ads (admob, applovin, chartboost or video)"},
  };
  expectEachStopsTheRun(cases);
}

}  // namespace
