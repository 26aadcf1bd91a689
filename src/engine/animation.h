#pragma once
// Animation: controllers (named states, each a procedural motion), avatars (a humanoid
// skeleton), and the animator, which each frame
//   1. evaluates its state and parameters into a pose (before the IK pass),
//   2. takes what rigs set in the IK pass: limb goals with their weights, a look-at with its
//      weight, bone local rotations,
//   3. solves them into the pose (two-bone IK with a pole per limb, then the look-at, then the
//      bone rotations).
// Goals, the look-at and bone rotations hold for one frame: the next frame starts again from
// "the animation's own" (weights 0). An animator without a humanoid avatar (a door, an animal)
// keeps its parameters and states and poses nothing.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/behaviour.h"
#include "engine/cycles.h"
#include "engine/skeleton.h"

namespace eng {

class CharacterController;

struct AnimState {
  std::string name;
  Motion motion = Motion::Standing;
  float seconds = 0;  // above 0: played once, then back to the controller's first state
};

struct AnimController {
  explicit AnimController(std::string n, std::vector<AnimState> s = {}) : name(std::move(n)), states(std::move(s)) {}
  std::string name;
  std::vector<AnimState> states;  // the first is where the controller starts and comes back to
  // The state of that name, or its index -1.
  int stateIndex(std::string_view state) const;
};

struct Avatar {
  explicit Avatar(std::string n, Skeleton s = {}) : name(std::move(n)), skeleton(s) {}
  std::string name;
  Skeleton skeleton;  // none (height 0) for a figure that is not a humanoid
};

// How a figure sits on what carries it: placed on a seat object of an attraction, and found by
// a seated figure up its parents. Its points are where the seated pose itself holds on and rests
// its feet (a swing's chains, an animal's reins): a limb no rig pins this frame reaches for its
// point, as a clip made for this seat would.
class Seat : public Component {
 public:
  SeatKind kind = SeatKind::Bench;
  Handle<Object> leftHand, rightHand, leftFoot, rightFoot;
  const Handle<Object>& point(Limb l) const;
  void inspect(Inspector& in) const override;
};

struct IkGoal {
  float positionWeight = 0;
  float rotationWeight = 0;
  Vec3 position;
  Quat rotation;
  bool setThisFrame = false;  // a rig set it in this frame's IK pass
};

// Told by an animator whenever a boolean parameter it watches turns, so a behaviour that
// follows a flag (a door's sound) does not look at it every frame.
class BoolWatcher {
 public:
  virtual void boolTurned(std::string_view name, bool value) = 0;

 protected:
  ~BoolWatcher() = default;
};

class Animator : public Behaviour {
  // What evaluating and solving a figure read and write every frame comes first and together
  // (the poses follow): a park's many figures are visited twice a frame, and the second visit
  // finds them long gone from the nearest cache.
 public:
  // Set directly while a figure is built; a figure that changes controller later goes through
  // setController.
  std::shared_ptr<const AnimController> controller;
  std::shared_ptr<const Avatar> avatar;
  float lookAtWeight = 0;
  Vec3 lookAtPosition;

 private:
  bool posed_ = false;
  // Made from `input_` when first read after the frame's evaluation if the figure is parked
  // (`stale_`), and at once otherwise.
  mutable bool stale_ = false;
  bool seen_ = false;
  bool jumped_ = false;  // off the ground by a jump of its controller's, not a fall
  Gesture gesture_ = Gesture::Stand;
  uint32_t bonesSet_ = 0;  // bit n: a rig set bone n's local rotation in this frame
  float fade_ = 1;         // 0 when the gesture just changed, 1 once faded in
  int state_ = 0;          // index into the controller's states
  float stateTime_ = 0;    // seconds in the state
  float gestureTime_ = 0;
  float phase_ = 0;              // of the gait or swim cycle, in turns
  float speed_ = 0, climb_ = 0;  // smoothed, metres per second
  float airborne_ = 0;           // seconds without ground under it
  float landingDepth_ = 0;       // how hard the last landing was: 0 … 1
  float sinceLanding_ = 1e9f;    // seconds
  // Where the figure stood last frame, to see how fast a figure without a controller moves.
  Vec3 lastPosition_;
  // The walking character's controller on the same object, whose swimming mode swims.
  Handle<CharacterController> walker_;
  // The seat found up the parents, kept while the tree is unchanged.
  Handle<Seat> seat_;
  uint64_t seatTree_ = ~0ull;
  IkGoal goals_[4];
  MotionInput input_;
  // Cleared when the animator is switched off or changes controller.
  std::map<std::string, std::variant<bool, int, float>, std::less<>> params_;

