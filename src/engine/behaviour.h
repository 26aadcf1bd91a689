#pragma once
// Behaviours: components with game logic. A behaviour overrides only the events it needs; the
// engine notices which ones at compile time and keeps one list per event, so a frame does no
// work for behaviours without that event.
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/object.h"
#include "engine/sequence.h"

namespace eng {

// The events the engine tracks per behaviour. Each value is the event's bit in a behaviour's
// event mask (eventBit) and, for the events walked every frame, the index of that event's list.
enum class Event : uint32_t {
  Frame,       // everyFrame
  AfterFrame,  // afterFrame
  Physics,     // physicsStep
  Ik,          // ikPass
  Zone,        // zoneEntered, zoneLeft: no list, a contact goes to the behaviours of its object
};
constexpr int kEventLists = static_cast<int>(Event::Zone);  // the events before Zone have lists
constexpr uint32_t eventBit(Event e) { return 1u << static_cast<uint32_t>(e); }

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
  // What a registered operation takes, for callers from outside (scripts) that name it.
  enum class OpTakes { Nothing, Number, Text };
  std::optional<OpTakes> opTakes(const std::string& name) const;
  std::vector<std::string> opNames() const;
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
    if constexpr (!std::is_same_v<decltype(&T::everyFrame), decltype(&Behaviour::everyFrame)>)
      m |= eventBit(Event::Frame);
    if constexpr (!std::is_same_v<decltype(&T::afterFrame), decltype(&Behaviour::afterFrame)>)
      m |= eventBit(Event::AfterFrame);
    if constexpr (!std::is_same_v<decltype(&T::physicsStep), decltype(&Behaviour::physicsStep)>)
      m |= eventBit(Event::Physics);
    if constexpr (!std::is_same_v<decltype(&T::ikPass), decltype(&Behaviour::ikPass)>) m |= eventBit(Event::Ik);
    if constexpr (!std::is_same_v<decltype(&T::zoneEntered), decltype(&Behaviour::zoneEntered)> ||
                  !std::is_same_v<decltype(&T::zoneLeft), decltype(&Behaviour::zoneLeft)>)
      m |= eventBit(Event::Zone);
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
