// The built program, run as a user runs it: the scripts of tests/scripts, the tour, play from a
// pipe and a bad flag, each checked by exit status and output.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "child.h"
#include "support/fixtures.h"

namespace {

using app_test::runChild;

class Binary : public ::testing::Test {
 protected:
  void SetUp() override {
    bin = testing_support::ctestSetting("WATERPARK_BIN");
    scripts = testing_support::ctestSetting("WATERPARK_SCRIPTS");
    if (bin.empty() || scripts.empty())
      GTEST_SKIP() << testing_support::ctestOnly("WATERPARK_BIN and WATERPARK_SCRIPTS");
  }
  std::string bin, scripts;
};

TEST_F(Binary, APassingScriptExitsWithZero) {
  auto r = runChild(bin, {"--fresh", "run", scripts + "/menu_to_selection.txt"});
  EXPECT_EQ(r.status, 0) << r.err << r.out;
  EXPECT_EQ(r.err, "");
  EXPECT_NE(r.out.find("> press CharacterButton3\n"), std::string::npos);
}

TEST_F(Binary, AClickPressesTheButtonUnderItAndAClickOnNothingFails) {
  auto r = runChild(bin, {"--fresh", "run", scripts + "/click_play.txt"});
  EXPECT_EQ(r.status, 0) << r.err << r.out;
  app_test::ScratchDir dir;
  // Under the loading overlay nothing can be touched.
  dir.write("t.txt", "wait 3.5\nclick 640 340\nclick 640 340\n");
  r = runChild(bin, {"--fresh", "run", dir.file("t.txt")});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, dir.file("t.txt") + ":3: expected a button at 640 340 but found none\n");
  // Beside the open settings panel, on the strip of Exit that shows below it: nothing either.
  dir.write("s.txt",
            "wait 3.5\nclick 1200 50\nexpect active SettingsPanel true\nclick 640 530\n"
            "expect active SettingsPanel false\nclick 1200 50\nclick 900 612\n");
  r = runChild(bin, {"--fresh", "run", dir.file("s.txt")});
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_EQ(r.err, dir.file("s.txt") + ":7: expected a button at 900 612 but found none\n");
  dir.write("u.txt", "click 1280.5 0\n");
  r = runChild(bin, {"--fresh", "run", dir.file("u.txt")});
  EXPECT_EQ(r.status, 2) << r.err;
}

// A press by name reaches only what a touch reaches: beside the settings (a panel that stands
// for a screen) the menu's Exit cannot be pressed, and the park's ride exit not under the
// coin store that opened over the ticket.
TEST_F(Binary, APressFollowsTheTouchRuleAndNamesThePanelInTheWay) {
  app_test::ScratchDir dir;
  dir.write("menu.txt", "wait 3.5\npress SettingsButton\npress ExitGameButton\n");
  auto r = runChild(bin, {"--fresh", "run", dir.file("menu.txt")});
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_EQ(r.err, dir.file("menu.txt") +
                       ":3: expected button \"ExitGameButton\" to take the touch but found \"SettingsPanel\" in "
                       "the way\n");
  dir.write("park.txt", "include " + scripts +
                            "/parts/to_park.txt\nwalk Swing1Zone\nwait 0.2\npress BuyTicketButton\nads video ready\n"
                            "ads video next finished\npress WatchVideoTicketButton\nwait 1\nexpect player riding "
                            "Swing\npress ExitButton\n");
  r = runChild(bin, {"--fresh", "run", dir.file("park.txt")});
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_EQ(r.err, dir.file("park.txt") +
                       ":10: expected button \"ExitButton\" to take the touch but found \"StorePanel\" in the way\n");
}

// A video covers the screen until it ends: the ticket's video button cannot be pressed a second
// time under it (which played two videos and boarded twice), and the ride starts once it ends.
TEST_F(Binary, AShowingVideoCoversTheScreenUntilItEnds) {
  app_test::ScratchDir dir;
  const std::string pay = "include " + scripts +
                          "/parts/to_park.txt\nwalk Swing1Zone\nwait 0.2\nads video ready\nads video next finished\n"
                          "press WatchVideoTicketButton\n";
  dir.write("twice.txt", pay + "press WatchVideoTicketButton\n");
  auto r = runChild(bin, {"--fresh", "run", dir.file("twice.txt")});
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_EQ(r.err, dir.file("twice.txt") +
                       ":7: expected button \"WatchVideoTicketButton\" to take the touch but found \"Ad: video "
                       "rewardedVideo\" in the way\n");
  dir.write("once.txt", pay + "expect player walking\nwait 1\nexpect player riding Swing\nexpect shown ..., video rewardedVideo\n");
  r = runChild(bin, {"--fresh", "run", dir.file("once.txt")});
  EXPECT_EQ(r.status, 0) << r.err << r.out;
}

