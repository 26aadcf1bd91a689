#pragma once
// Objects of a scene: a name, tag and layer, an active flag, a place in the tree, a transform
// and components. The engine owns every object; code refers to them across frames only by
// Handle<Object>, which reads as unset once the object is gone.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/handle.h"
#include "engine/math.h"

namespace eng {

class Engine;
struct EngineHooks;
class Object;
class Inspector;

class Component : public Thing {
 public:
  ~Component() override = default;
  Object& object() const { return *owner_; }
  // A disabled component keeps its object but does nothing (behaviours get no events).
  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  // Enabled, and its object active in the hierarchy.
  bool activeAndEnabled() const;
  const std::string& typeName() const { return *typeName_; }
  // Publishes the component's named fields (see engine/inspect.h); most publish nothing.
  virtual void inspect(Inspector& in) const { (void)in; }

 protected:
  Component() = default;
  Component(const Component&) = default;
  virtual void enabledChanged() {}

 private:
  friend class Object;
  friend class Engine;
  using Cloner = std::unique_ptr<Component> (*)(const Component&);
  Object* owner_ = nullptr;
  bool enabled_ = true;
  Cloner cloner_ = nullptr;
  const std::string* typeName_ = nullptr;
};

namespace detail {
const std::string* internTypeName(const char* mangled);
}  // namespace detail

inline bool sameTransformValue(const Vec3& a, const Vec3& b) { return a == b; }
inline bool sameTransformValue(const Quat& a, const Quat& b) {
  return a.w == b.w && a.x == b.x && a.y == b.y && a.z == b.z;
}

// Hears when the world placement of an object it watches goes out of date (the physics world
// keeps its shapes in step this way instead of looking at every collider on every step).
class TransformWatcher {
 public:
  virtual void placementChanged(Object& o) = 0;

 protected:
  ~TransformWatcher() = default;
};

// The reading side of a value kept behind a wrapper that hears every write to it: it reads
// like the value, parts of it through `->`, with the value's own operators (Vec3 and Quat
// define theirs as members).
template <class T>
class WrappedValue {
 public:
  operator const T&() const { return v_; }
  const T& get() const { return v_; }
  const T* operator->() const { return &v_; }
  template <class U>
  auto operator*(const U& u) const -> decltype(std::declval<const T&>() * u) {
    return v_ * u;
  }
  template <class U>
  auto operator+(const U& u) const -> decltype(std::declval<const T&>() + u) {
    return v_ + u;
  }
  template <class U>
  auto operator-(const U& u) const -> decltype(std::declval<const T&>() - u) {
    return v_ - u;
  }
  T operator-() const { return -v_; }

 protected:
  explicit WrappedValue(const T& v) : v_(v) {}
  T v_;
};

// One part of an object's local transform. It reads like the value it holds; every write
// that changes it marks the world placement of the object and its subtree out of date. Parts
// of the value are read through `->` (o.localPosition->x) and written as a whole.
template <class T>
class Local : public WrappedValue<T> {
 public:
  Local(const Local&) = delete;
  Local& operator=(const Local& o) { return *this = o.v_; }
  Local& operator=(const T& v);
  Local& operator+=(const T& d) { return *this = this->v_ + d; }
  Local& operator-=(const T& d) { return *this = this->v_ - d; }
  bool operator==(const Local& o) const { return sameTransformValue(this->v_, o.v_); }

 private:
  friend class Object;
  Local(Object& owner, const T& v) : WrappedValue<T>(v), owner_(&owner) {}
  Object* owner_;
};

class Object : public Thing {
  // What a frame reads and writes of most objects (the flags, the tree, the watcher, the local
  // and world placement) comes first and together, on as few cache lines as it fits: a large
  // world visits far more objects in a frame than stay in the nearest cache.
  mutable bool worldStale_ = true;
  // The world rotation can be fresh while the rest is not (never the other way round). Either
  // being out of date means the same of it in the whole subtree.
  mutable bool rotationStale_ = true;
  mutable bool inverseStale_ = true;
  mutable bool invertible_ = false;
  bool watchQueued_ = false;  // the watcher's own mark that it has been told
  bool active_ = true;
  // Active itself and below active ancestors, kept so that asking is not a walk up the tree.
  bool liveInTree_ = false;
  Object* parent_ = nullptr;
  std::vector<Object*> children_;
  // The one watcher of this object's placement (the physics world, while a collider or body
  // of it takes part), or null.
  TransformWatcher* watcher_ = nullptr;

 public:
  // Transform, relative to the parent. World values are derived when first read after a
  // change of the object or an ancestor, and kept until the next one.
  Local<Vec3> localPosition{*this, Vec3::zero()};
  Local<Quat> localRotation{*this, Quat::identity()};
  Local<Vec3> localScale{*this, Vec3::one()};

 private:
  // The world placement, valid while worldStale_ is false: the affine map from local space to
  // world space (columns of the linear part, then the translation), the world rotation and the
  // lossy scale, each built from the parent's in the same order the chain would be walked.
  mutable Vec3 worldPosition_;
  mutable Quat worldRotation_;
  mutable Vec3 worldAxis_[3];
  mutable Vec3 worldScale_;

