/*
 * Keeps the tree of objects: who is whose child, which objects are live, and where each stands in
 * the world. Changes flow down, as placementChanged() marks a subtree out of date and
 * refreshActivity() carries the live flag to the children. World values are worked out on demand,
 * parents first, and kept until marked again. The inverse used by toLocal() is put off in the same
 * way until a point is asked for.
 */
#include "engine/object.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>

#include "engine/engine_hooks.h"
#include "engine/log.h"

namespace eng {

namespace detail {
// One string is kept per mangled name and is not removed, so the pointer stays good and equal
// names give equal pointers. "eng::Object" comes back as "Object"; a name that cannot be demangled
// is kept as it is.
const std::string* internTypeName(const char* mangled) {
  static std::map<std::string, std::unique_ptr<std::string>> names;
  auto it = names.find(mangled);
  if (it != names.end()) return it->second.get();
  int status = 0;
  char* d = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string n = (status == 0 && d) ? d : mangled;
  // The demangler allocates with malloc, so the buffer is freed here; freeing null does nothing.
  std::free(d);
  if (n.rfind("eng::", 0) == 0) n = n.substr(5);
  auto& slot = names[mangled];
  slot = std::make_unique<std::string>(n);
  return slot.get();
}
}  // namespace detail

namespace {
// Raised by each setParent() that goes through, so a caller can compare two readings to learn
// whether any object has moved in a tree.
uint64_t gTreeChanges = 0;
// A zero scale squashes a whole axis; the point keeps that coordinate rather than going infinite.
float safeDiv(float a, float b) { return std::fabs(b) > 1e-12f ? a / b : a; }
}  // namespace

void Component::setEnabled(bool on) {
  // Setting the same value again must not report a change; the hook below runs with the new value
  // already in place.
  if (enabled_ == on) return;
  enabled_ = on;
  enabledChanged();
}

bool Component::activeAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }

Object::Object(Engine& e, std::string n, bool isTemplate) : name(std::move(n)), engine_(&e), template_(isTemplate) {
  refreshActivity();
}

Object::~Object() = default;

// Reads the parent's stored flag, so a parent must be settled before its children. Where the
// result stays the same the walk stops, since the children depend on nothing else from above.
void Object::refreshActivity() {
  const bool now = !template_ && active_ && (!parent_ || parent_->liveInTree_);
  if (now == liveInTree_) return;
  liveInTree_ = now;
  for (Object* c : children_) c->refreshActivity();
}

void Object::setActive(bool on) {
  if (active_ == on) return;
  // Taken before the flag changes; the hook gets it once the whole subtree is up to date, even if
  // the object stays inactive because of its parent.
  bool was = activeInHierarchy();
  active_ = on;
  refreshActivity();
  EngineHooks::objectActivityChanged(*this, was);
}

Object* Object::child(size_t i) const {
  if (i >= children_.size()) {
    log::platformError("object \"" + name + "\" has no child number " + std::to_string(i));
    return nullptr;
  }
  return children_[i];
}

// Goes down one level per part of "a/b", taking the first child of that name in order. An empty
// path gives this object itself, a missing part gives null, and a slash at the end is ignored.
Object* Object::find(std::string_view path) const {
  const Object* cur = this;
  while (!path.empty() && cur) {
    size_t cut = path.find('/');
    std::string_view part = path.substr(0, cut);
    const Object* next = nullptr;
    for (Object* c : cur->children_)
      if (c->name == part) {
        next = c;
        break;
      }
    cur = next;
    path = cut == std::string_view::npos ? std::string_view{} : path.substr(cut + 1);
  }
  return const_cast<Object*>(cur);
}

uint64_t Object::treeChanges() { return gTreeChanges; }

Object* Object::root() {
  Object* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

void Object::setParent(Object* p, bool keepWorldPlacement) {
  if (p == parent_) return;
  // The walk starts at `p` itself, so an object cannot become its own parent either. A loop would
  // leave root() and the recursive refreshes without an end.
  for (Object* a = p; a; a = a->parent_)
    if (a == this) {
      log::platformError("cannot put \"" + name + "\" below its own descendant \"" + p->name + "\"");
      return;
    }
  if (p && p->template_ != template_) {
    log::platformError("cannot mix templates and live objects in one tree (\"" + name + "\" under \"" + p->name +
                       "\")");
    return;
  }
  bool was = activeInHierarchy();
  // World values are read while the old parent is still linked; after the relinking they would be
  // worked out from the new one.
  Vec3 wp = position();
  Quat wr = rotation();
  Vec3 ws = lossyScale();
  if (parent_) {
    auto& sib = parent_->children_;
    for (size_t i = 0; i < sib.size(); ++i)
      if (sib[i] == this) {
        sib.erase(sib.begin() + static_cast<long>(i));
        break;
      }
  }
  parent_ = p;
  if (p) p->children_.push_back(this);
  refreshActivity();
  ++gTreeChanges;
  // The new parent's placement may differ even where this subtree is already out of date.
  worldStale_ = false;
  // placementChanged() returns at once while this flag is set and passes over the watcher while
  // the other is, so both are cleared to let the move be noticed.
  rotationStale_ = false;
  placementChanged();
  if (keepWorldPlacement) {
    setPosition(wp);
    setRotation(wr);
    Vec3 ps = p ? p->lossyScale() : Vec3::one();
    // World scale 6 under a parent of scale 2 becomes 3 here; under a parent of scale 0 it stays
    // 6.
    localScale = {safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)};
  }
  if (!template_) EngineHooks::objectActivityChanged(*this, was);
}

