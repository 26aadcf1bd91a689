// Buttons and delayed calls reach behaviours by the names of their operations. Every scene of
// the game is walked here, so a misspelt name fails the suite instead of a player's press.

#include <string>
#include <vector>

#include "content/scenes.h"
#include "engine/behaviour.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "lookup.h"
#include "support/fixtures.h"

namespace {

class OperationNames : public testing_support::EngineTest {
 protected:
  void SetUp() override { content::registerGameScenes(engine()); }

  // The scene of build index `index` two frames in; false past the last one.
  bool load(int index) {
    eng::setTimeScale(1);
    engine().loadScene(index);
    if (!engine().loadPending()) return false;
    frames(2);
    return engine().sceneBuildIndex() == index;
  }

  // The lines in which the engine refused a call by name: an unknown name or the wrong argument.
  static std::vector<std::string> refusedCalls() {
    std::vector<std::string> out;
    for (const eng::LogLine& l : eng::log::lines())
      if (l.level == eng::LogLevel::Error &&
          (l.text.find("operation named") != std::string::npos || l.text.find(" takes ") != std::string::npos))
        out.push_back(l.text);
    return out;
  }
};

TEST_F(OperationNames, EveryButtonOfEverySceneCallsAnOperationItsTargetRegistered) {
  int scenes = 0;
  size_t bindings = 0;
  for (int index = 0; load(index); ++index, ++scenes) {
    const std::string scene = engine().sceneName();
    for (const eng::Button* b : engine().findAll<eng::Button>(true))
      for (const eng::Binding& bind : b->onPress) {
        ++bindings;
        const std::string where = scene + ": " + app::pathOf(b->object()) + " calls \"" + bind.op + "\"";
        const eng::Behaviour* target = bind.target.get();
        if (!target) {
          ADD_FAILURE() << where << " of a behaviour that is not there";
          continue;
        }
        const auto takes = target->opTakes(bind.op);
        if (!takes) {
          ADD_FAILURE() << where << ", which " << target->typeName() << " has not registered; it has "
                        << testing::PrintToString(target->opNames());
          continue;
        }
        EXPECT_EQ(*takes, bind.hasArg ? eng::Behaviour::OpTakes::Number : eng::Behaviour::OpTakes::Nothing)
            << where << (bind.hasArg ? " with a number" : " with nothing");
      }
  }
  EXPECT_EQ(scenes, 7);
  EXPECT_GT(bindings, 40u);
}

// A press runs its operations, and they may call others later (a load after the loading
// overlay, the ad caller put away): each button of each scene is pressed on a fresh load, and
// what follows in the next seconds calls only registered names.
TEST_F(OperationNames, EveryPressAndTheCallsItLeadsToReachRegisteredOperations) {
  for (int index = 0; load(index); ++index) {
    const std::string scene = engine().sceneName();
    const size_t buttons = engine().findAll<eng::Button>().size();
    for (size_t i = 0; i < buttons; ++i) {
      eng::log::clear();
      ASSERT_TRUE(load(index));
      std::vector<eng::Button*> shown = engine().findAll<eng::Button>();
      if (i >= shown.size()) break;
      const std::string name = shown[i]->object().name;
      shown[i]->press();

      seconds(5);
      EXPECT_EQ(refusedCalls(), std::vector<std::string>{}) << scene << ": after a press of " << name;
    }
  }
}

}  // namespace
