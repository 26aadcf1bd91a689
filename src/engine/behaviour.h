#pragma once
// Behaviours: components with game logic. A behaviour overrides only the events it needs; the
// engine notices which ones at compile time and keeps one list per event, so a frame does no
// work for behaviours without that event.
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "engine/object.h"
#include "engine/sequence.h"

namespace eng {

enum EventBit : uint32_t {
  kEvFrame = 1u << 0,
  kEvAfterFrame = 1u << 1,
  kEvPhysics = 1u << 2,
  kEvIk = 1u << 3,
  kEvZone = 1u << 4,
};
constexpr int kEventLists = 4;  // frame, after-frame, physics and ik have lists

class Behaviour : public Component {
 public:
  // Events. Creation runs once, the first time the object is active; enable and disable pair
  // up with the behaviour becoming active-and-enabled and leaving it; start runs once before
  // the first frame step; destroy runs when the object or behaviour goes away.
  virtual void whenCreated() {}
  virtual void whenEnabled() {}
  virtual void whenStarted() {}
  virtual void everyFrame() {}
  virtual void afterFrame() {}
  virtual void physicsStep() {}
  virtual void whenDisabled() {}
  virtual void whenDestroyed() {}
  virtual void zoneEntered(Object& other) { (void)other; }
  virtual void zoneLeft(Object& other) { (void)other; }
  virtual void ikPass() {}

  // Sequences owned by this behaviour.
  SequenceRef startSequence(Sequence s);
  void stopSequences();

  // Operations callable by name (buttons, delayed calls, completions, messages).
  template <class T>
  void op(const std::string& name, void (T::*fn)()) {
    ops_.push_back({name, [fn](Behaviour& b, const OpArg&) { (static_cast<T&>(b).*fn)(); }, 0});
  }
  template <class T>
  void op(const std::string& name, void (T::*fn)(int)) {
    ops_.push_back({name, [fn](Behaviour& b, const OpArg& a) { (static_cast<T&>(b).*fn)(std::get<int>(a)); }, 1});
  }
  template <class T>
  void op(const std::string& name, void (T::*fn)(const std::string&)) {
    ops_.push_back(
        {name, [fn](Behaviour& b, const OpArg& a) { (static_cast<T&>(b).*fn)(std::get<std::string>(a)); }, 2});
  }
  bool hasOp(const std::string& name) const;
  // Runs the named operation; an unknown name is an error line. Returns whether it ran.
  bool call(const std::string& name);
  bool call(const std::string& name, int arg);
  bool call(const std::string& name, const std::string& arg);
  // Runs the named operation after `seconds` of scaled game time (never in the frame it was
  // asked, and never once this behaviour or its object is being destroyed).
  void callLater(const std::string& name, float seconds);
  bool hasPendingCall(const std::string& name) const;

  Engine& engine() const { return object().engine(); }
  bool started() const { return started_; }

  template <class T>
  static constexpr uint32_t eventMaskOf() {
    uint32_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::everyFrame), decltype(&Behaviour::everyFrame)>) m |= kEvFrame;
    if constexpr (!std::is_same_v<decltype(&T::afterFrame), decltype(&Behaviour::afterFrame)>) m |= kEvAfterFrame;
    if constexpr (!std::is_same_v<decltype(&T::physicsStep), decltype(&Behaviour::physicsStep)>) m |= kEvPhysics;
    if constexpr (!std::is_same_v<decltype(&T::ikPass), decltype(&Behaviour::ikPass)>) m |= kEvIk;
    if constexpr (!std::is_same_v<decltype(&T::zoneEntered), decltype(&Behaviour::zoneEntered)> ||
                  !std::is_same_v<decltype(&T::zoneLeft), decltype(&Behaviour::zoneLeft)>)
      m |= kEvZone;
    return m;
  }
  uint32_t eventMask() const { return events_; }

 protected:
  Behaviour() = default;
  Behaviour(const Behaviour& o);

 private:
  friend class Engine;
  friend class Object;
  void enabledChanged() override;

  using OpArg = std::variant<std::monostate, int, std::string>;
  struct Op {
    std::string name;
    std::function<void(Behaviour&, const OpArg&)> fn;
    size_t argKind;  // index into OpArg of what the operation takes
  };
  bool invoke(const std::string& name, const OpArg& arg);

  std::vector<Op> ops_;
  uint32_t events_ = 0;
  bool created_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool live_ = false;  // whenEnabled ran and whenDisabled has not
  int32_t listIndex_[kEventLists] = {-1, -1, -1, -1};
};

}  // namespace eng
