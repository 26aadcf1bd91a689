#include "engine/animation.h"

#include "engine/character.h"
#include "engine/engine.h"
#include "engine/inspect.h"
#include "engine/log.h"

namespace eng {

namespace {

constexpr float kFadeSeconds = 0.25f;
constexpr float kFallSpeed = -1.2f;  // metres per second down: falling, not walking down a slope
constexpr float kRiseSpeed = 1.8f;   // up, faster than any stair: a jump
constexpr float kTeleport = 25.0f;   // metres per second: faster is a move, not a motion
// A landing after this long in the air dips the figure, deeper the longer it fell, for a while.
constexpr float kDipAfter = 0.25f, kDeepestDipAfter = 0.8f, kDipSeconds = 0.3f;
constexpr float kDeepestDip = 0.6f;  // of the landing pose's full bend: a small dip, not a crouch

// Where a limb's middle joint bends to, from the limb's joint at the body, in the figure's own
// axes: elbows out and down behind the hands, knees forward.
Vec3 poleFor(Limb l, const Skeleton& s, const Pose& p) {
  // Offsets grow with the figure: at a height of 1.8 the left elbow's pole lies 0.9 to the side of
  // the shoulder, 1.08 below and 0.72 behind it.
  const float h = s.measures.height;
  const LimbBones b = limbBones(l);
  const Vec3 root = p.position[boneIndex(b.upper)];
  switch (l) {
    case Limb::LeftHand: return root + Vec3{-0.5f, -0.6f, -0.4f} * h;
    case Limb::RightHand: return root + Vec3{0.5f, -0.6f, -0.4f} * h;
    case Limb::LeftFoot: return root + Vec3{-0.12f, 0.1f, 1.0f} * h;
    case Limb::RightFoot: return root + Vec3{0.12f, 0.1f, 1.0f} * h;
  }
  return root;
}

// Runs the animators: the pose before the IK pass, the solve after it. Only enabled
// animators on active objects are on its list.
class AnimationService : public Service {
 public:
  AnimationService() { live.reserve(32); }
  std::vector<Animator*> live;
  void animate() override {
    const float dt = deltaTime();
    for (size_t i = 0; i < live.size(); ++i) {
      live[i]->resetGoals();
      live[i]->evaluate(dt);
    }
  }
  void afterIk() override {
    for (size_t i = 0; i < live.size(); ++i) live[i]->solve();
  }
};

}  // namespace

// The first state of that name wins; -1 means there is none.
int AnimController::stateIndex(std::string_view state) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == state) return static_cast<int>(i);
  return -1;
}

const Handle<Object>& Seat::point(Limb l) const {
  switch (l) {
    case Limb::LeftHand: return leftHand;
    case Limb::RightHand: return rightHand;
    case Limb::LeftFoot: return leftFoot;
    case Limb::RightFoot: return rightFoot;
  }
  return leftHand;
}

void Seat::inspect(Inspector& in) const {
  in.field("kind", seatKindName(kind));
  in.field("leftHand", leftHand);
  in.field("rightHand", rightHand);
  in.field("leftFoot", leftFoot);
  in.field("rightFoot", rightFoot);
}

void Animator::whenEnabled() {
  engine().service<AnimationService>().live.push_back(this);
  seen_ = false;
  walker_ = object().get<CharacterController>();
}

void Animator::whenDisabled() {
  std::erase(engine().service<AnimationService>().live, this);
  clearParams();
}

void Animator::clearParams() {
  if (watchers_.list.empty()) {
    params_.clear();
    return;
  }
  std::vector<std::string> turned;
  for (const auto& [name, value] : params_)
    if (const bool* b = std::get_if<bool>(&value); b && *b) turned.push_back(name);
  params_.clear();
  for (const std::string& name : turned) tellTurned(name, false);
}

void Animator::setBool(const std::string& name, bool v) {
  auto [it, fresh] = params_.try_emplace(name, v);
  const bool* held = fresh ? nullptr : std::get_if<bool>(&it->second);
  const bool was = held && *held;
  it->second = v;
  if (was != v && !watchers_.list.empty()) tellTurned(name, v);
}

