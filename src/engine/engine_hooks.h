#pragma once
// The engine's side of objects, behaviours, sequences and the physics service: what they tell
// the engine when something changes under them, and the bookkeeping the engine keeps in them.
// Only the engine layer includes this; game code reaches the same things through Object,
// Behaviour and the sequence awaiters.
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/engine.h"
#include "engine/physics.h"

namespace eng {

struct EngineHooks {
  static void objectActivityChanged(Object& o, bool wasActiveInHierarchy) {
    o.engine().objectActivityChanged(o, wasActiveInHierarchy);
  }
  static void componentEnabledChanged(Behaviour& b) { b.engine().componentEnabledChanged(b); }
  static void componentAdded(Component& c) { c.object().engine().componentAdded(c); }
  static SequenceRef startSequence(Behaviour& owner, Sequence s) {
    return owner.engine().startSequence(owner, std::move(s));
  }
  static void stopSequences(const Behaviour& owner) { owner.engine().stopSequences(owner); }
  // Parks the running sequence of the current engine until its wait is over.
  static void park(SeqState* st, WaitKind kind, float seconds, std::shared_ptr<SeqShared> waitFor) {
    Engine::current().park(st, kind, seconds, std::move(waitFor));
  }
  static void scheduleCall(Behaviour& b, const std::string& name, float seconds) {
    b.engine().scheduleCall(b, name, seconds);
  }
  static bool hasPendingCall(const Behaviour& b, const std::string& name) { return b.engine().hasPendingCall(b, name); }
  // A zone contact, from the physics service, for every behaviour of `receiver` that hears zones.
  static void deliverZone(Object& receiver, Object& other, bool entered) {
    receiver.engine().deliverZone(receiver, other, entered);
  }

  // Destruction asked for: the thing goes at the end of the frame.
  static void markDoomed(Thing& t) { t.doomed_ = true; }
  // Makes handle copies on this thread follow `map` (null: none), returning what they followed.
  static const RemapTable* followRemap(const RemapTable* map) { return std::exchange(HandleBase::remapping_, map); }

  // The physics world's watch on an object's placement.
  static TransformWatcher*& watcher(Object& o) { return o.watcher_; }
  static TransformWatcher* watcher(const Object& o) { return o.watcher_; }
  static bool& watchQueued(Object& o) { return o.watchQueued_; }
  static void*& worldRecord(Collider& c) { return c.worldSlot_.record; }
  static void*& worldRecord(Body& b) { return b.worldSlot_.record; }
  static Vec3 takeForce(Body& b) { return b.takeForce(); }
  static Vec3 takeAcceleration(Body& b) { return b.takeAcceleration(); }
  static std::optional<Vec3> takeMove(Body& b) { return b.takeMove(); }
};

}  // namespace eng
