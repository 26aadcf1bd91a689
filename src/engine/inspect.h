#pragma once
// Inspection: a component publishes its named fields to an Inspector, so scripts, the
// program's `dump` and the window's inspector read the same values. Publish the names the
// game code uses, and only state worth reading from outside; nothing here changes state.
#include <string>
#include <string_view>

#include "engine/handle.h"
#include "engine/math.h"

namespace eng {

class Object;
class Component;

class Inspector {
 public:
  virtual ~Inspector() = default;
  virtual void field(std::string_view name, bool v) = 0;
  virtual void field(std::string_view name, long long v) = 0;
  virtual void field(std::string_view name, double v) = 0;
  virtual void field(std::string_view name, std::string_view v) = 0;
  virtual void field(std::string_view name, Vec3 v) = 0;
  // A reference: the object's name (or the component's object's), or none when unset.
  virtual void reference(std::string_view name, const Object* o) = 0;

  void field(std::string_view name, int v) { field(name, static_cast<long long>(v)); }
  void field(std::string_view name, unsigned v) { field(name, static_cast<long long>(v)); }
  void field(std::string_view name, float v) { field(name, static_cast<double>(v)); }
  void field(std::string_view name, const char* v) { field(name, std::string_view(v)); }
  void field(std::string_view name, const std::string& v) { field(name, std::string_view(v)); }
  void field(std::string_view name, const Object* o) { reference(name, o); }
  template <class T>
  void field(std::string_view name, const Handle<T>& h) {
    const T* t = h.get();
    if constexpr (std::is_base_of_v<Component, T>)
      reference(name, t ? &t->object() : nullptr);
    else
      reference(name, t);
  }
};

}  // namespace eng
