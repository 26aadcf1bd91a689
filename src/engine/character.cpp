#include "engine/character.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/inspect.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/water.h"

namespace eng {

namespace {
// Below this height a walker has left the world.
constexpr float kBottomOfTheWorld = -50;
// Moves stop this far short of what they meet, so the next sweep starts clear of it.
constexpr float kSkin = 0.01f;
// The lift that keeps a walker's own sweeps clear of the ground it stands on.
constexpr float kClearance = 0.02f;
// A swimmer rises or sinks to the water line at most this fast, metres per second.
constexpr float kFloatSpeed = 2;
// A frame that moves a walker no further than this has left it where it stood.
constexpr float kRestLeeway = 1e-5f;
// How far a walker rides along with what it stands on in one frame; more is a jump of the
// platform (a lift put back at the bottom), not a ride.
constexpr float kLongestRide = 2;
// A swimmer's feet float this share of its height under the surface, its body along it.
constexpr float kFloatDepth = 0.08f;

const std::string kRun = "Run";
const std::string kJump = "Jump";
const std::string kLeftShift = "Left Shift";
const std::string kSpace = "Space";
const std::string kE = "E";
const std::string kQ = "Q";
}  // namespace

void CharacterController::enterWater() {
  if (!swimming_) log::platformInfo(object().name + " swims");
  if (!swimming_) {
    const Vec3 at = object().position();
    const Water* w = waterAt(engine(), at, capsule().height);
    waterLine_ = w ? w->surface() - kFloatDepth * capsule().height : at.y;
  }
  swimming_ = true;
  verticalSpeed_ = 0;
  ++waterEntries;
}

void CharacterController::leaveWater() {
  if (swimming_) log::platformInfo(object().name + " walks");
  swimming_ = false;
  ++waterExits;
}

// Taken off the world and back (a ride, a lift), it starts again from where it is put.
void CharacterController::whenEnabled() {
  rest_ = {};
  settled_ = false;
  verticalSpeed_ = 0;
  grounded_ = false;
  ground_ = {};
  steep_ = {};
  footing_ = swimming_ ? Footing::Water : Footing::Air;
  velocity_ = {};
  standingOn_ = {};
}

const char* footingName(Footing f) {
  switch (f) {
    case Footing::Ground: return "ground";
    case Footing::Steep: return "steep";
    case Footing::Air: return "air";
    case Footing::Water: return "water";
  }
  return "air";
}

CharacterInput* CharacterController::reader() {
  auto* in = static_cast<CharacterInput*>(input_.get());
  if (!in || &in->object() != &object()) {
    in = object().get<CharacterInput>();
    input_ = in;
  }
  return in;
}

// The capsule fills the object's own solid box: its height, and half its wider side.
Capsule CharacterController::capsule() const {
  Capsule c;
  c.ignore = &object();
  c.radius = radius;
  c.height = height;
  for (const auto& comp : object().components())
    if (auto* box = dynamic_cast<const BoxCollider*>(comp.get()); box && !box->isZone && box->enabled()) {
      const Vec3 s = scale(box->size, object().lossyScale());
      c.radius = 0.5f * std::max(std::fabs(s.x), std::fabs(s.z));
      c.height = std::fabs(s.y);
      break;
    }
  c.height = std::max(c.height, 2 * c.radius);
  return c;
}

Vec3 CharacterController::slide(const Capsule& c, Vec3 at, Vec3 move) const {
  for (int round = 0; round < 3; ++round) {
    const float length = move.length();
    if (!(length > 1e-6f)) break;
    auto hit = sweepCapsule(c, at, at + move);
    if (!hit) return at + move;
    const Vec3 way = move / length;
    const float free = std::max(0.0f, hit->fraction * length - kSkin);
    at += way * free;
    // What is left runs along the surface met, flattened: a wall turns a walk, it never lifts it.
    Vec3 n{hit->normal.x, 0, hit->normal.z};
    if (!(n.length() > 1e-4f)) break;
    n = n.normalized();
    Vec3 rest = way * (length - free);
    rest -= n * dot(rest, n);
    move = rest;
  }
  return at;
}

float CharacterController::freeAbove(const Capsule& c, Vec3 at, float most) const {
  auto hit = sweepCapsule(c, at, at + Vec3{0, most, 0});
  return hit ? std::max(0.0f, hit->fraction * most - kSkin) : most;
}

// Vertical motion: rising from a jump, falling, or, for a walker on the ground, keeping to it
// down a slope or a step as long as ground lies within a step below. `lifted` is how far the
// walker was raised to move clear of the ground (or up a step) before it moved.
void CharacterController::fall(const Capsule& c, Vec3& at, float lifted) {
  const float dt = deltaTime();
  const bool wasGrounded = grounded_;
  grounded_ = false;
  steep_ = {};
  auto standOn = [this](Object& ground, float height) {
    grounded_ = true;
    verticalSpeed_ = 0;
    groundHeight_ = height;
    ground_ = &ground;
    groundAt_ = ground.position();
  };
  if (verticalSpeed_ > 0) {
    const float rise = verticalSpeed_ * dt;
    const float free = freeAbove(c, at, rise);
    if (free < rise) verticalSpeed_ = 0;  // a ceiling ends the jump
    at.y += free;
    ground_ = {};
    return;
  }
  const float drop = -verticalSpeed_ * dt;
  const float span = lifted + (wasGrounded ? std::max(drop, stepHeight) : drop);
  const Vec3 from = at;
  auto hit = sweepCapsule(c, from, from - Vec3{0, span, 0});
  if (hit && hit->surfaceNormal.y >= std::cos(slopeLimit * kDegToRad)) {
    at.y = from.y - span * hit->fraction;
    if (hit->point.x == at.x && hit->point.z == at.z) {
      // Met under its axis (level ground): the sweep found the very point it stands on.
      at.y = hit->point.y;
    } else if (auto under = raycastPast(object(), at + Vec3{0, 0.05f, 0}, -Vec3::up(), 0.1f);
               under && std::fabs(under->point.y - at.y) < 0.02f) {
      // The sweep stops a shade off the surface; the ray under the capsule's axis finds it
      // exactly, unless the capsule rests on an edge with its axis beyond it.
      at.y = under->point.y;
    }
    standOn(hit->collider->object(), hit->point.y);
    return;
  }
  ground_ = {};
  if (hit) {
    // Too steep to stand on: the walker slides down along it.
    steep_ = &hit->collider->object();
    at.y = from.y - span * hit->fraction;
    const Vec3 n = hit->normal;
    const Vec3 down{0, -drop, 0};
    at = slide(c, at, down - n * dot(down, n));
    // Slid into the foot of the slope, it stands on what it came down onto there; left
    // hanging in the wedge, it would fall for ever a skin above the ground and never jump.
    if (auto under = raycastPast(object(), at + Vec3{0, 0.05f, 0}, -Vec3::up(), 0.1f);
        under && std::fabs(under->point.y - at.y) < 0.02f) {
      at.y = under->point.y;
      standOn(under->collider->object(), under->point.y);
    }
    return;
  }
  at.y = from.y - lifted - drop;
}

// A walk on the ground goes a step high, so it passes over low edges and comes down on what
// lies beyond; ground found more than a step above where it set out (the edge of a bench the
// rounded capsule reached over) refuses the step, and the walk is made again on the level.
bool CharacterController::stepOn(const Capsule& c, Vec3& at, Vec3 move) {
  const float setOut = at.y;
  const float speed = verticalSpeed_;
  const Handle<Object> ground = ground_;
  const Vec3 groundAt = groundAt_;
  Vec3 p = at;
  const float lifted = freeAbove(c, p, stepHeight);
  p.y += lifted;
  p = slide(c, p, move);
  fall(c, p, lifted);
  if (grounded_ && groundHeight_ > setOut + stepHeight + 1e-3f) {
    grounded_ = true;
    verticalSpeed_ = speed;
    ground_ = ground;
    groundAt_ = groundAt;
    return false;
  }
  at = p;
  return true;
}

void CharacterController::rideGround(Vec3& at) {
  Object* g = ground_.get();
  if (!g || !g->activeInHierarchy()) {
    ground_ = {};
    return;
  }
  const Vec3 now = g->position();
  const Vec3 moved = now - groundAt_;
  groundAt_ = now;
  if (moved.length() <= kLongestRide) at += moved;
}

void CharacterController::putBack(Vec3& at, const std::string& why) {
  log::platformError("CharacterController on \"" + object().name + "\": " + why + "; put back at its start point");
  at = home_;
  verticalSpeed_ = 0;
  grounded_ = false;
  ground_ = {};
}

void CharacterController::everyFrame() {
  const float dt = deltaTime();
  if (!(dt > 0)) return;
  Object& o = object();
  Vec3 at = o.position();
  if (!placed_) {
    home_ = isFinite(at) ? at : Vec3{};
    leftAt_ = at;
    placed_ = true;
  }
  if (!(at == leftAt_)) {
    // Put somewhere by game code (a start point, a ride's exit, a script): it starts afresh there.
    verticalSpeed_ = 0;
    ground_ = {};
  } else {
    rideGround(at);
  }
  if (!isFinite(at)) putBack(at, "its place is not a number");
  if (at.y < kBottomOfTheWorld) putBack(at, "fell below the world at y = " + std::to_string(at.y));

  float turn = 0, fwd = 0, side = 0;
  bool run = false, jump = false;
  if (CharacterInput* in = reader(); in && in->enabled()) {
    turn = in->turn();
    fwd = in->forward();
    side = in->strafe();
    run = in->run();
    const bool button = in->jumpButton();
    jump = in->jumpKey() || (button && !jumpHeld_);
    jumpHeld_ = button;
  }
  const Capsule c = capsule();
  const bool still = turn == 0 && fwd == 0 && side == 0 && !jump;
  if (still && rest_.held && at == leftAt_ && rests(c, at, dt)) {
    // At rest as it was, on still ground, with nothing near it moved or gone since: the frame
    // would come out where it stands, so it is left there.
    followWater(c, at);
    velocity_ = {};
    return;
  }
  rest_.held = false;

  // Left clear of every solid by its own sweeps, standing on level ground, where the last frame
  // left it, with nothing near it moved or gone since: it overlaps nothing to be pushed out of.
  const bool clear = settled_ && at == leftAt_ && c.radius == settledSize_.x && c.height == settledSize_.y &&
                     stillSince(c, at, kSkin, settledAt_);
  Vec3 out = clear ? Vec3{} : pushOutOfSolids(c, at);
  if (grounded_ && out.y < 0) out.y = 0;
  if (isFinite(out)) at += out;
  const Vec3 setOut = at;
  const Vec3 before = o.position();

  if (turn != 0) o.rotateLocal({0, turn * turnSpeed * dt, 0});
  const float speed = walkSpeed * (run ? runFactor : 1);
  Vec3 move = (o.forward() * fwd + o.right() * side) * (speed * dt);
  move.y = 0;
  const bool walked = move.length() > 0;

  if (swimming_) {
    at = swim(c, at, move, dt);
  } else {
    if (jump && grounded_) verticalSpeed_ = std::sqrt(2 * std::fabs(gravity().y) * jumpHeight);
    verticalSpeed_ += gravity().y * dt;
    if (verticalSpeed_ > 0) {
      at = slide(c, at, move);
      fall(c, at, 0);
    } else if (!(walked && grounded_ && stepOn(c, at, move))) {
      const float lifted = freeAbove(c, at, kClearance);
      at.y += lifted;
      at = slide(c, at, move);
      fall(c, at, lifted);
    }
  }
  followWater(c, at);
  if (!isFinite(at)) putBack(at, "its place is not a number");
  o.setPosition(at);
  leftAt_ = o.position();
  publish(at - setOut, dt);
  settled_ = footing_ == Footing::Ground && out == Vec3{};
  settledAt_ = physicsMoves();
  settledSize_ = {c.radius, c.height, 0};
  // A frame that asked for nothing and left it standing where it stood (but for the rounding of
  // the last snap to the ground, a hair either way) is a rest, which the next frames keep as long
  // as nothing about it changes.
  if (still && grounded_ && !swimming_ && distance(leftAt_, before) < kRestLeeway && verticalSpeed_ == 0 &&
      ground_.get()) {
    rest_ = {true, physicsMoves(), dt, c.radius, c.height, ground_};
  }
}

bool CharacterController::rests(const Capsule& c, Vec3 at, float dt) const {
  const Object* g = rest_.ground.get();
  if (!grounded_ || swimming_ || dt != rest_.dt || c.radius != rest_.radius || c.height != rest_.height || !g ||
      g != ground_.get() || !g->activeInHierarchy())
    return false;
  // What can reach it in a frame: an overlap of its own size, the ground a step below, the
  // clearance above.
  return stillSince(c, at, stepHeight + 2 * kClearance, rest_.since);
}

Vec3 CharacterController::swim(const Capsule& c, Vec3 at, Vec3 move, float dt) {
  grounded_ = false;
  verticalSpeed_ = 0;
  ground_ = {};
  Vec3 swum = slide(c, at, move);
  auto flat = [](Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); };
  if (flat(swum, at) + 1e-3f < std::hypot(move.x, move.z)) {
    // Held up by something: the same stroke from a step higher climbs over an edge that low.
    Vec3 out = at;
    out.y += freeAbove(c, at, stepHeight);
    out = slide(c, out, move);
    if (flat(out, at) > flat(swum, at) + 1e-3f) return out;
  }
  at = swum;
  const float toLine = clampf(waterLine_ - at.y, -kFloatSpeed * dt, kFloatSpeed * dt);
  if (toLine > 0)
    at.y += freeAbove(c, at, toLine);
  else if (toLine < 0)
    at = slide(c, at, {0, toLine, 0});
  return at;
}

