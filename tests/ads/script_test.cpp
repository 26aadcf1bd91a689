// The ad commands of a scenario script, run by the program on the game's own scenes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "ads_fixture.h"
#include "support/fixtures.h"
#include "program.h"

namespace {

TEST(AdsScript, TheLocationsScriptRunsToItsEnd) {
  const std::string scripts = testing_support::ctestSetting("WATERPARK_SCRIPTS");
  if (scripts.empty()) GTEST_SKIP() << testing_support::ctestOnly("WATERPARK_SCRIPTS");
  std::string file = scripts + "/ads_locations.txt";
  const char* argv[] = {"waterpark", "--fresh", "run", file.c_str()};
  std::istringstream in;
  std::ostringstream out, err;
  int status = app::runProgram(4, argv, app::ProgramIo{in, out, err, false, nullptr});
  EXPECT_EQ(status, 0) << err.str() << out.str();
}

}  // namespace
