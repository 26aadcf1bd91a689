// The ad commands of a scenario script, run by the program on the game's own scenes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "ads_fixture.h"
#include "support/fixtures.h"
#include "program.h"

namespace {

class AdsScript : public testing::TestWithParam<const char*> {};

// ads_locations.txt: the game's own screens; ad_test_scenes.txt: the kit's test scenes, the
// player's banner and interstitial events and the waterfall's rules for a failing client.
TEST_P(AdsScript, RunsToItsEnd) {
  const std::string scripts = testing_support::ctestSetting("WATERPARK_SCRIPTS");
  if (scripts.empty()) GTEST_SKIP() << testing_support::ctestOnly("WATERPARK_SCRIPTS");
  std::string file = scripts + "/" + GetParam();
  const char* argv[] = {"waterpark", "--fresh", "run", file.c_str()};
  std::istringstream in;
  std::ostringstream out, err;
  int status = app::runProgram(4, argv, app::ProgramIo{in, out, err, false, nullptr});
  EXPECT_EQ(status, 0) << err.str() << out.str();
}

INSTANTIATE_TEST_SUITE_P(Scripts, AdsScript, testing::Values("ads_locations.txt", "ad_test_scenes.txt"),
                         [](const auto& info) {
                           std::string name = info.param;
                           return name.substr(0, name.find('.'));
                         });

}  // namespace
