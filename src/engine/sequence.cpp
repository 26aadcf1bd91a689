/*
 * Hands over ownership of coroutine frames and passes each suspending wait to EngineHooks::park,
 * giving the shared record only when it waits on another sequence.
 */
#include "engine/sequence.h"

#include "engine/engine_hooks.h"

namespace eng {

Sequence& Sequence::operator=(Sequence&& o) noexcept {
  if (this != &o) {
    if (h_) h_.destroy();
    h_ = o.h_;
    o.h_ = {};
  }
  return *this;
}

const SeqValue& SequenceRef::result() const {
  // Static, so the returned reference stays valid without a shared record.
  static const SeqValue none;
  return shared_ ? shared_->result : none;
}

void SequenceRef::await_suspend(Sequence::Handle h) const {
  EngineHooks::park(h.promise().state, WaitKind::Sequence, 0, shared_);
}

void WaitAwaiter::await_suspend(Sequence::Handle h) const {
  EngineHooks::park(h.promise().state, kind, seconds, nullptr);
}

}  // namespace eng