 public:
  void whenEnabled() override;
  // Forgets its parameters: a figure switched off comes back as its controller starts.
  void whenDisabled() override;

  // Swaps the controller: a new one starts in its first state with no parameters, so nothing
  // one ride set (a slide's "swim") carries into the next. The same one again changes nothing.
  void setController(std::shared_ptr<const AnimController> c);

  void setBool(const std::string& name, bool v);
  void setInt(const std::string& name, int v) { params_[name] = v; }
  void setFloat(const std::string& name, float v) { params_[name] = v; }
  bool getBool(std::string_view name) const;
  int getInt(std::string_view name) const;
  float getFloat(std::string_view name) const;
  bool hasParam(std::string_view name) const { return params_.find(name) != params_.end(); }
  // `watcher` (a component that is a BoolWatcher) hears whenever the boolean `name` turns:
  // set to the other value, or cleared from true with the other parameters. A watcher that is
  // gone is forgotten.
  void watchBool(const std::string& name, Component& watcher);

  // Plays the controller's state of that name from its start (a controller without it: an
  // error line, and the animator goes on as it was).
  void play(const std::string& state);
  std::string playedState;
  int plays = 0;
  // The state being shown (empty without a controller that has states).
  std::string_view stateName() const;

  // IK, set by rigs during the IK pass.
  void setIkPositionWeight(Limb l, float w) { goal(l).positionWeight = w; }
  void setIkRotationWeight(Limb l, float w) { goal(l).rotationWeight = w; }
  void setIkPosition(Limb l, Vec3 p) { goal(l).position = p; }
  void setIkRotation(Limb l, Quat q) { goal(l).rotation = q; }
  void setLookAtWeight(float w) { lookAtWeight = w; }
  void setLookAtPosition(Vec3 p) { lookAtPosition = p; }
  void setBoneLocalRotation(Bone b, const Quat& q);
  // By the bone's name ("Head"); an unknown name is an error line.
  void setBoneLocalRotation(std::string_view bone, const Quat& q);
  const IkGoal& ik(Limb l) const { return goals_[static_cast<int>(l)]; }
  // The local rotation a rig set for the bone in this frame, or null.
  const Quat* boneLocalRotation(Bone b) const;

  // The pose: in the figure's own axes, and in the world through the figure's placement now.
  bool humanoid() const { return avatar && avatar->skeleton.humanoid(); }
  const Pose& pose() const;
  bool posed() const { return posed_; }  // evaluated at least once since it was made
  Vec3 bonePosition(Bone b) const;
  Quat boneRotation(Bone b) const;
  // Metres per second over the ground, smoothed: as the figure's controller moved it, or as
  // the figure was seen to move when it has none.
  float speed() const { return speed_; }
  // How far a landing bends the figure now: 0 not at all, 1 deepest.
  float landing() const;
  Gesture gesture() const { return gesture_; }

  // The animation service's steps (see the top of this file).
  void resetGoals();
  void evaluate(float dt);
  void solve();

  void inspect(Inspector& in) const override;

 private:
  IkGoal& goal(Limb l) {
    IkGoal& g = goals_[static_cast<int>(l)];
    g.setThisFrame = true;
    return g;
  }
  Gesture gestureNow(Motion m);
  // In the air or sliding down what is too steep to stand on: as its controller says, or as
  // its own climb or fall tells.
  bool offTheGround(const CharacterController* walker) const;
  SeatKind seatKind();

  void clearParams();
  void tellTurned(std::string_view name, bool value);
  // Who hears of which flag; a copy starts with none (its watchers are the original's).
  struct Watchers {
    std::vector<std::pair<std::string, Handle<Component>>> list;
    Watchers() = default;
    Watchers(const Watchers&) {}
    Watchers& operator=(const Watchers&) { return *this; }
  } watchers_;
  void poseNow() const;
  mutable Pose pose_;
  mutable Pose target_;  // the gesture's own pose this frame, while it fades in
  Pose fadeFrom_;        // the pose when the gesture changed, faded out of
  std::array<Quat, kBoneCount> boneRotations_{};
};

}  // namespace eng
