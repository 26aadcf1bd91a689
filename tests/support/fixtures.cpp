#include "support/fixtures.h"

#include "engine/ui.h"

namespace testing_support {

EngineTest::EngineTest() {
  eng::log::clear();
  eng::installStore(eng::Store::inMemory());
  engine_ = std::make_unique<eng::Engine>();
}

EngineTest::~EngineTest() {
  engine_.reset();
  eng::log::setSink(nullptr);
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

}  // namespace testing_support
