// The command line: flags, subcommands and their errors, the data folder, --fresh, --seed and
// --fps, run in-process on the small scenes of scenes.h.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <vector>

#include "child.h"
#include "commands.h"
#include "content/prices.h"
#include "engine/data_dir.h"
#include "program.h"
#include "scenes.h"

namespace {

struct Result {
  int status;
  std::string out, err;
};

// Runs one command line in-process and collects its status and both streams. The argv pointers
// borrow from args, so the program name is inserted first and args must not change after the
// pointers are taken.
Result program(std::vector<std::string> args, const std::string& input = "") {
  eng::log::clear();
  args.insert(args.begin(), "waterpark");
  std::vector<const char*> argv;
  for (const auto& a : args) argv.push_back(a.c_str());
  std::istringstream in(input);
  std::ostringstream out, err;
  int status = app::runProgram(static_cast<int>(argv.size()), argv.data(),
                               app::ProgramIo{in, out, err, false, app_test::menuScenes});
  // Puts an empty in-memory store in place of whichever one the run left installed, so the next
  // call does not inherit it.
  eng::installStore(eng::Store::inMemory());
  return {status, out.str(), err.str()};
}

// Each case pairs a command line with a fragment the error must contain, usually the flag or word
// at fault. Nothing may reach standard output.
TEST(Program, BadCommandLinesSayWhatIsWrongAndExitWithTwo) {
  struct Case {
    std::vector<std::string> args;
    std::string says;
  };
  // The last seed is 2 to the power 64, one more than an unsigned 64-bit number can hold. The
  // first case passes no arguments beyond the program name.
  const Case cases[] = {
      {{}, "subcommand"},
      {{"swim"}, "swim"},
      {{"--bogus", "play"}, "--bogus"},
      {{"play", "--bogus"}, "--bogus"},
      {{"run"}, "SCRIPT"},
      {{"run", "a.txt", "b.txt"}, "b.txt"},
      {{"--fps", "0", "play"}, "--fps"},
      {{"--fps", "many", "play"}, "--fps"},
      {{"--seed", "x", "play"}, "--seed"},
      {{"--seed", "-1", "play"}, "--seed"},
      {{"--seed", "18446744073709551616", "play"}, "--seed"},
      {{"--data-dir"}, "--data-dir"},
  };
  for (const auto& c : cases) {
    std::string line;
    for (const auto& a : c.args) line += a + " ";
    SCOPED_TRACE(line);
    Result r = program(c.args);
    EXPECT_EQ(r.status, app::kExitError);
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
}

TEST(Program, HelpListsSubcommandsFlagsAndTheCommandSet) {
  Result r = program({"--help"});
  EXPECT_EQ(r.status, 0);
  for (const char* word : {"Usage: waterpark [OPTIONS] SUBCOMMAND", "tour", "play", "run", "--data-dir DIR", "--fresh",
                           "--seed N", "--fps N", "press NAME", "expect label NAME TEXT", "Exit status"})
    EXPECT_NE(r.out.find(word), std::string::npos) << word;
}

// Scripts read the game's prices from this table instead of keeping copies of their own.
TEST(Program, PricesPrintsTheTableAScriptCanRead) {
  Result r = program({"prices"});
  EXPECT_EQ(r.status, 0) << r.err;
  // The newline is part of the search so that the number must end there: a line ending in 100 does
  // not match an expected 10.
  auto has = [&](const std::string& line) { return r.out.find(line + "\n") != std::string::npos; };
  for (const content::prices::Ticket& t : content::prices::kTickets)
    EXPECT_TRUE(has("ticket " + std::string(t.kind) + " = " + std::to_string(t.coins))) << t.kind;
  // Tubes are printed by their table index, whereas store slot 1 below reads element 0, so slots
  // are numbered from one.
  EXPECT_TRUE(has("tube 3 = " + std::to_string(content::prices::kTubes[3])));
  const auto& skins = content::prices::kSkins[5];
  // The first figure is checked against a literal 0; the other three come from the table.
  EXPECT_TRUE(
      has("skins 5 = 0 " + std::to_string(skins[1]) + " " + std::to_string(skins[2]) + " " + std::to_string(skins[3])));
  EXPECT_TRUE(has("store slot 1 = 1 " + std::to_string(content::prices::kStoreSlots[0].coins)));
  EXPECT_TRUE(has("park video = " + std::to_string(content::prices::kParkVideoCoins)));
  EXPECT_TRUE(has("menu video = " + std::to_string(content::prices::kMenuVideoCoins)));
}

// The missing file is checked by its whole message, the folder only by the reason given.
TEST(Program, ScriptsThatCannotBeReadAreErrors) {
  app_test::ScratchDir dir;
  Result missing = program({"--fresh", "run", dir.file("nothing.txt")});
  EXPECT_EQ(missing.status, app::kExitError);
  EXPECT_EQ(missing.err, "waterpark: cannot read script " + dir.file("nothing.txt") + ": it cannot be opened\n");
  Result folder = program({"--fresh", "run", dir.path()});
  EXPECT_EQ(folder.status, app::kExitError);
  EXPECT_NE(folder.err.find("it is a folder"), std::string::npos);
}

// The runs share one folder and depend on their order. The first stores Presses as 1 and the
// second reads it back. Each --fresh run must find the key absent and then presses twice, so any
// leak into the folder would change the count and the last run, which expects 1 again, would fail.
TEST(Program, TheDataFolderKeepsProgressAndFreshLeavesItAlone) {
  app_test::ScratchDir dir;
  dir.write("press.txt", "press GoButton\nexpect key Presses 1\n");
  dir.write("one.txt", "expect key Presses 1\n");
  dir.write("none.txt", "expect key Presses absent\npress GoButton\npress GoButton\n");
  // Only a name so far: the folder does not exist until the first run makes it.
  const std::string data = dir.file("data");

  EXPECT_EQ(program({"--data-dir", data, "run", dir.file("press.txt")}).status, 0);
  EXPECT_TRUE(std::filesystem::exists(eng::storePathIn(data)));
  EXPECT_EQ(program({"run", dir.file("one.txt"), "--data-dir", data}).status, 0);
  // --fresh reads nothing and writes nothing, before or after the subcommand.
  EXPECT_EQ(program({"--data-dir", data, "--fresh", "run", dir.file("none.txt")}).status, 0);
  EXPECT_EQ(program({"--data-dir", data, "run", dir.file("none.txt"), "--fresh"}).status, 0);
  Result again = program({"--data-dir", data, "run", dir.file("one.txt")});
  EXPECT_EQ(again.status, 0) << again.err;
}

// Runs every pairing of two unusable folders with run, play and tour. The message must be the same
// for all three jobs, so it is compared whole.
TEST(Program, ADataFolderThatCannotBeUsedIsAnErrorForEveryJob) {
  app_test::ScratchDir dir;
  dir.write("press.txt", "press GoButton\n");
  dir.write("file", "");
  struct Case {
    std::string folder, says;
  };
  // One path is a plain file, the other lies beneath that file, where no folder can be created.
  const Case cases[] = {
      {dir.file("file"), "it is not a folder"},
      {dir.file("file") + "/below", "it cannot be made"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    for (const auto& job : std::vector<std::vector<std::string>>{{"run", dir.file("press.txt")}, {"play"}, {"tour"}}) {
      std::vector<std::string> args{"--data-dir", c.folder};
      args.insert(args.end(), job.begin(), job.end());
      // The input gives play a button to press. A GO 1 in the output would mean that a job had
      // started despite the error.
      Result r = program(args, "press GoButton\n");
      EXPECT_EQ(r.status, app::kExitError) << job[0];
      EXPECT_EQ(r.err, "waterpark: cannot use data folder " + c.folder + ": " + c.says + "\n") << job[0];
      EXPECT_EQ(r.out.find("GO 1"), std::string::npos) << job[0];
    }
  }
  // The plain file given as the data folder must still be empty after all the runs.
  EXPECT_EQ(app_test::readFile(dir.file("file")), "");
}

// At 10 frames a second, waiting one second brings Counter to 10. At the default rate the same
// script misses that value and ends with kExitFailed, which shows that the flag made the
// difference.
TEST(Program, SeedAndFpsReachTheEngine) {
  app_test::ScratchDir dir;
  dir.write("second.txt", "wait 1\nexpect label Counter 10\n");
  Result slow = program({"--fresh", "--fps", "10", "run", dir.file("second.txt")});
  EXPECT_EQ(slow.status, 0) << slow.err;
  EXPECT_EQ(program({"--fresh", "run", dir.file("second.txt")}).status, app::kExitFailed);

  // Cuts out the text from RANDOM to the end of its line, or returns an empty string if there is
  // none. The status is ignored, because at the default rate this script fails its label check.
  auto firstRandom = [&](const char* seed) {
    Result r = program({"--fresh", "--seed", seed, "run", dir.file("second.txt")});
    size_t at = r.out.find("RANDOM ");
    return at == std::string::npos ? std::string() : r.out.substr(at, r.out.find('\n', at) - at);
  };
  std::string five = firstRandom("5");
  // Without this check, two runs that printed no RANDOM line would compare as equal.
  EXPECT_NE(five, "");
  EXPECT_EQ(firstRandom("5"), five);
  EXPECT_NE(firstRandom("6"), five);
}

// There is no quit line, so the end of the input is what ends the session, with status 0. The
// expectation passes, hence no line with an exclamation mark.
TEST(Program, PlayReadsStandardInputToItsEnd) {
  Result r = program({"--fresh", "play"}, "press GoButton\nexpect log GO 1\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("> press GoButton\nGO 1\nscene: Menu\n"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("! "), std::string::npos) << r.out;
}

TEST(Program, TourRefusesADataFolderThatHoldsProgress) {
  app_test::ScratchDir dir;
  dir.write("press.txt", "press GoButton\n");
  const std::string data = dir.file("data");
  // A single press leaves the three keys that the refusal below counts.
  ASSERT_EQ(program({"--data-dir", data, "run", dir.file("press.txt")}).status, 0);
  Result r = program({"--data-dir", data, "tour"});
  EXPECT_EQ(r.status, app::kExitError);
  EXPECT_NE(r.err.find("already holds progress (3 keys)"), std::string::npos) << r.err;
  // The refusal must leave the folder usable, so an ordinary run on it still succeeds.
  EXPECT_EQ(program({"--data-dir", data, "run", dir.file("press.txt")}).status, 0);
}

// The refusal has to come before the first scene, so the output must not mention MainMenu.
TEST(Program, TourRefusesASeedItsChecksAreNotWrittenFor) {
  Result r = program({"--seed", "7", "tour"});
  EXPECT_EQ(r.status, app::kExitError);
  EXPECT_NE(r.err.find("written for seed 1"), std::string::npos) << r.err;
  EXPECT_EQ(r.out.find("MainMenu"), std::string::npos) << "the tour must not start";
}

}  // namespace