void Animator::watchBool(const std::string& name, Component& watcher) {
  if (!dynamic_cast<BoolWatcher*>(&watcher)) {
    log::platformError("Animator on " + object().name + ": a watcher of \"" + name + "\" that cannot hear it");
    return;
  }
  watchers_.list.emplace_back(name, Handle<Component>(&watcher));
}

void Animator::tellTurned(std::string_view name, bool value) {
  // A watcher may go while it hears, so the list is walked by index and the gone left out after.
  for (size_t i = 0; i < watchers_.list.size(); ++i)
    if (watchers_.list[i].first == name)
      if (auto* w = dynamic_cast<BoolWatcher*>(watchers_.list[i].second.get())) w->boolTurned(name, value);
  std::erase_if(watchers_.list, [](const auto& w) { return !w.second.get(); });
}

void Animator::setController(std::shared_ptr<const AnimController> c) {
  if (c == controller) return;
  controller = std::move(c);
  clearParams();
  state_ = 0;
  stateTime_ = 0;
}

// The getters do not convert: a missing parameter, or one stored as another type, reads as false
// or zero.
bool Animator::getBool(std::string_view name) const {
  auto it = params_.find(name);
  if (it == params_.end()) return false;
  if (auto* b = std::get_if<bool>(&it->second)) return *b;
  return false;
}
int Animator::getInt(std::string_view name) const {
  auto it = params_.find(name);
  if (it == params_.end()) return 0;
  if (auto* i = std::get_if<int>(&it->second)) return *i;
  return 0;
}
float Animator::getFloat(std::string_view name) const {
  auto it = params_.find(name);
  if (it == params_.end()) return 0;
  if (auto* f = std::get_if<float>(&it->second)) return *f;
  return 0;
}

void Animator::play(const std::string& state) {
  // Recorded even when there is no controller or no such state; an unknown state leaves the
  // current one running. Playing the current state again restarts its time.
  playedState = state;
  ++plays;
  if (!controller || controller->states.empty()) return;
  const int i = controller->stateIndex(state);
  if (i < 0) {
    log::platformError("Animator: no state \"" + state + "\" in the controller \"" + controller->name + "\" of " +
                       object().name);
    return;
  }
  state_ = i;
  stateTime_ = 0;
}

std::string_view Animator::stateName() const {
  if (!controller || state_ >= static_cast<int>(controller->states.size())) return {};
  return controller->states[static_cast<size_t>(state_)].name;
}

void Animator::setBoneLocalRotation(Bone b, const Quat& q) {
  boneRotations_[boneIndex(b)] = q;
  // One bit per bone in an unsigned mask, so bone numbers must stay below 32.
  bonesSet_ |= 1u << boneIndex(b);
}

void Animator::setBoneLocalRotation(std::string_view bone, const Quat& q) {
  if (auto b = boneNamed(bone)) return setBoneLocalRotation(*b, q);
  log::platformError("Animator: no bone \"" + std::string(bone) + "\" on " + object().name);
}

// Null unless the bone was set since the last resetGoals.
const Quat* Animator::boneLocalRotation(Bone b) const {
  return bonesSet_ >> boneIndex(b) & 1u ? &boneRotations_[boneIndex(b)] : nullptr;
}

Vec3 Animator::bonePosition(Bone b) const {
  if (stale_) poseNow();
  if (posed_ || !humanoid()) return object().toWorld(pose_.position[boneIndex(b)]);
  Pose rest;
  rest.rest();
  rest.place(avatar->skeleton);
  return object().toWorld(rest.position[boneIndex(b)]);
}

Quat Animator::boneRotation(Bone b) const {
  if (stale_) poseNow();
  return object().rotation() * pose_.rotation[boneIndex(b)];
}

void Animator::resetGoals() {
  // Field by field: a whole fresh goal is put together on the stack and copied in pieces that
  // straddle how it was written, and each such read waits for the writes to reach the cache.
  for (IkGoal& g : goals_) {
    g.positionWeight = 0;
    g.rotationWeight = 0;
    g.position = {};
    g.rotation = {};
    g.setThisFrame = false;
  }
  lookAtWeight = 0;
  bonesSet_ = 0;
}

