// The key, pointer and scroll commands, and keyboard walking in the park.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "content/scenes.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/store.h"
#include "park/GameManagerScript.h"
#include "script.h"
#include "session.h"

namespace {

class InputCommands : public ::testing::Test {
 protected:
  // The log, the store and the input are reached through global functions, so anything an earlier
  // test left in them would show here. The store is replaced before the session is built.
  InputCommands() {
    eng::log::clear();
    eng::installStore(eng::Store::inMemory());
    session = std::make_unique<app::Session>(out, app::SessionOptions{60, 1, content::registerGameScenes});
    eng::input().clear();
  }
  // The body of a destructor runs before the members are destroyed, so the input is cleared while
  // the session still exists.
  ~InputCommands() override { eng::input().clear(); }
  // Successive calls drive the same session, so a key left down by one script is still down in the
  // next. Messages also pile up in err until a test empties it.
  int run(const std::string& text) { return app::runScript(*session, text, "t.txt", err); }
  std::ostringstream out, err;
  std::unique_ptr<app::Session> session;
};

TEST_F(InputCommands, KeysHoldReleaseAndTapAndMoveTheirAxes) {
  ASSERT_EQ(run("key W down\nframes 1"), 0) << err.str();
  EXPECT_TRUE(eng::input().held("W"));
  EXPECT_EQ(eng::input().axis("Vertical"), 1);
  // The name is quoted because it contains a space.
  ASSERT_EQ(run("key \"Left Shift\" down\nkey W up\nkey A down\nframes 1"), 0) << err.str();
  EXPECT_FALSE(eng::input().held("W"));
  EXPECT_TRUE(eng::input().held("Left Shift"));
  EXPECT_EQ(eng::input().axis("Vertical"), 0);
  EXPECT_EQ(eng::input().axis("Horizontal"), -1);
  // A tap lasts one frame: after that frame the key reads both as held and as just pressed, and
  // after the next frame as neither.
  ASSERT_EQ(run("key Space tap\nframes 1"), 0) << err.str();
  EXPECT_TRUE(eng::input().wentDown("Space"));
  EXPECT_TRUE(eng::input().held("Space"));
  ASSERT_EQ(run("frames 1"), 0);
  EXPECT_FALSE(eng::input().wentDown("Space"));
  EXPECT_FALSE(eng::input().held("Space"));
}

TEST_F(InputCommands, PointerAndScrollLastOneFrame) {
  ASSERT_EQ(run("pointer 3 -2\nscroll 0.5\nframes 1"), 0) << err.str();
  EXPECT_EQ(eng::input().axis("Mouse X"), 3);
  EXPECT_EQ(eng::input().axis("Mouse Y"), -2);
  // 0.5 is exact in binary floating point, so comparing for equality is sound.
  EXPECT_EQ(eng::input().axis("Mouse ScrollWheel"), 0.5f);
  ASSERT_EQ(run("frames 1"), 0);
  EXPECT_EQ(eng::input().axis("Mouse X"), 0);
  EXPECT_EQ(eng::input().axis("Mouse ScrollWheel"), 0);
}

TEST_F(InputCommands, BadKeysAndAmountsAreScriptErrors) {
  // Names must match exactly: W and Left Shift are accepted elsewhere in this fixture, while w and
  // Shift are refused.
  const char* bad[] = {"key w down",  "key W sideways", "key W",      "key Shift down", "pointer 1",
                       "pointer 1 x", "scroll",         "scroll 1e9", "key W down now"};
  for (const char* line : bad) {
    // Emptied for each line, or the message of the previous one would satisfy the check below.
    err.str("");
    EXPECT_EQ(run(line), 2) << line;
    EXPECT_NE(err.str().find("t.txt:1:"), std::string::npos) << err.str();
  }
}

TEST_F(InputCommands, TheWalkingCharacterWalksWithTheKeys) {
  session->engine().loadSceneNow("Level1");
  // An on-screen stick let go of (at 0) does not hide the keys.
  ASSERT_EQ(run("hold Vertical 0.5\nframes 3\nrelease Vertical"), 0);
  GameManagerScript* gm = GameManagerScript::instance.get();
  ASSERT_NE(gm, nullptr);
  eng::Object& walker = *gm->SelectedCharacter;
  const eng::Vec3 from = walker.position();
  // Taken before any key goes down, since the D key later turns the walker away from this heading.
  const eng::Vec3 ahead = walker.forward();
  ASSERT_EQ(run("key W down\nwait 1\nkey W up\nframes 5"), 0) << err.str();
  const eng::Vec3 moved = walker.position() - from;
  EXPECT_GT(eng::dot(moved, ahead), 1.0f);
  // The part of the move along the heading equals its whole length only when there is no sideways
  // drift.
  EXPECT_NEAR(eng::dot(moved, ahead), moved.length(), 1e-3f);
  ASSERT_EQ(run("key D down\nwait 0.5\nkey D up"), 0);
  EXPECT_GT(eng::angleBetween(eng::Quat::lookRotation(ahead), walker.rotation()), 30);
  ASSERT_EQ(run("expect player walking"), 0) << err.str();
}

}  // namespace
