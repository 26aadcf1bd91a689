#pragma once
// The engine's side of objects, behaviours, sequences and the physics service: what they tell
// the engine when something changes under them. Only the engine layer includes this; game code
// reaches the same things through Object, Behaviour and the sequence awaiters.
#include <memory>
#include <string>

#include "engine/engine.h"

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
};

}  // namespace eng