SeatKind Animator::seatKind() {
  // The search up the parents is repeated only when the object tree has changed. It also refreshes
  // seat_, which solve uses for the hand and foot points.
  if (seatTree_ != Object::treeChanges()) {
    seatTree_ = Object::treeChanges();
    Seat* seat = object().getInParent<Seat>();
    seat_ = seat ? Handle<Seat>(seat) : Handle<Seat>();
  }
  const Seat* seat = seat_.get();
  return seat ? seat->kind : SeatKind::Bench;
}

bool Animator::offTheGround(const CharacterController* walker) const {
  if (walker && walker->enabled()) return walker->footing() == Footing::Air || walker->footing() == Footing::Steep;
  return climb_ < kFallSpeed || climb_ > kRiseSpeed;
}

Gesture Animator::gestureNow(Motion m) {
  switch (m) {
    case Motion::Locomotion: {
      const CharacterController* walker = walker_.get();
      if (getBool("swim") || (walker && walker->swimming())) return Gesture::Swim;
      const bool airborne = hasParam("grounded") ? !getBool("grounded") : offTheGround(walker);
      // A jump shows from the moment it leaves the ground and through its whole arc; anything
      // else off the ground for a moment (a kerb) is no fall yet.
      if (airborne && jumped_) return Gesture::Jump;
      if (airborne && airborne_ > 0.15f) return climb_ > 0 ? Gesture::Jump : Gesture::Fall;
      return Gesture::Gait;
    }
    case Motion::Standing: return Gesture::Stand;
    case Motion::Jump: return Gesture::Jump;
    case Motion::Seated:
    case Motion::Cheering:
      if (getBool("swim")) return Gesture::Swim;
      return m == Motion::Cheering ? Gesture::Cheer : Gesture::Sit;
  }
  return Gesture::Stand;
}

void Animator::evaluate(float dt) {
  if (!humanoid()) return;
  const Skeleton& skeleton = avatar->skeleton;

  // How the figure moves: as its controller published it, or else as seen from where it
  // stands frame to frame (a figure carried by a path, a tween or a script).
  const Vec3 at = object().position();
  const CharacterController* walker = walker_.get();
  const bool published = walker && walker->enabled();
  const float k = clamp01(dt * 10);
  if (published) {
    const Vec3 v = walker->velocity();
    speed_ += (std::sqrt(v.x * v.x + v.z * v.z) - speed_) * k;
    climb_ += (v.y - climb_) * k;
  } else if (seen_ && dt > 0) {
    Vec3 v = (at - lastPosition_) / dt;
    if (v.length() > kTeleport) v = {};
    speed_ += (std::sqrt(v.x * v.x + v.z * v.z) - speed_) * k;
    climb_ += (v.y - climb_) * k;
  }
  if (!seen_ && !published) speed_ = climb_ = 0;
  lastPosition_ = at;
  seen_ = true;
  const float wasUp = airborne_;
  airborne_ = offTheGround(walker) ? airborne_ + dt : 0;
  if (published && airborne_ > 0 && walker->verticalSpeed() > 0 && wasUp == 0) jumped_ = true;
  if (airborne_ == 0) jumped_ = false;
  sinceLanding_ += dt;
  if (airborne_ == 0 && wasUp >= kDipAfter) {
    landingDepth_ = std::min(1.0f, 0.5f + 0.5f * (wasUp - kDipAfter) / (kDeepestDipAfter - kDipAfter)) * kDeepestDip;
    sinceLanding_ = 0;
  }

  // The state: a played one runs its seconds, then the controller's first state takes over.
  Motion motion = Motion::Standing;
  if (controller && !controller->states.empty()) {
    if (state_ >= static_cast<int>(controller->states.size())) state_ = 0;
    const AnimState& st = controller->states[static_cast<size_t>(state_)];
    stateTime_ += dt;
    if (st.seconds > 0 && stateTime_ >= st.seconds) {
      state_ = 0;
      stateTime_ = 0;
    }
    motion = controller->states[static_cast<size_t>(state_)].motion;
  }

  MotionInput in;
  in.gesture = gestureNow(motion);
  in.seat = getBool("tubeSit") ? SeatKind::Tube : seatKind();
  if (in.gesture != gesture_ || !posed_) {
    // A new gesture fades in from the pose as it stood.
    if (stale_) poseNow();
    fadeFrom_ = pose_;
    fade_ = posed_ ? 0 : 1;
    gesture_ = in.gesture;
    gestureTime_ = 0;
  }
  gestureTime_ += dt;
  if (in.gesture == Gesture::Jump && motion == Motion::Jump) gestureTime_ = stateTime_;
  const float cadence = in.gesture == Gesture::Swim ? 0.7f : gaitCadence(skeleton, speed_);
  phase_ += cadence * dt;
  phase_ -= std::floor(phase_);
  in.time = gestureTime_;
  in.phase = phase_;
  in.speed = speed_;
  in.landing = landing();
  fade_ = std::min(1.0f, fade_ + dt / kFadeSeconds);
  input_ = in;
  posed_ = true;
  // A seated figure on no seat is parked out of sight (the display figure before its first
  // ride): nobody sees it, so it is posed only when something reads its pose.
  stale_ = (in.gesture == Gesture::Sit || in.gesture == Gesture::Cheer) && in.seat != SeatKind::Tube && !seat_.get();
  if (!stale_) poseNow();
}

