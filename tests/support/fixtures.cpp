/*
 * Gives each test its own engine, store and log, and lets it press buttons and read labels by
 * object name. The helpers look objects up in the current engine, so they need a live fixture.
 * StoreFolder instead covers tests that need a store file on disk.
 */
#include "support/fixtures.h"

#include <cstdlib>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "engine/ui.h"

namespace testing_support {

EngineTest::EngineTest() {
  eng::log::clear();
  eng::installStore(eng::Store::inMemory());
  engine_ = std::make_unique<eng::Engine>();
}

EngineTest::~EngineTest() {
  // The engine goes first, while the log sink a test may have set is still in place for lines
  // written during teardown.
  engine_.reset();
  eng::log::setSink(nullptr);
}

StoreFolder::StoreFolder(const char* prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + ".XXXXXX")).string();
  // mkdtemp replaces the six X's in place, so pattern holds the real folder name afterwards.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch folder from " + pattern);
  dir = pattern;
  file = dir + "/progress.db";
  eng::setStoreErrorSink([this](const std::string& line) { errors.push_back(line); });
}

StoreFolder::~StoreFolder() {
  // The sink holds this object's address and must go before `errors` does.
  eng::setStoreErrorSink(nullptr);
  std::error_code ec;
  // The error code overload keeps the destructor from throwing.
  std::filesystem::remove_all(dir, ec);
}

std::string ctestSetting(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

std::string ctestOnly(const std::string& names) {
  const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string test = t ? std::string(t->test_suite_name()) + "." + t->name() : "";
  return "needs " + names + ", which ctest sets: run it with ctest --test-dir build -R '^" + test + "$'";
}

bool press(const std::string& buttonName) {
  eng::Object* o = eng::Engine::current().find(buttonName);
  if (!o) return false;
  auto* b = o->get<eng::Button>();
  return b && b->press();
}

std::string labelText(const std::string& labelName) {
  eng::Object* o = eng::Engine::current().find(labelName);
  auto* l = o ? o->get<eng::Label>() : nullptr;
  return l ? l->text : "<no label>";
}

bool isActive(const std::string& objectName) { return eng::Engine::current().find(objectName) != nullptr; }

std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace testing_support
