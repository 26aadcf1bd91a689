#pragma once
// Behaviours that write what happens to them into one trace, so a test can compare the order
// of events across several behaviours as a single list.
#include <functional>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "support/fixtures.h"

namespace core_test {

inline std::vector<std::string>& trace() {
  static std::vector<std::string> t;
  return t;
}

// Every lifecycle event, but no per-frame work.
class Probe : public eng::Behaviour {
 public:
  explicit Probe(std::string id = "p") : id(std::move(id)) {}
  std::string id;
  void whenCreated() override { note("created"); }
  void whenEnabled() override { note("enabled"); }
  void whenStarted() override { note("started"); }
  void whenDisabled() override { note("disabled"); }
  void whenDestroyed() override { note("destroyed"); }

 protected:
  void note(const std::string& what) const { trace().push_back(id + ":" + what); }
};

// A probe with a per-frame step that runs whatever the test hands it.
class Stepper : public Probe {
 public:
  using Probe::Probe;
  std::function<void(Stepper&)> onFrame;
  int frames = 0;
  void everyFrame() override {
    ++frames;
    note("frame");
    if (onFrame) onFrame(*this);
  }
};

class CoreTest : public testing_support::EngineTest {
 protected:
  CoreTest() { trace().clear(); }
  // The trace since the last call, so each step of a test checks only its own events.
  std::vector<std::string> take() {
    std::vector<std::string> t;
    t.swap(trace());
    return t;
  }
  // Text of the last line written to the log by the engine layer itself.
  static std::string lastPlatformError() {
    for (auto it = eng::log::lines().rbegin(); it != eng::log::lines().rend(); ++it)
      if (it->platform && it->level == eng::LogLevel::Error) return it->text;
    return "";
  }
  static size_t platformErrors() {
    size_t n = 0;
    for (const auto& l : eng::log::lines()) n += l.platform && l.level == eng::LogLevel::Error;
    return n;
  }
};

using Trace = std::vector<std::string>;

}  // namespace core_test
