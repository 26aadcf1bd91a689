#pragma once
// Weak handles. Every object and component owns a slot in one process-wide table; a handle is
// the slot's index plus the generation the slot had when the handle was made. Destroying the
// thing bumps the generation, so every handle to it reads as unset from then on, even handles
// kept in class-wide fields across scene loads.
#include <cstddef>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/toolchain.h"

namespace eng {

struct EngineHooks;

// Base of everything a handle can point at.
class Thing {
 public:
  Thing();
  Thing(const Thing&);             // a copy gets a slot of its own
  Thing& operator=(const Thing&);  // keeps this thing's slot
  virtual ~Thing();
  uint32_t slot() const { return slot_; }
  uint32_t generation() const { return gen_; }
  // True once destruction was requested (the thing lives on until the end of the frame).
  bool doomed() const { return doomed_; }

  // Objects and components live on a heap of their own (engine/thing_heap.cpp), packed by
  // size on large pages: a frame visits many of them, and scattered among the rest of the
  // heap each visit would first wait for its page to be looked up.
  static void* operator new(std::size_t n);
  static void operator delete(void* p, std::size_t n) noexcept;
  static void* operator new(std::size_t n, std::align_val_t a) { return ::operator new(n, a); }
  static void operator delete(void* p, std::size_t, std::align_val_t a) noexcept { ::operator delete(p, a); }
  // How many things were made on that heap so far, for a count of a frame's allocations.
  static long long allocations();

 private:
  friend struct EngineHooks;
  uint32_t slot_;
  uint32_t gen_;
  bool doomed_ = false;
};

namespace registry {
// What a handle looks up is only the thing in its slot (the thing itself holds the generation
// it was made with, on the line a reader goes on to read), so the table a frame reads at
// random is half the size; the slots' next generations are read only as things come and go.
struct Table {
  std::vector<Thing*> slots;  // slot 0 is never handed out: a zero handle is unset
  std::vector<uint32_t> gens;  // the generation the slot's next thing takes
  std::vector<uint32_t> free;
};
// Made before any other static (nothing to run) and never taken down, so a thing may come
// and go at any point of the process.
union TableHolder {
  Table table;
#if WATERPARK_CONSTEXPR_VECTOR
  constexpr TableHolder() : table() {}
#else
  // This library's vector cannot be made at compile time, and a dynamic start could come
  // after another static's first handle and wipe it. An empty vector of it is all zero bytes,
  // which static storage holds before any code runs, so the table is left to that.
  constexpr TableHolder() {}
#endif
  ~TableHolder() {}
};

Thing* lookup(uint32_t slot, uint32_t gen);

// The one table of the process. Only the handle code changes it (through TableAccess); a
// lookup is inline, since every handle read in a frame comes here.
class Slots {
  friend Thing* lookup(uint32_t slot, uint32_t gen);
  friend struct TableAccess;
  static constinit inline TableHolder held_;
};

inline Thing* lookup(uint32_t slot, uint32_t gen) {
  const std::vector<Thing*>& slots = Slots::held_.table.slots;
  if (slot >= slots.size()) return nullptr;
  Thing* t = slots[slot];
  return t && t->generation() == gen ? t : nullptr;
}
}  // namespace registry

// Thrown when code reaches through a handle whose target is gone; the engine's event loop
// catches it and logs the error, as a missing reference in a behaviour is logged and skipped.
class MissingReference : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// While a hierarchy is being copied, handles that point inside it are remapped to the copy.
struct RemapTable {
  std::unordered_map<uint32_t, std::pair<uint32_t, uint32_t>> slots;  // old slot -> new (slot, gen)
};

class HandleBase {
 public:
  HandleBase() = default;
  explicit HandleBase(const Thing* t) : slot_(t ? t->slot() : 0), gen_(t ? t->generation() : 0) {}
  HandleBase(const HandleBase& o) : slot_(o.slot_), gen_(o.gen_) { remap(); }
  HandleBase& operator=(const HandleBase& o) {
    slot_ = o.slot_;
    gen_ = o.gen_;
    remap();
    return *this;
  }
  Thing* thing() const { return slot_ ? registry::lookup(slot_, gen_) : nullptr; }
  bool operator==(const HandleBase& o) const { return slot_ == o.slot_ && gen_ == o.gen_; }
  uint32_t slot() const { return slot_; }

 protected:
  void remap() {
    if (remapping_ && slot_) {
      auto it = remapping_->slots.find(slot_);
      if (it != remapping_->slots.end() && registry::lookup(slot_, gen_)) {
        slot_ = it->second.first;
        gen_ = it->second.second;
      }
    }
  }
  uint32_t slot_ = 0;
  uint32_t gen_ = 0;

 private:
  friend struct EngineHooks;
  // The copy under way on this thread, set by the engine while it copies a hierarchy.
  static thread_local inline const RemapTable* remapping_ = nullptr;
};

template <class T>
class Handle : public HandleBase {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(const T* t) : HandleBase(t) {}
  Handle(const T& t) : HandleBase(&t) {}
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  Handle(const Handle<U>& o) : HandleBase(o) {}

  // The target, or null when unset or destroyed.
  T* get() const { return static_cast<T*>(thing()); }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const { return &deref(); }
  T& operator*() const { return deref(); }
  bool operator==(const T* t) const { return get() == t; }
  using HandleBase::operator==;

 private:
  T& deref() const {
    T* t = get();
    if (!t) throw MissingReference("reference to a destroyed or unset object");
    return *t;
  }
};

}  // namespace eng
