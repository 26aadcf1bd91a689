/*
 * Looks up a behaviour's operations by name, and passes sequences, delayed calls and enable
 * changes on to EngineHooks. Lookups scan ops_ in order, so of two operations with one name the
 * first registered wins. The call overloads wrap their argument in an OpArg and meet in invoke.
 */
#include "engine/behaviour.h"

#include "engine/engine_hooks.h"
#include "engine/log.h"

namespace eng {

// Only the operations and event mask carry over; the lifecycle flags and list indices start at
// their defaults. Copied operations act on the copy, since each takes its behaviour as a
// parameter.
Behaviour::Behaviour(const Behaviour& o) : Component(o), ops_(o.ops_), events_(o.events_) {}

void Behaviour::enabledChanged() { EngineHooks::componentEnabledChanged(*this); }

SequenceRef Behaviour::startSequence(Sequence s) { return EngineHooks::startSequence(*this, std::move(s)); }

void Behaviour::stopSequences() { EngineHooks::stopSequences(*this); }

bool Behaviour::hasOp(const std::string& name) const {
  for (const Op& o : ops_)
    if (o.name == name) return true;
  return false;
}

std::optional<Behaviour::OpTakes> Behaviour::opTakes(const std::string& name) const {
  for (const Op& o : ops_)
    if (o.name == name) return static_cast<OpTakes>(o.argKind);
  return std::nullopt;
}

std::vector<std::string> Behaviour::opNames() const {
  std::vector<std::string> names;
  for (const Op& o : ops_) names.push_back(o.name);
  return names;
}

bool Behaviour::invoke(const std::string& name, const OpArg& arg) {
  static const char* kinds[] = {"nothing", "a number", "a text"};
  for (const Op& o : ops_)
    if (o.name == name) {
      // Checked first because std::get inside fn throws on the wrong kind: an int (index 1) sent
      // to a text operation (2) is refused.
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
  // An unknown name is reported at the request, and nothing is scheduled.
  if (!hasOp(name)) {
    log::platformError(typeName() + " has no operation named \"" + name + "\" to call later");
    return;
  }
  EngineHooks::scheduleCall(*this, name, seconds);
}

bool Behaviour::hasPendingCall(const std::string& name) const { return EngineHooks::hasPendingCall(*this, name); }

}  // namespace eng
