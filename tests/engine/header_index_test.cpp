// engine.h opens with the index of the engine layer: one line for every header of src/engine,
// so a reader finds every facility there. A header added without its line fails here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/fixtures.h"

namespace {

TEST(EngineIndex, EngineHeaderListsEveryHeaderOfTheEngineLayer) {
  const std::string scripts = testing_support::ctestSetting("WATERPARK_SCRIPTS");
  if (scripts.empty()) GTEST_SKIP() << testing_support::ctestOnly("WATERPARK_SCRIPTS");
  const std::filesystem::path engine = std::filesystem::path(scripts) / ".." / ".." / "src" / "engine";
  std::ifstream in(engine / "engine.h");
  ASSERT_TRUE(in) << engine;
  std::stringstream text;
  text << in.rdbuf();
  const std::string index = text.str().substr(0, text.str().find("\n\n"));
  int headers = 0;
  for (const auto& entry : std::filesystem::directory_iterator(engine)) {
    if (entry.path().extension() != ".h") continue;
    ++headers;
    const std::string name = entry.path().filename().string();
    EXPECT_NE(index.find("//   " + name + " "), std::string::npos) << name << " is missing from engine.h's index";
  }
  EXPECT_GT(headers, 30);
}

}  // namespace