void CharacterController::followWater(const Capsule& c, Vec3 at) {
  if (waters(engine()).empty()) return;
  // A swimmer counts as in the water up to its height over the surface: put there (the slide's
  // end) or climbing an edge, it is the floor under it that says whether it still swims.
  const Water* w = waterAt(engine(), at, swimming_ ? c.height : 0);
  bool deep = false;
  if (w) {
    // The floor under it, or the body's bottom where nothing solid lies above that.
    const float reach = at.y + 0.05f - w->bottom();
    const auto floor = raycastPast(object(), at + Vec3{0, 0.05f, 0}, -Vec3::up(), std::max(reach, 0.0f));
    deep = w->surface() - (floor ? floor->point.y : w->bottom()) > 0.5f * c.height;
  }
  if (deep && !swimming_) {
    enterWater();
    waterLine_ = w->surface() - kFloatDepth * c.height;
  } else if (!deep && swimming_) {
    leaveWater();
  }
}

void CharacterController::publish(Vec3 moved, float dt) {
  velocity_ = isFinite(moved) ? moved / dt : Vec3{};
  if (swimming_) {
    footing_ = Footing::Water;
    standingOn_ = {};
  } else if (grounded_) {
    footing_ = Footing::Ground;
    standingOn_ = ground_;
  } else if (steep_.get()) {
    footing_ = Footing::Steep;
    standingOn_ = steep_;
  } else {
    footing_ = Footing::Air;
    standingOn_ = {};
  }
}

