#pragma once
// Scans of the whole scene for the components of one class, for code that asks often (the
// program's status after every command, an expectation checked every frame). A cast that fails
// walks the component's whole chain of classes, so whether a concrete class is the one looked
// for is learnt once, and an object is asked whether it is active only when it holds one.
#include <optional>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/engine.h"

namespace eng {

// The component as a T, or null: what dynamic_cast says.
template <class T>
T* as(Component* c) {
  static std::unordered_map<const std::type_info*, bool> isA;
  const std::type_info* type = &typeid(*c);
  auto it = isA.find(type);
  if (it == isA.end()) it = isA.emplace(type, dynamic_cast<T*>(c) != nullptr).first;
  return it->second ? dynamic_cast<T*>(c) : nullptr;
}

// The T components of active objects, in the order of the objects: Engine::findAll's answer.
template <class T>
std::vector<T*> activeComponents(const Engine& engine) {
  std::vector<T*> out;
  for (const auto& o : engine.objects()) {
    std::optional<bool> active;
    for (const auto& c : o->components())
      if (T* t = as<T>(c.get())) {
        if (!active) active = o->activeInHierarchy();
        if (*active) out.push_back(t);
      }
  }
  return out;
}

// An object that is there for the player: set, not being destroyed, active in the tree.
inline bool isLive(const Object* o) { return o && !o->doomed() && o->activeInHierarchy(); }
// A component that is there for the player: not being destroyed, enabled on an active object.
inline bool isShown(const Component& c) { return !c.doomed() && c.activeAndEnabled(); }

}  // namespace eng
