#pragma once
// The water tests' park: the shared small park with its slide tower beside the pool, the
// walking character started far from every zone, and the steps of a visit to the tower.
#include <optional>
#include <string>

#include "characters/SmoothFollow.h"
#include "engine/animation.h"
#include "engine/character.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/store.h"
#include "engine/time.h"
#include "support/park.h"
#include "water/LiftScript.h"
#include "water/SlideScript.h"
#include "water/TriggersScript.h"
#include "water/TubeSelectorScript.h"

namespace water_test {

using eng::Object;
using eng::Vec3;
using testing_support::SlideTower;

struct TowerOptions {
  int slideNo = 2;
  int character = 3;  // stored as "SelectedCharacter" before the park is made
  float liftTime = 2;
  int cash = 0;
};

class TowerPark : public testing_support::EngineTest {
 protected:
  static constexpr Vec3 kTubePlace = SlideTower::kTubePlace;
  static constexpr Vec3 kSlideEnd = SlideTower::kSlideEnd;
  static constexpr Vec3 kSlideCoin = SlideTower::kSlideCoin;
  static constexpr Vec3 kPoolEntry = SlideTower::kPoolEntry;
  static constexpr Vec3 kPoolExit = SlideTower::kPoolExit;
  static constexpr Vec3 kFootCoin = SlideTower::kFootCoin;
  static constexpr Vec3 kAway{-30, 0, -30};
  static constexpr int kSlideSpeed = SlideTower::kSlideSpeed;

  ~TowerPark() override { eng::input().clear(); }

  void load(TowerOptions o = {}) {
    eng::store().setInt("ModeNo", 0);
    eng::store().setInt("Cash", o.cash);
    park.emplace(engine(), testing_support::MiniParkOptions{.character = o.character,
                                                            .start = kAway,
                                                            .slideTower = true,
                                                            .tower = {.slideNo = o.slideNo, .liftTime = o.liftTime}});
    // Every rig of the figure on, so that a step that turns off more than its family's shows.
    Object& f = *park->figure;
    for (eng::Behaviour* rig :
         {static_cast<eng::Behaviour*>(f.get<IKScript>()), static_cast<eng::Behaviour*>(f.get<IKScriptKid>()),
          static_cast<eng::Behaviour*>(f.get<IKScriptToonKid>()),
          static_cast<eng::Behaviour*>(f.get<IKScriptYoungB_G>())})
      rig->setEnabled(true);
  }

  GameManagerScript& gm() { return *GameManagerScript::instance; }
  Object& walker() { return *gm().SelectedCharacter; }
  Object* figure() { return gm().FakeCharacter.get(); }
  Object& lift() { return *park->lift; }
  LiftScript& liftScript() { return *lift().get<LiftScript>(); }
  bool doorBool(const char* door, const char* param) { return lift().find(door)->get<eng::Animator>()->getBool(param); }
  int cash() { return eng::store().getInt("Cash", -1); }
  SoundManager& sound() { return *SoundManager::instance; }

  // Puts the walking character somewhere; zones notice it in the next physics step.
  void walkTo(Vec3 p) {
    walker().setPosition(p);
    frames(3);
  }
  // Walks onto the tube spot at the top, as the lift's arrival would leave the player.
  void standOnTubeSpot() { walkTo(SlideTower::kTubeSpot); }

  // What the slide's ticket zone hands over when the walking character steps into the cabin.
  void assignSlideTicket(int price) {
    Object& c = lift();
    gm().AssignReferences(price, "Slide 2", "Ride the slide?", c.find("ExitPoint"), c.find("PlayerSittingPos"),
                          c.find("YoungBoyGirlSittingPos"), c.find("KidsSittingPosition"), c.find("ToonKidPosition"),
                          c.find("LiftCam"), c);
  }

  Object* tube() { return gm().SelectedTube.get(); }
  Object* tubeController() { return tube() ? tube()->find("TubeController") : nullptr; }

  // Launches tube `no` free (as a finished tube video does) from the tube spot.
  void launch(int no) {
    standOnTubeSpot();
    gm().Reward_TubeOnVideo(no);
  }
  // Steps single frames until the tube reaches its slide end; true when it came.
  bool stepToEnd() {
    for (int i = 0; i < 3000; ++i) {
      if (eng::log::contains("Exit")) return true;
      frames(1);
    }
    return eng::log::contains("Exit");
  }

  std::optional<testing_support::MiniPark> park;
};

}  // namespace water_test