float CharacterInput::turn() const { return input().virtualAxis("Horizontal"); }
float CharacterInput::forward() const { return input().virtualAxis("Vertical"); }
float CharacterInput::strafe() const {
  const Input& in = input();
  return (in.held(kE) ? 1.0f : 0.0f) - (in.held(kQ) ? 1.0f : 0.0f);
}
bool CharacterInput::run() const { return input().held(kLeftShift) || input().virtualAxis(kRun) > 0; }
bool CharacterInput::jumpKey() const { return input().wentDown(kSpace); }
bool CharacterInput::jumpButton() const { return input().virtualAxis(kJump) > 0; }

void CameraRig::afterFrame() {
  Object* t = target.get();
  if (!t || !t->activeInHierarchy()) {
    t = nullptr;
    for (const auto& o : engine().objects())
      if (o->tag == targetTag && o->activeInHierarchy() && !o->doomed()) {
        t = o.get();
        break;
      }
    target = t;
  }
  if (!t) return;
  object().setPosition(t->position());
  const float yaw = lerpAngle(object().eulerAngleY(), t->eulerAngleY(), clamp01(turnDamping * deltaTime()));
  object().setRotation(Quat::euler(0, yaw, 0));
}

void CameraRig::inspect(Inspector& in) const {
  in.field("target", target);
  in.field("targetTag", targetTag);
  in.field("turnDamping", turnDamping);
}

void CharacterController::inspect(Inspector& in) const {
  in.field("swimming", swimming_);
  in.field("grounded", grounded());
  in.field("footing", footingName(footing_));
  in.field("standingOn", standingOn_);
  in.field("velocity", velocity_);
  in.field("verticalSpeed", verticalSpeed_);
  in.field("walkSpeed", walkSpeed);
  in.field("turnSpeed", turnSpeed);
  in.field("runFactor", runFactor);
  in.field("jumpHeight", jumpHeight);
  in.field("stepHeight", stepHeight);
  in.field("waterEntries", waterEntries);
  in.field("waterExits", waterExits);
}

}  // namespace eng