void Animator::poseNow() const {
  const Skeleton& skeleton = avatar->skeleton;
  if (fade_ < 1) {
    poseGesture(skeleton, input_, target_);
    blendPoses(fadeFrom_, target_, fade_, pose_);
  } else {
    // Faded in: the gesture is the pose (its local rotations and the hips' shift are all a
    // gesture writes), with no pose between to write and read again.
    poseGesture(skeleton, input_, pose_);
  }
  pose_.place(skeleton);
  stale_ = false;
}

const Pose& Animator::pose() const {
  if (stale_) poseNow();
  return pose_;
}

void Animator::solve() {
  if (!humanoid() || !posed_) return;
  if (stale_) {
    // Parked, with nothing for the solve unless a rig set something this frame.
    bool asked = lookAtWeight > 0 || bonesSet_ != 0;
    for (const IkGoal& g : goals_) asked = asked || g.positionWeight > 0 || g.rotationWeight > 0;
    if (!asked) return;
    poseNow();
  }
  const Skeleton& skeleton = avatar->skeleton;
  const Object& figure = object();
  const Quat toModel = figure.rotation().inverse();
  const bool sitting = gesture_ == Gesture::Sit || gesture_ == Gesture::Cheer;
  const Seat* seat = sitting ? seat_.get() : nullptr;
  for (Limb l : {Limb::LeftHand, Limb::RightHand, Limb::LeftFoot, Limb::RightFoot}) {
    const IkGoal& g = goals_[static_cast<int>(l)];
    if (g.positionWeight <= 0 && seat)
      if (const Object* p = seat->point(l).get())
        reachWithLimb(skeleton, pose_, l, figure.toLocal(p->position()), poleFor(l, skeleton, pose_), fade_);
    if (g.positionWeight > 0)
      reachWithLimb(skeleton, pose_, l, figure.toLocal(g.position), poleFor(l, skeleton, pose_), g.positionWeight);
    if (g.rotationWeight > 0) {
      const Bone end = limbBones(l).end;
      const Quat want = (toModel * g.rotation).normalized();
      pose_.setModelRotation(end, slerp(pose_.rotation[boneIndex(end)], want, clamp01(g.rotationWeight)));
      pose_.placeFrom(skeleton, end);
    }
  }
  if (lookAtWeight > 0) lookTowards(skeleton, pose_, figure.toLocal(lookAtPosition), lookAtWeight);
  for (int i = 0; i < kBoneCount; ++i)
    if (bonesSet_ >> i & 1u) {
      pose_.local[static_cast<size_t>(i)] = boneRotations_[static_cast<size_t>(i)];
      pose_.placeFrom(skeleton, boneAt(i));
    }
}

float Animator::landing() const {
  if (sinceLanding_ >= kDipSeconds) return 0;
  return landingDepth_ * std::sin(kPi * sinceLanding_ / kDipSeconds);
}

void Animator::inspect(Inspector& in) const {
  if (!controller || controller->states.empty()) return;
  in.field("state", stateName());
  if (!humanoid()) return;
  in.field("speed", speed_);
  in.field("gesture", gestureName(gesture_));
  in.field("landing", landing());
}

}  // namespace eng