 public:
  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  ~Object() override;

  Engine& engine() const { return *engine_; }
  Handle<Object> handle() const { return Handle<Object>(this); }
  // Templates are never live: they only serve as originals for copies.
  bool isTemplate() const { return template_; }

  // Activity.
  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const { return liveInTree_; }
  void setActive(bool on);

  // Tree.
  Object* parent() const { return parent_; }
  const std::vector<Object*>& children() const { return children_; }
  size_t childCount() const { return children_.size(); }
  // Child number i, or null (with an error line) when there is none.
  Object* child(size_t i) const;
  // Descendant by child path "a/b/c" (names of children, one level per part, inactive ones
  // included), or null.
  Object* find(std::string_view path) const;
  void setParent(Object* p, bool keepWorldPlacement = true);
  // Counts every change of parent in the process, so a watcher can tell the tree was rearranged.
  static uint64_t treeChanges();
  Object* root();

  // World transform.
  Vec3 position() const {
    if (worldStale_) refreshWorld();
    return worldPosition_;
  }
  void setPosition(Vec3 p);
  Quat rotation() const {
    if (rotationStale_) refreshRotation();
    return worldRotation_;
  }
  void setRotation(Quat q);
  Vec3 lossyScale() const {
    if (worldStale_) refreshWorld();
    return worldScale_;
  }
  Vec3 eulerAngles() const { return rotation().eulerAngles(); }
  float eulerAngleY() const { return rotation().eulerAngleY(); }
  void setEulerAngles(Vec3 e) { setRotation(Quat::euler(e)); }
  Vec3 localEulerAngles() const { return localRotation->eulerAngles(); }
  void setLocalEulerAngles(Vec3 e) { localRotation = Quat::euler(e); }
  Vec3 forward() const { return rotation().forward(); }
  Vec3 up() const { return rotation().up(); }
  Vec3 right() const { return rotation().right(); }
  // Turns by Euler degrees about the object's own axes.
  void rotateLocal(Vec3 eulerDegrees) {
    localRotation = (localRotation.get() * Quat::euler(eulerDegrees)).normalized();
  }
  void lookAt(Vec3 worldTarget, Vec3 up = Vec3::up()) { lookAlong(worldTarget - position(), up); }
  // Turns the forward axis along a world direction (left as it is for a direction of about
  // zero length), for a caller that already holds the object's position.
  void lookAlong(Vec3 direction, Vec3 up = Vec3::up());
  // World position of a point given in this object's local space, and back.
  Vec3 toWorld(Vec3 localPoint) const;
  Vec3 toLocal(Vec3 worldPoint) const;

  // Components.
  template <class T, class... Args>
  T& add(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    c->cloner_ = [](const Component& src) -> std::unique_ptr<Component> {
      return std::make_unique<T>(static_cast<const T&>(src));
    };
    c->typeName_ = detail::internTypeName(typeid(T).name());
    uint32_t mask = 0;
    if constexpr (requires { T::template eventMaskOf<T>(); }) mask = T::template eventMaskOf<T>();
    prepare(*c, mask);
    attach(std::move(c));
    return ref;
  }
  template <class T>
  T* get() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  T* getInChildren(bool includeInactive = false) const {
    if (T* t = get<T>()) return t;
    for (Object* ch : children_)
      if (includeInactive || ch->activeSelf())
        if (T* t = ch->getInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  T* getInParent() const {
    for (const Object* o = this; o; o = o->parent_)
      if (T* t = o->get<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Engine;
  friend class Component;
  friend struct EngineHooks;
  Object(Engine& e, std::string n, bool isTemplate);
  void prepare(Component& c, uint32_t eventMask);
  void attach(std::unique_ptr<Component> c);
  template <class T>
  friend class Local;
  // Marks the world placement of this object and its subtree out of date. A subtree below an
  // object that is out of date is out of date as well, so the walk stops there.
  void placementChanged();
  // Brings the kept activity in the hierarchy up to date after this object's own activity or
  // parent changed, and the subtree's with it where it changed.
  void refreshActivity();
  void refreshWorld() const;
  void refreshInverse() const;
  // Undoes the chain from the root down, one level at a time.
  Vec3 toLocalByLevels(Vec3 worldPoint) const;
  // The world rotation alone, for the many readers of a direction that never need the rest.
  void refreshRotation() const;
  Engine* engine_;
  std::vector<std::unique_ptr<Component>> components_;
  bool template_ = false;
  bool survivesLoads_ = false;
  bool released_ = false;  // destruction done: freed by the engine at the end of the flush

  // The rows of the linear part's inverse, made when a point is first taken back to local
  // space after a change; `invertible_` is false where a zero scale flattens the map.
  mutable Vec3 inverseAxis_[3];
};

template <class T>
Local<T>& Local<T>::operator=(const T& v) {
  // The value is always stored (a -0 stays a -0), but only a real change is news.
  bool same = sameTransformValue(this->v_, v);
  this->v_ = v;
  if (!same) owner_->placementChanged();
  return *this;
}

}  // namespace eng
