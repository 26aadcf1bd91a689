#pragma once
// Timed sequences: C++20 coroutines that a behaviour starts and the engine resumes on later
// frames. A sequence runs at once up to its first wait, belongs to its behaviour and ends,
// without its remaining steps, when the behaviour's object is deactivated or destroyed.
//
//   eng::Sequence Blink() {
//     co_await eng::seconds(2.0f);      // scaled game time: stands still at time scale 0
//     co_await eng::nextFrame();
//     co_await eng::endOfFrame();
//     eng::SequenceRef inner = startSequence(Fetch());
//     co_await inner;                   // until Fetch ends; inner.result() is its last yield
//     co_yield true;                    // keeps a result for whoever waits on this sequence
//   }
#include "engine/toolchain.h"
#include <exception>
#include <memory>
#include <string>
#include <variant>

namespace eng {

using SeqValue = std::variant<std::monostate, bool, int, float, std::string>;

struct SeqShared {
  bool done = false;
  bool cancelled = false;
  SeqValue result;
};

struct SeqState;  // the engine's bookkeeping of a running sequence

class Sequence {
 public:
  struct promise_type {
    SeqState* state = nullptr;
    std::shared_ptr<SeqShared> shared = std::make_shared<SeqShared>();
    std::exception_ptr error;
    Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    template <class V>
    std::suspend_never yield_value(V&& v) {
      shared->result = SeqValue(std::forward<V>(v));
      return {};
    }
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence(Sequence&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Sequence& operator=(Sequence&& o) noexcept;
  Sequence(const Sequence&) = delete;
  ~Sequence() {
    if (h_) h_.destroy();
  }
  Handle release() {
    Handle h = h_;
    h_ = {};
    return h;
  }

 private:
  explicit Sequence(Handle h) : h_(h) {}
  Handle h_;
};

// What a started sequence is known by: whether it has ended and the last value it yielded.
class SequenceRef {
 public:
  SequenceRef() = default;
  explicit SequenceRef(std::shared_ptr<SeqShared> s) : shared_(std::move(s)) {}
  bool done() const { return !shared_ || shared_->done || shared_->cancelled; }
  bool cancelled() const { return shared_ && shared_->cancelled; }
  const SeqValue& result() const;
  template <class T>
  T resultOr(T fallback) const {
    if (!shared_) return fallback;
    if (auto* v = std::get_if<T>(&shared_->result)) return *v;
    return fallback;
  }
  const std::shared_ptr<SeqShared>& shared() const { return shared_; }

  // co_await on a reference waits until that sequence has ended.
  bool await_ready() const noexcept { return done(); }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}

 private:
  std::shared_ptr<SeqShared> shared_;
};

enum class WaitKind { None, Seconds, NextFrame, EndOfFrame, Sequence };

struct WaitAwaiter {
  WaitKind kind;
  float seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};

// Waits `s` seconds of scaled game time; 0 or less resumes on the next frame.
inline WaitAwaiter seconds(float s) { return {WaitKind::Seconds, s}; }
inline WaitAwaiter nextFrame() { return {WaitKind::NextFrame, 0}; }
inline WaitAwaiter endOfFrame() { return {WaitKind::EndOfFrame, 0}; }

}  // namespace eng