void Object::placementChanged() {
  // An object out of date has its whole subtree marked already, because refreshing a child
  // refreshes its parents first. Repeated changes therefore cost one test.
  if (rotationStale_) return;
  rotationStale_ = true;
  // The watcher hears of the placement going out of date, as before the rotation had a flag
  // of its own: once, and not again while it stays out of date.
  if (!worldStale_) {
    worldStale_ = true;
    if (watcher_ && !watchQueued_) watcher_->placementChanged(*this);
  }
  for (Object* c : children_) c->placementChanged();
}

// Brings only the rotation up to date, without positions and axes. The world flag stays set, and
// refreshWorld() later reuses this rotation. Normalising at each level keeps rounding from
// building up.
void Object::refreshRotation() const {
  if (!rotationStale_) return;
  if (parent_) {
    parent_->refreshRotation();
    worldRotation_ = (parent_->worldRotation_ * localRotation.get()).normalized();
  } else {
    worldRotation_ = localRotation->normalized();
  }
  rotationStale_ = false;
}

void Object::refreshWorld() const {
  if (!worldStale_) return;
  const Vec3 lp = localPosition, ls = localScale;
  const Quat lr = localRotation;
  Vec3 ownAxis[3] = {lr * Vec3{ls.x, 0, 0}, lr * Vec3{0, ls.y, 0}, lr * Vec3{0, 0, ls.z}};
  if (parent_) {
    parent_->refreshWorld();
    const Object& p = *parent_;
    // Carries a direction through the parent's axes without its position. Keeping full axes
    // preserves the skew that a turned child gets under an uneven scale, which a rotation and a
    // scale could not hold.
    auto through = [&p](Vec3 v) { return p.worldAxis_[0] * v.x + p.worldAxis_[1] * v.y + p.worldAxis_[2] * v.z; };
    worldPosition_ = p.worldPosition_ + through(lp);
    for (int i = 0; i < 3; ++i) worldAxis_[i] = through(ownAxis[i]);
    if (rotationStale_) worldRotation_ = (p.worldRotation_ * lr).normalized();
    worldScale_ = scale(p.worldScale_, ls);
  } else {
    worldPosition_ = lp;
    for (int i = 0; i < 3; ++i) worldAxis_[i] = ownAxis[i];
    if (rotationStale_) worldRotation_ = lr.normalized();
    worldScale_ = ls;
  }
  worldStale_ = false;
  rotationStale_ = false;
  inverseStale_ = true;
}

Vec3 Object::toWorld(Vec3 localPoint) const {
  refreshWorld();
  return worldPosition_ + worldAxis_[0] * localPoint.x + worldAxis_[1] * localPoint.y + worldAxis_[2] * localPoint.z;
}

// Needs current world axes, so toLocal() calls refreshWorld() first. The inverse's rows are cross
// products over the determinant: axes of length 2, 4 and 1 along x, y and z give 8, and the first
// row is (4, 0, 0) / 8 = (0.5, 0, 0).
void Object::refreshInverse() const {
  const Vec3 &a = worldAxis_[0], &b = worldAxis_[1], &c = worldAxis_[2];
  const Vec3 bc = cross(b, c), ca = cross(c, a), ab = cross(a, b);
  const float det = dot(a, bc);
  invertible_ = std::isfinite(det) && std::fabs(det) > 1e-24f;
  if (invertible_) {
    const float k = 1 / det;
    inverseAxis_[0] = bc * k;
    inverseAxis_[1] = ca * k;
    inverseAxis_[2] = ab * k;
  }
  inverseStale_ = false;
}

Vec3 Object::toLocal(Vec3 worldPoint) const {
  if (worldStale_) refreshWorld();
  if (inverseStale_) refreshInverse();
  if (!invertible_) return toLocalByLevels(worldPoint);
  const Vec3 d = worldPoint - worldPosition_;
  return {dot(inverseAxis_[0], d), dot(inverseAxis_[1], d), dot(inverseAxis_[2], d)};
}

// A level scaled to nothing flattens the map, which then has no inverse: each level is undone
// on its own, and its zero scale gives back what safeDiv makes of it.
Vec3 Object::toLocalByLevels(Vec3 worldPoint) const {
  // The recursion reaches the root first, so the outermost level is undone before the inner ones.
  const Vec3 p = parent_ ? parent_->toLocalByLevels(worldPoint) : worldPoint;
  const Vec3 lp = localPosition, ls = localScale;
  const Vec3 offset = p - lp;
  const Quat& lr = localRotation;
  Vec3 l = lr.inverse() * offset;
  return {safeDiv(l.x, ls.x), safeDiv(l.y, ls.y), safeDiv(l.z, ls.z)};
}

void Object::setPosition(Vec3 p) { localPosition = parent_ ? parent_->toLocal(p) : p; }

void Object::setRotation(Quat q) {
  // For a parent turned 30 degrees about y and a wanted 90, the local turn is 60. The inverse is a
  // plain conjugate, which holds because world rotations are unit length.
  localRotation = parent_ ? (parent_->rotation().inverse() * q).normalized() : q.normalized();
}

void Object::lookAlong(Vec3 direction, Vec3 up) {
  // With no usable direction the object keeps its rotation; lookRotation() would give identity and
  // turn it.
  if (direction.length() < 1e-6f) return;
  setRotation(Quat::lookRotation(direction, up));
}

void Object::prepare(Component& c, uint32_t eventMask) {
  // Only a Behaviour holds an event mask; for other components this does nothing.
  if (auto* b = dynamic_cast<Behaviour*>(&c)) b->events_ = eventMask;
}

void Object::attach(std::unique_ptr<Component> c) {
  c->owner_ = this;
  // Taken before the move empties `c`. The component stays where it is on the heap, so the
  // reference holds even when the vector grows.
  Component& ref = *c;
  components_.push_back(std::move(c));
  EngineHooks::componentAdded(ref);
}

}  // namespace eng
