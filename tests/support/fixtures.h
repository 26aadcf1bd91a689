#pragma once
// Shared test fixtures: a fresh engine per test with an in-memory store and a clean log,
// and helpers to step time and touch buttons as a player would.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/store.h"

namespace eng {
// Test names and failure messages show vectors as numbers.
inline void PrintTo(const Vec3& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
}  // namespace eng

namespace testing_support {

class EngineTest : public ::testing::Test {
 protected:
  EngineTest();
  ~EngineTest() override;
  std::unique_ptr<eng::Engine> engine_;
  eng::Engine& engine() { return *engine_; }
  void frames(int n) { engine_->stepFrames(n); }
  void seconds(float s) { engine_->stepSeconds(s); }
};

// A fresh folder for one store file ("progress.db"), removed with everything in it afterwards;
// the store's error lines meanwhile are kept in `errors`.
class StoreFolder {
 public:
  explicit StoreFolder(const char* prefix);
  ~StoreFolder();
  StoreFolder(const StoreFolder&) = delete;
  StoreFolder& operator=(const StoreFolder&) = delete;
  std::string dir;
  std::string file;
  std::vector<std::string> errors;
};

// What CTest gives the tests that run the built program or read the source tree:
// WATERPARK_BIN (the built waterpark) and WATERPARK_SCRIPTS (tests/scripts). Empty when the
// test binary runs on its own, and such a test then skips, saying why with ctestOnly.
std::string ctestSetting(const char* name);
// Why the running test is skipped without `names`, and how to run it with them.
std::string ctestOnly(const std::string& names);

// Presses the active button whose object has this name; false when there is none.
bool press(const std::string& buttonName);
// The text of the active label whose object has this name ("<no label>" when there is none).
std::string labelText(const std::string& labelName);
bool isActive(const std::string& objectName);

// The whole content of a file, read apart from the engine's own file code so a test of that
// code does not check it with itself; empty when the file cannot be read.
std::string fileBytes(const std::string& path);

}  // namespace testing_support
