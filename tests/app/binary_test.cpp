// The built program, run as a user runs it: the scripts of tests/scripts, the tour, play from a
// pipe and a bad flag, each checked by exit status and output.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "child.h"

namespace {

using app_test::runChild;

std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

class Binary : public ::testing::Test {
 protected:
  void SetUp() override {
    bin = env("WATERPARK_BIN");
    scripts = env("WATERPARK_SCRIPTS");
    if (bin.empty() || scripts.empty()) GTEST_SKIP() << "WATERPARK_BIN and WATERPARK_SCRIPTS are set by CTest";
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
  dir.write("u.txt", "click 1280.5 0\n");
  r = runChild(bin, {"--fresh", "run", dir.file("u.txt")});
  EXPECT_EQ(r.status, 2) << r.err;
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

TEST_F(Binary, PlayReadsAPipeWithoutPrompting) {
  auto r = runChild(bin, {"--fresh", "play"}, "wait 3.5\nshow\nquit\n");
  EXPECT_EQ(r.status, 0) << r.err;
  // The main menu's log lines (the promotion panel's fetch) come before the state shown.
  size_t waited = r.out.find("> wait 3.5\n");
  ASSERT_NE(waited, std::string::npos) << r.out;
  EXPECT_NE(r.out.find("scene: MainMenu\n", waited), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\nbutton 1: PlayButton \"Play\"\n", waited), std::string::npos) << r.out;
}

TEST_F(Binary, ABadFlagExitsWithTwo) {
  auto r = runChild(bin, {"--colour", "tour"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("--colour"), std::string::npos);
  EXPECT_EQ(runChild(bin, {"--help"}).status, 0);
}

}  // namespace