TEST_F(Binary, WindowHandsItsArgumentsToTheWindowProgram) {
  const std::string window = (std::filesystem::path(bin).parent_path() / "waterpark-window").string();
  if (!std::filesystem::exists(window)) GTEST_SKIP() << "the window program is not built here";
  // Both read before any window opens, so no display server is needed.
  auto r = runChild(bin, {"--fresh", "window", "--help"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("--screenshot FILE"), std::string::npos) << r.out;
  r = runChild(bin, {"--data-dir", "window", "window", "--at", "2"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("--at requires --screenshot"), std::string::npos) << r.err;
  // The value of any common flag before the word is no subcommand, whatever it reads.
  for (std::vector<std::string> flag :
       std::vector<std::vector<std::string>>{{"--data-dir", "play"},
                                             {"--seed", "7"},
                                             {"--fps", "30"},
                                             {"--net", "offline"},
                                             {"--promo-url", "http://127.0.0.1:1/list.json"},
                                             {"--probe-address", "127.0.0.1"},
                                             {"--remote-settings-url", "http://127.0.0.1:1/settings.json"}}) {
    flag.insert(flag.end(), {"window", "--help"});
    r = runChild(bin, flag);
    EXPECT_EQ(r.status, 0) << flag[0] << ": " << r.err;
    EXPECT_NE(r.out.find("--screenshot FILE"), std::string::npos) << flag[0] << ": " << r.out;
  }
}

// The window program reads its script as run does: a device that never ends is refused at the
// same size, before anything else happens.
TEST_F(Binary, TheWindowRefusesAnEndlessScript) {
  const std::string window = (std::filesystem::path(bin).parent_path() / "waterpark-window").string();
  if (!std::filesystem::exists(window)) GTEST_SKIP() << "the window program is not built here";
  auto r = runChild(window, {"--fresh", "--script", "/dev/zero"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "waterpark window: cannot read script /dev/zero: it is larger than 64 MiB\n");
}

// A number flag of the window that is not finite is refused before anything runs: NaN passes
// every range check, and --measure nan would never end. --at plays at most what a script's wait may.
TEST_F(Binary, TheWindowRefusesNumbersThatAreNotFiniteOrPastTheCap) {
  const std::string window = (std::filesystem::path(bin).parent_path() / "waterpark-window").string();
  if (!std::filesystem::exists(window)) GTEST_SKIP() << "the window program is not built here";
  struct Case {
    std::vector<std::string> args;
    std::string says;
  };
  const Case cases[] = {
      {{"--measure", "nan"}, "--measure: Value nan is not a finite number"},
      {{"--measure", "inf"}, "--measure: Value inf is not a finite number"},
      {{"--measure", "1", "--warm-up", "nan"}, "--warm-up: Value nan is not a finite number"},
      {{"--screenshot", "x.png", "--at", "nan"}, "--at: Value nan is not a finite number"},
      {{"--screenshot", "x.png", "--at", "-nan"}, "--at: Value -nan is not a finite number"},
      {{"--screenshot", "x.png", "--at", "600.5"}, "--at: Value 600.5 not in range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[1] + " " + c.args.back());
    std::vector<std::string> args{"--fresh"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    auto r = runChild(window, args);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
}

TEST_F(Binary, ThePromotionCacheLivesInTheDataFolderAcrossProcesses) {
  const std::string url = "http://promo.test/list.json";
  auto offline = runChild(bin, {"--fresh", "--promo-url", url, "run", scripts + "/promo_first_start_offline.txt"});
  EXPECT_EQ(offline.status, 0) << offline.err << offline.out;

  app_test::ScratchDir data;
  for (const char* script : {"/promo_first_list.txt", "/promo_new_list.txt"}) {
    auto r = runChild(bin, {"--data-dir", data.path(), "--promo-url", url, "run", scripts + script});
    EXPECT_EQ(r.status, 0) << script << "\n" << r.err << r.out;
  }
  EXPECT_TRUE(std::filesystem::exists(data.path() + "/Vantor_SelfCrossPromo.json"));
  auto bad = runChild(bin, {"--promo-url", "file:///etc/passwd", "--fresh", "run", scripts + "/promo_new_list.txt"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("is not an http or https address"), std::string::npos) << bad.err;
}

TEST_F(Binary, AFailingExpectationNamesFileAndLineAndExitsWithOne) {
  const std::string script = scripts + "/failing_expectation.txt";
  auto r = runChild(bin, {"--fresh", "run", script});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, script + ":5: expected scene \"Level1\" but found \"MainMenu\"\n");
  EXPECT_EQ(r.out.find("> press PlayButton"), std::string::npos);  // the run stopped there
}

TEST_F(Binary, TheTourPlaysOnItsOwnFolderAndPrintsTheKeys) {
  // The player's data folder and the temporary folders are both watched.
  app_test::ScratchDir home, tmp;
  setenv("WATERPARK_DATA_DIR", home.path().c_str(), 1);
  setenv("TMPDIR", tmp.path().c_str(), 1);
  auto r = runChild(bin, {"tour"});
  unsetenv("WATERPARK_DATA_DIR");
  unsetenv("TMPDIR");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_NE(r.out.find("stored keys ("), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\n  SelectedCharacter = 3 (int)\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\n  SelectedKidSkin = 0 (int)\n"), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_empty(home.path()));
  EXPECT_TRUE(std::filesystem::is_empty(tmp.path()));
}

// The program carries the tour's file inside it: run plays the file itself to the same commands.
TEST_F(Binary, RunPlaysTheTourFileAsTheTourPlaysIt) {
  auto commands = [](const std::string& out) {
    std::string kept;
    for (size_t at = 0; at < out.size();) {
      size_t end = out.find('\n', at);
      if (end == std::string::npos) end = out.size();
      if (out.compare(at, 2, "> ") == 0) kept.append(out, at, end + 1 - at);
      at = end + 1;
    }
    return kept;
  };
  auto tour = runChild(bin, {"tour"});
  auto run = runChild(bin, {"--fresh", "run", scripts + "/../../app/tour.txt"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(tour.status, 0) << tour.err;
  EXPECT_NE(commands(tour.out), "");
  EXPECT_EQ(commands(run.out), commands(tour.out));
}

TEST_F(Binary, PlayReadsAPipeWithoutPrompting) {
  auto r = runChild(bin, {"--fresh", "play"}, "wait 3.5\nshow\nquit\n");
  EXPECT_EQ(r.status, 0) << r.err;
  // The main menu's log lines (the promotion panel's fetch) come before the state shown.
  size_t waited = r.out.find("> wait 3.5\n");
  ASSERT_NE(waited, std::string::npos) << r.out;
  EXPECT_NE(r.out.find("scene: MainMenu\n", waited), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\nbutton 1: PlayButton \"Play\"\n", waited), std::string::npos) << r.out;
}

// A stop by signal ends a --fresh session as the signal would, and its folder goes with it.
TEST_F(Binary, AFreshRunStoppedBySignalLeavesNoFolder) {
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(sig));
    app_test::ScratchDir tmp;
    app_test::Started s = app_test::startChild(bin, {"--fresh", "play"}, tmp.path());
    ASSERT_GT(s.pid, 0);
    // The folder is made before the session reads its input; the session then waits for it.
    app_test::waitForChange(tmp.path(), IN_CREATE, [&] { return !std::filesystem::is_empty(tmp.path()); });
    EXPECT_FALSE(std::filesystem::is_empty(tmp.path())) << "the run's folder is there while it runs";
    kill(s.pid, sig);
    int status = 0;
    waitpid(s.pid, &status, 0);
    close(s.in);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << "status " << status;
    EXPECT_TRUE(std::filesystem::is_empty(tmp.path())) << "the run's folder is left behind";
  }
}

TEST_F(Binary, ABadFlagExitsWithTwo) {
  auto r = runChild(bin, {"--colour", "tour"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("--colour"), std::string::npos);
  EXPECT_EQ(runChild(bin, {"--help"}).status, 0);
}

}  // namespace

namespace {

using app_test::ScratchDir;

// The park scripts of tests/scripts, each from an empty store.
TEST_F(Binary, TheParkScriptsPassOnTheRealPark) {
  for (const char* name :
       {"park_lift_and_slide3.txt", "park_coin_sound.txt", "park_solid_walk.txt", "park_sound_cues.txt",
        "park_lift_walk_in.txt", "park_coins_short.txt", "park_water.txt", "park_footsteps.txt", "park_picture.txt",
        "park_arena.txt", "park_bumper_chase.txt", "park_jump.txt", "park_ride_views.txt",
        "park_slide_splash.txt", "park_free_car.txt", "park_tower_top.txt",
        "park_view_cycle.txt", "park_lift_top_view.txt", "park_jump_barriers.txt"}) {
    SCOPED_TRACE(name);
    auto r = runChild(bin, {"--fresh", "run", scripts + "/" + name});
    EXPECT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_EQ(r.err, "");
  }
}

// What a driver sees and where the vehicles may go, each from an empty store.
TEST_F(Binary, TheVehicleScriptsPassOnTheRealPark) {
  for (const char* name : {"park_vehicle_chase_view.txt", "park_boat_lake.txt", "park_bumper_drivers.txt"}) {
    SCOPED_TRACE(name);
    auto r = runChild(bin, {"--fresh", "run", scripts + "/" + name});
    EXPECT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_EQ(r.err, "");
  }
}

// The figures' poses seen from outside: feet and hands by their bones' paths.
TEST_F(Binary, TheFiguresFeetAndHandsAreWhereTheirPosesPutThem) {
  auto r = runChild(bin, {"--fresh", "run", scripts + "/figures_pose.txt"});
  EXPECT_EQ(r.status, 0) << r.err << r.out;
  EXPECT_EQ(r.err, "");
}

TEST_F(Binary, YesInTheExitDialogEndsTheRunWithZero) {
  auto r = runChild(bin, {"--fresh", "run", scripts + "/exit_dialog_yes.txt"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("[platform] quit requested\n"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("NeverReached"), std::string::npos);
  auto p = runChild(bin, {"--fresh", "play"}, "wait 3.5\npress ExitGameButton\npress ConfirmExitButton\nwait 1\n");
  EXPECT_EQ(p.status, 0) << p.err;
  EXPECT_EQ(p.out.find("> wait 1"), std::string::npos) << p.out;
}

// A data folder at one path, emptied before each run: the log names the folder, so runs to be
// compared byte for byte use the same one.
class SameFolder {
 public:
  std::string path() {
    std::filesystem::remove_all(dir_.file("data"));
    std::filesystem::create_directory(dir_.file("data"));
    return dir_.file("data");
  }

 private:
  ScratchDir dir_;
};

TEST_F(Binary, TheSameSeedAndScriptGiveTheSameOutput) {
  SameFolder data;
  auto first = runChild(bin, {"--data-dir", data.path(), "tour"});
  auto second = runChild(bin, {"--data-dir", data.path(), "tour"});
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.out, second.out);
}

// The lines of play's transcript that run prints too: the commands and the log, not the state
// shown after each command.
std::string withoutScreens(const std::string& play) {
  static const char* kScreen[] = {"scene: ",  "label ", "button ",      "buttons: ",  "open: ", "Cash: ",
                                  "player: ", "view: ", "time scale: ", "position: ", "near: ", "the main menu opens"};
  std::string out;
  size_t at = 0;
  while (at < play.size()) {
    size_t end = play.find('\n', at);
    std::string line = play.substr(at, end == std::string::npos ? std::string::npos : end - at + 1);
    at = end == std::string::npos ? play.size() : end + 1;
    bool screen = false;
    for (const char* p : kScreen) screen = screen || line.rfind(p, 0) == 0;
    if (!screen) out += line;
  }
  return out;
}

TEST_F(Binary, ARecordedSessionReplaysToTheSameOutput) {
  ScratchDir dir;
  const std::string record = dir.file("session.txt");
  // The refused press and the bad line are left out of the record: they changed nothing.
  SameFolder data;
  auto play = runChild(bin, {"--data-dir", data.path(), "play", "--record", record},
                       "wait 3.5\npress PlayButton\npress NoSuchButton\nbogus line\nwait 4.1\npress CharacterButton2\n"
                       "show\nuntil scene Nowhere within 0.5\nwait 0.5\nquit\n");
  ASSERT_EQ(play.status, 0) << play.err;
  std::string text = app_test::readFile(record);
  EXPECT_EQ(text.find("NoSuchButton"), std::string::npos) << text;
  EXPECT_EQ(text.find("bogus"), std::string::npos) << text;
  // The until that ran out of time is kept as the frames it ran, so the replay keeps time.
  EXPECT_NE(text.find("\nframes 30\n"), std::string::npos) << text;
  auto run1 = runChild(bin, {"--data-dir", data.path(), "run", record});
  auto run2 = runChild(bin, {"--data-dir", data.path(), "run", record});
  ASSERT_EQ(run1.status, 0) << run1.err;
  EXPECT_EQ(run1.out, run2.out);
  // What play printed besides its screens and its two refusals is what the replay prints.
  std::string played = withoutScreens(play.out);
  for (const char* dropped : {"> press NoSuchButton\n", "> bogus line\n", "> quit\n"}) {
    size_t at = played.find(dropped);
    ASSERT_NE(at, std::string::npos) << dropped << played;
    played.erase(at, std::string(dropped).size());
  }
  const std::string until = "> until scene Nowhere within 0.5\n";
  size_t at = played.find(until);
  ASSERT_NE(at, std::string::npos) << played;
  played.replace(at, until.size(), "> frames 30\n");
  size_t bang;
  while ((bang = played.find("\n! ")) != std::string::npos) played.erase(bang + 1, played.find('\n', bang + 1) - bang);
  EXPECT_EQ(withoutScreens(run1.out), played);
}

TEST_F(Binary, OversizedInputAndReadErrorsExitWithTwo) {
  ScratchDir dir;
  dir.write("long.txt", "wait 1\n" + std::string(70 * 1024, 'a') + "\n");
  auto longLine = runChild(bin, {"--fresh", "run", dir.file("long.txt")});
  EXPECT_EQ(longLine.status, 2);
  EXPECT_EQ(longLine.err, dir.file("long.txt") + ":2: the line is longer than 64 KiB\n");
  auto zero = runChild(bin, {"--fresh", "run", "/dev/zero"});
  EXPECT_EQ(zero.status, 2);
  EXPECT_EQ(zero.err, "waterpark: cannot read script /dev/zero: it is larger than 64 MiB\n");
  auto pipe = runChild(bin, {"--fresh", "play"}, std::string(70 * 1024, 'x'));
  EXPECT_EQ(pipe.status, 2);
  EXPECT_EQ(pipe.err, "waterpark play: the line is longer than 64 KiB\n");
  auto folder = runChild("/bin/sh", {"-c", "exec \"$0\" --fresh play < /", bin});
  EXPECT_EQ(folder.status, 2);
  EXPECT_EQ(folder.err, "waterpark play: cannot read standard input\n");
  // Control characters typed in are shown escaped, and a long name is cut.
  auto esc = runChild(bin, {"--fresh", "play"}, "press \x1b[31mRed\npress " + std::string(3000, 'b') + "\n");
  EXPECT_EQ(esc.status, 0);
  EXPECT_EQ(esc.out.find('\x1b'), std::string::npos);
  EXPECT_NE(esc.out.find("\"\\x1b[31mRed\""), std::string::npos) << esc.out;
  EXPECT_EQ(esc.out.find(std::string(1100, 'b')), std::string::npos);
}

// The live network's module is found beside the program; a copy of the program without it
// still runs, and the live fetch fails with a line that says why.
TEST_F(Binary, ALiveRunWithoutItsNetworkModuleFailsItsFetchesAndGoesOn) {
  ScratchDir dir;
  const std::string lone = dir.file("waterpark");
  std::filesystem::copy_file(bin, lone);
  std::filesystem::permissions(lone, std::filesystem::perms::owner_all);
  dir.write("s.txt", "wait 0.1\n");
  auto r = runChild(lone, {"--fresh", "--net", "live", "--probe-address", "127.0.0.1", "--remote-settings-url",
                           "http://127.0.0.1:1/settings.json", "run", dir.file("s.txt")});
  EXPECT_EQ(r.status, 0) << r.err << r.out;
  EXPECT_NE(r.out.find("[platform] [error] remote settings: fetching http://127.0.0.1:1/settings.json failed (the "
                       "live network module cannot be opened (" +
                       dir.file("libwaterpark_http.so") + ": cannot open shared object file"),
            std::string::npos)
      << r.out;
}

}  // namespace
