#pragma once
// Parks for the tests of the park, its rides, its water and its figures.
//   MiniPark     a small park made to order: the manager with its dialogs, cameras, controls,
//                the walking characters and the display figure, fourteen start points, the
//                sound manager and the coin wallet; attractions of any kind, bumper-car
//                opponents, and a slide tower beside a pool.
//   RealParkTest the game's own park scene, two frames in.
#include <memory>
#include <string>
#include <vector>

#include "characters/IKPoints.h"
#include "characters/IKPointsKid.h"
#include "characters/IKPointsYoungBoyGirl.h"
#include "characters/IKScript.h"
#include "characters/IKScriptKid.h"
#include "characters/IKScriptToonKid.h"
#include "characters/IKScriptYoungB_G.h"
#include "characters/IkPointsToonKid.h"
#include "content/scenes.h"
#include "engine/animation.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/path.h"
#include "engine/store.h"
#include "engine/ui.h"
#include "engine/vehicle.h"
#include "park/GameManagerScript.h"
#include "park/SoundManager.h"
#include "platform/ads.h"
#include "progress/CoinManagerScript.h"
#include "progress/Data_Kestrix.h"
#include "rides/DataScript.h"
#include "support/fixtures.h"
#include "water/LiftScript.h"

namespace testing_support {

// A slide tower beside a pool. Lengths are small and round so the tests can reason about them:
//   - the cabin starts at the origin and rises 10 along its own z axis (world up) in `liftTime`;
//     its exit point, a child, is at (0, 0, 2) below and so at (0, 10, 2) once the cabin is up;
//   - the tube spot is on top of the tower at (0, 10, 4), the tube is made at (0, 10, 6);
//   - the slide runs from (0, 10, 6) to (0, 1, 30) and carries a coin at (0, 5.5, 18);
//   - the pool is around (0, 0, 40); its entry zone at (0, 0, 36), exit zone at (6, 0, 40);
//   - a coin lies on the path at (-6, 0.5, 0).
struct SlideTower {
  int slideNo = 2;
  float liftTime = 2;

  static constexpr eng::Vec3 kTubePlace{0, 10, 6};
  static constexpr eng::Vec3 kSlideEnd{0, 1, 30};
  static constexpr eng::Vec3 kSlideCoin{0, 5.5f, 18};
  static constexpr eng::Vec3 kPoolEntry{0, 0, 36};
  static constexpr eng::Vec3 kPoolExit{6, 0, 40};
  static constexpr eng::Vec3 kFootCoin{-6, 0.5f, 0};
  static constexpr eng::Vec3 kTubeSpot{0, 10, 4};
  static constexpr int kSlideSpeed = 12;
};

struct MiniParkOptions {
  int character = 5;  // stored as "SelectedCharacter" before the manager is made
  eng::Vec3 start{};  // start point n stands at start + (n, 0, 0)
  bool slideTower = false;
  SlideTower tower;  // with slideTower
};

// One attraction: its zone, seats, exit point, camera and the attraction object.
struct MiniAttraction {
  eng::Object* zone = nullptr;
  DataScript* data = nullptr;
  eng::Object* object = nullptr;  // the ride, animal, vehicle or lift
  eng::Object* camera = nullptr;
  eng::Object* exitPoint = nullptr;
  eng::Object* seats[4] = {};            // older, young, kid, toon kid
  std::vector<eng::Object*> limbPoints;  // per family set: left hand, right hand, left foot, right foot
};

// Built at once into the current scene (or into a scene being built), and started: one frame
// has run, in which the manager placed the walking character and the wallet published itself.
struct MiniPark {
  eng::Engine& e;
  GameManagerScript* gm = nullptr;
  eng::Object* walker = nullptr;
  eng::Object* figure = nullptr;  // the display figure, published to the manager
  eng::Animator* figureAnim = nullptr;
  SoundManager* sounds = nullptr;
  CoinManagerScript* wallet = nullptr;
  eng::SoundSource* coinSource = nullptr;
  eng::Object* follower = nullptr;  // the scene's waypoint follower of the opponents
  eng::Object* lift = nullptr;      // with the slide tower: its cabin

  explicit MiniPark(eng::Engine& engine, MiniParkOptions options = {});
  MiniPark(eng::Engine& engine, int characterIndex) : MiniPark(engine, withCharacter(characterIndex)) {}

  eng::Object& inactive(const std::string& name, eng::Object* parent = nullptr);

  // An attraction of `kind` with the components that kind needs; its zone is not yet entered.
  MiniAttraction attraction(const std::string& kind, int price, const std::string& question = "Ride?");
  // Bumper-car opponent templates and their spawn points.
  void addOpponents(int n);

  void enter(const MiniAttraction& a);
  void leave(const MiniAttraction& a);
  eng::SoundSource& source(SoundManager::Source SoundManager::*which) { return *(sounds->*which); }

 private:
  static MiniParkOptions withCharacter(int index) {
    MiniParkOptions o;
    o.character = index;
    return o;
  }
  void addTargetSets(MiniAttraction& a);
  void addSlideTower(const SlideTower& tower);
};

// Puts the walker's collider on the zone's (on the object itself where either has none), as the
// program's `walk` does; the next physics steps bring the contact.
void putOnZone(eng::Object& walker, const eng::Object& zone);

// The game's own park scene, two frames in: the manager has built the walking character and
// its display figure.
class RealParkTest : public EngineTest {
 protected:
  void SetUp() override;
  GameManagerScript* gm = nullptr;
};

}  // namespace testing_support
