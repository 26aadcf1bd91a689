#include "engine/behaviour.h"

#include "engine/engine.h"
#include "engine/log.h"

namespace eng {

Behaviour::Behaviour(const Behaviour& o) : Component(o), ops_(o.ops_), events_(o.events_) {}

void Behaviour::enabledChanged() { engine().componentEnabledChanged(*this); }

SequenceRef Behaviour::startSequence(Sequence s) { return engine().startSequence(*this, std::move(s)); }

void Behaviour::stopSequences() { engine().stopSequences(*this); }

bool Behaviour::hasOp(const std::string& name) const {
  for (const Op& o : ops_)
    if (o.name == name) return true;
  return false;
}

bool Behaviour::invoke(const std::string& name, const OpArg& arg) {
  static const char* kinds[] = {"nothing", "a number", "a text"};
  for (const Op& o : ops_)
    if (o.name == name) {
      if (o.argKind != arg.index()) {
        log::platformError(typeName() + "." + name + " takes " + kinds[o.argKind] + ", not " + kinds[arg.index()]);
        return false;
      }
      engine().guarded(*this, name.c_str(), [&] { o.fn(*this, arg); });
      return true;
    }
  log::platformError(typeName() + " has no operation named \"" + name + "\"");
  return false;
}

bool Behaviour::call(const std::string& name) { return invoke(name, OpArg{}); }
bool Behaviour::call(const std::string& name, int arg) { return invoke(name, OpArg{arg}); }
bool Behaviour::call(const std::string& name, const std::string& arg) { return invoke(name, OpArg{arg}); }

void Behaviour::callLater(const std::string& name, float seconds) {
  if (!hasOp(name)) {
    log::platformError(typeName() + " has no operation named \"" + name + "\" to call later");
    return;
  }
  engine().scheduleCall(*this, name, seconds);
}

bool Behaviour::hasPendingCall(const std::string& name) const { return engine().hasPendingCall(*this, name); }

}  // namespace eng
