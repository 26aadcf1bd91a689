// Time, the order of a frame, sequences, named operations and delayed calls.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/time.h"
#include "probes.h"

namespace core_test {
namespace {

using eng::Object;

// Sequences for the tests to start, each leaving its progress in the trace as "name:text". The
// code of a sequence up to its first wait runs inside startSequence; the rest is driven by the
// frames.
class Runner : public Probe {
 public:
  using Probe::Probe;
  // Never set, so reading through it throws; Fails relies on that.
  eng::Handle<Object> gone;
  // 0 means not resumed yet, which cannot be mistaken for a frame because the first one counts as
  // 1.
  uint64_t resumedAt = 0;

  eng::Sequence Wait(float s) {
    note("waiting");
    co_await eng::seconds(s);
    resumedAt = eng::currentFrame();
    note("resumed");
  }
  // Yielding a value stores it as the result without costing a frame: "answered" is noted in the
  // same frame in which the wait ends.
  eng::Sequence Answer(float s, int v) {
    co_await eng::seconds(s);
    co_yield v;
    note("answered");
  }
  // The reference outlives the sequence it names, so the result can still be read after the wait.
  // The -1 would show up in the trace if no number had been yielded.
  eng::Sequence Ask() {
    eng::SequenceRef r = startSequence(Answer(1.0f, 42));
    co_await r;
    note("got " + std::to_string(r.resultOr(-1)) + " in frame " + std::to_string(eng::currentFrame()));
  }
  // The wait ends both when the other sequence finishes and when it is ended early, so the waiter
  // has to ask cancelled() to know which it was.
  eng::Sequence AwaitOther(eng::SequenceRef other) {
    co_await other;
    note(other.cancelled() ? "other ended early" : "other done");
  }
  // Switching its own object off does not cut the running step short: "b" is still noted, and the
  // sequence ends at the following wait, so "c" never is. waitFirst moves this from the step
  // inside startSequence to one run by a frame.
  eng::Sequence Quits(bool waitFirst) {
    if (waitFirst) co_await eng::nextFrame();
    note("a");
    object().setActive(false);
    note("b");
    co_await eng::nextFrame();
    note("c");
  }
  // With atOnce the exception is thrown while startSequence is still running, otherwise in a step
  // resumed by the next frame; both paths need their own catch.
  eng::Sequence Fails(bool atOnce) {
    if (!atOnce) co_await eng::nextFrame();
    (void)gone->name;
    note("unreachable");
  }
};

// Offers operations under names, covering the three argument kinds the tests use: nothing, a
// number and a text. A call by name must match both the exact spelling and the kind.
class Caller : public Probe {
 public:
  Caller() : Probe("c") {
    op("Ping", &Caller::Ping);
    op("Pong", &Caller::Pong);
    op("Pick", &Caller::Pick);
    op("Say", &Caller::Say);
  }
  void Ping() { note("Ping"); }
  void Pong() { note("Pong"); }
  void Pick(int i) { note("Pick " + std::to_string(i)); }
  void Say(const std::string& s) { note("Say " + s); }
};

// ---------------------------------------------------------------- time

class Clocked : public eng::Behaviour {
 public:
  // Starting at -1 keeps a callback that never ran apart from one that saw a delta of 0, which is
  // a real value at time scale 0.
  float dt = -1, physicsDt = -1;
  int physics = 0;
  void everyFrame() override { dt = eng::deltaTime(); }
  void physicsStep() override {
    ++physics;
    physicsDt = eng::deltaTime();
  }
};

using Time = CoreTest;

// Scaled and unscaled time part as soon as the scale changes. After one frame at 1 and one at 0.5,
// game time is 1/60 + 1/120; ten more at 0 leave it there, while unscaled time and the frame count
// go on to 12 frames.
TEST_F(Time, FixedFrameTimeScaledByTheTimeScale) {
  auto& c = engine().create("C").add<Clocked>();
  EXPECT_FLOAT_EQ(engine().clock.frameTime, 1.0f / 60);
  EXPECT_FLOAT_EQ(eng::timeScale(), 1);
  frames(1);
  EXPECT_FLOAT_EQ(c.dt, 1.0f / 60);
  EXPECT_NEAR(eng::gameTime(), 1.0 / 60, 1e-6);

  eng::setTimeScale(0.5f);
  frames(1);
  EXPECT_FLOAT_EQ(c.dt, 1.0f / 120);
  EXPECT_FLOAT_EQ(eng::unscaledDeltaTime(), 1.0f / 60);
  EXPECT_NEAR(eng::gameTime(), 1.0 / 60 + 1.0 / 120, 1e-6);
  EXPECT_NEAR(eng::unscaledTime(), 2.0 / 60, 1e-6);

  eng::setTimeScale(0);
  frames(10);
  EXPECT_FLOAT_EQ(c.dt, 0);
  EXPECT_NEAR(eng::gameTime(), 1.0 / 60 + 1.0 / 120, 1e-6);
  EXPECT_NEAR(eng::unscaledTime(), 12.0 / 60, 1e-6);
  EXPECT_EQ(eng::currentFrame(), 12u);

  // A negative scale is limited to 0, but one that is not a number is refused and leaves the old
  // scale. Setting 1 in between makes the difference visible.
  eng::setTimeScale(-2);
  EXPECT_FLOAT_EQ(eng::timeScale(), 0);
  eng::setTimeScale(1);
  eng::setTimeScale(std::nanf(""));
  EXPECT_FLOAT_EQ(eng::timeScale(), 1);
  EXPECT_EQ(lastPlatformError(), "time scale nan ignored: it must be a finite number");
}

struct PhysicsCase {
  float scale;
  int stepsPerSecond;
};
// GoogleTest finds this by argument type and prints it for a failing case instead of the raw bytes
// of the struct.
void PrintTo(const PhysicsCase& c, std::ostream* os) { *os << "time scale " << c.scale; }

class PhysicsSteps : public Time, public testing::WithParamInterface<PhysicsCase> {};

// The second second must bring exactly as many steps as the first, so time left over between steps
// is carried on and neither lost nor counted twice.
TEST_P(PhysicsSteps, FollowScaledTime) {
  auto& c = engine().create("C").add<Clocked>();
  eng::setTimeScale(GetParam().scale);
  seconds(1);
  EXPECT_EQ(c.physics, GetParam().stepsPerSecond);
  // At scale 0 no step ever runs and physicsDt is still its initial -1, so there is nothing to
  // compare.
  if (c.physics) {
    EXPECT_FLOAT_EQ(c.physicsDt, 0.02f) << "deltaTime inside a physics step is the fixed step";
  }
  seconds(1);
  EXPECT_EQ(c.physics, 2 * GetParam().stepsPerSecond);
}

// Steps are 0.02 s of game time: 1 / 0.02 = 50 at normal speed and 0.5 / 0.02 = 25 at half. At
// scale 2 a frame covers 1/30 s, more than one step, so some frames must run two to reach 100.
INSTANTIATE_TEST_SUITE_P(Scales, PhysicsSteps,
                         testing::Values(PhysicsCase{1, 50}, PhysicsCase{0.5f, 25}, PhysicsCase{0, 0},
                                         PhysicsCase{2, 100}));

// ---------------------------------------------------------------- one frame

class Everything : public Probe {
 public:
  Everything() : Probe("e") { op("Ping", &Everything::Ping); }
  void everyFrame() override { note("frame"); }
  void afterFrame() override { note("late"); }
  void physicsStep() override { note("physics"); }
  void ikPass() override { note("ik"); }
  void Ping() { note("call"); }
  eng::Sequence Waits() {
    co_await eng::nextFrame();
    note("next frame");
    co_await eng::endOfFrame();
    note("end of frame");
  }
};

// Fixes the order of the phases by putting one event of each kind into a single frame. The second
// frame is used because 2/60 s is the first total above the physics step of 0.02 s.
TEST_F(Time, OrderOfOneFrame) {
  engine().addScene("Next", [](eng::Engine& e) {
    trace().push_back("scene built");
    e.create("N").add<Probe>("n");
  });
  Object& o = engine().create("E");
  // Without this the scene load at the end would destroy E as well, and its disable and destroy
  // events would join the trace.
  engine().keepAcrossLoads(o);
  auto& e = o.add<Everything>();
  Object& doomed = engine().create("X");
  doomed.add<Probe>("x");
  frames(1);  // no physics step yet: a sixtieth of a second is less than the step
  // Being created and enabled happens at once in add, object by object; the start is put off to
  // the first frame, where both behaviours start before either gets its frame event.
  EXPECT_EQ(take(), (Trace{"e:created", "e:enabled", "x:created", "x:enabled", "e:started", "x:started", "e:frame",
                           "e:ik", "e:late"}));

  e.callLater("Ping", 0);
  e.startSequence(e.Waits());
  engine().destroy(doomed);
  engine().loadScene("Next");
  frames(1);
  // The destroyed object goes only after the end-of-frame sequences, and the new scene is built
  // after that. N is created and enabled but not started, since its first frame is still to come.
  EXPECT_EQ(take(), (Trace{"e:physics", "e:frame", "e:call", "e:next frame", "e:ik", "e:late", "e:end of frame",
                           "x:disabled", "x:destroyed", "scene built", "n:created", "n:enabled"}));
}

// ---------------------------------------------------------------- sequences

using Sequences = CoreTest;

struct WaitCase {
  float seconds;
  float scale;
  uint64_t frame;  // the frame in which the sequence resumes
};
void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.seconds << " s at scale " << c.scale; }

class SecondsWait : public Sequences, public testing::WithParamInterface<WaitCase> {};

// Stops one frame short of the expected one and then steps into it, so a wait that is a single
// frame early or late through rounding fails.
TEST_P(SecondsWait, ResumesInAnExactFrame) {
  const WaitCase& c = GetParam();
  auto& r = engine().create("R").add<Runner>("r");
  eng::setTimeScale(c.scale);
  r.startSequence(r.Wait(c.seconds));
  EXPECT_EQ(take(), (Trace{"r:created", "r:enabled", "r:waiting"})) << "runs at once up to its first wait";
  frames(static_cast<int>(c.frame) - 1);
  EXPECT_EQ(r.resumedAt, 0u);
  frames(1);
  EXPECT_EQ(r.resumedAt, c.frame);
}

// The frame is seconds * 60 / scale rounded up: 3 s at scale 2 gives 90, and 0.02 s is just longer
// than one frame of 0.0167 s, so it takes 2. Waits of zero or less still suspend and resume in the
// next frame.
INSTANTIATE_TEST_SUITE_P(Waits, SecondsWait,
                         testing::Values(WaitCase{2, 1, 120}, WaitCase{0.5f, 1, 30}, WaitCase{1, 0.5f, 120},
                                         WaitCase{1.0f / 60, 1, 1}, WaitCase{0.02f, 1, 2}, WaitCase{0, 1, 1},
                                         WaitCase{-1, 1, 1}, WaitCase{3, 2, 90}));

// The wait begins in frame 5 and 2 s are 120 frames, so it ends in frame 125; the frame that
// started it does not count towards it.
TEST_F(Sequences, AWaitStartedDuringAFrameCountsFromThatFrame) {
  auto& r = engine().create("R").add<Runner>("r");
  auto& s = engine().create("S").add<Stepper>("s");
  s.onFrame = [&](Stepper& me) {
    if (me.frames == 5) r.startSequence(r.Wait(2));
  };
  frames(124);
  EXPECT_EQ(r.resumedAt, 0u);
  frames(1);
  EXPECT_EQ(r.resumedAt, 125u);
}

// One second passes before the pause and one after it: 60 + 500 + 60 = 620. The 500 frames add
// nothing, and the time already waited is kept.
TEST_F(Sequences, TimeScaleZeroHoldsWaits) {
  auto& r = engine().create("R").add<Runner>("r");
  r.startSequence(r.Wait(2));
  frames(60);
  eng::setTimeScale(0);
  frames(500);
  EXPECT_EQ(r.resumedAt, 0u);
  eng::setTimeScale(1);
  frames(59);
  EXPECT_EQ(r.resumedAt, 0u);
  frames(1);
  EXPECT_EQ(r.resumedAt, 620u);
}

// nextFrame resumes between the frame and after-frame events, endOfFrame behind both.
TEST_F(Sequences, NextFrameAndEndOfFrame) {
  class Steps : public Stepper {
   public:
    using Stepper::Stepper;
    void afterFrame() override { note("late"); }
    eng::Sequence Run() {
      note("a");
      co_await eng::nextFrame();
      note("b");
      co_await eng::endOfFrame();
      note("c");
      // Asked for at the end of a frame, this waits for the end of the following one; resuming in
      // the same frame would put "d" right behind "c".
      co_await eng::endOfFrame();
      note("d");
      co_await eng::nextFrame();
      note("e");
    }
  };
  auto& s = engine().create("S").add<Steps>("s");
  frames(1);
  // Throws away the created, enabled and started lines, so that the comparisons below hold only
  // what the sequence and the frame events write.
  take();
  s.startSequence(s.Run());
  EXPECT_EQ(take(), (Trace{"s:a"}));
  frames(1);
  EXPECT_EQ(take(), (Trace{"s:frame", "s:b", "s:late", "s:c"}));
  frames(1);
  EXPECT_EQ(take(), (Trace{"s:frame", "s:late", "s:d"}));
  frames(1);
  EXPECT_EQ(take(), (Trace{"s:frame", "s:e", "s:late"}));
}

// Ask starts after frame 1, so the inner wait of 60 frames ends in frame 61. The waiter goes on in
// that very frame, right after "answered", without losing one to the hand-over.
TEST_F(Sequences, WaitingForAnotherSequenceReadsItsResult) {
  auto& r = engine().create("R").add<Runner>("r");
  frames(1);
  take();
  eng::SequenceRef ask = r.startSequence(r.Ask());
  frames(59);
  EXPECT_TRUE(take().empty());
  EXPECT_FALSE(ask.done());
  frames(1);
  EXPECT_EQ(take(), (Trace{"r:answered", "r:got 42 in frame 61"}));
  EXPECT_TRUE(ask.done());
  EXPECT_FALSE(ask.cancelled());

  eng::SequenceRef quick = r.startSequence(r.Answer(0, 7));
  frames(1);
  EXPECT_TRUE(quick.done());
  EXPECT_EQ(quick.resultOr(0), 7);
  EXPECT_EQ(quick.resultOr(std::string("none")), "none") << "a result of another kind reads as the fallback";
  take();
  r.startSequence(r.AwaitOther(quick));
  EXPECT_EQ(take(), (Trace{"r:other done"})) << "waiting for a finished sequence does not wait";
}

// Destroying B ends its sequence long before the 5 s are over. Two frames are allowed: one to
// carry out the destruction and one for the waiter to notice.
TEST_F(Sequences, AWaiterGoesOnWhenTheOtherSequenceEndsEarly) {
  auto& a = engine().create("A").add<Runner>("a");
  Object& bo = engine().create("B");
  auto& b = bo.add<Runner>("b");
  take();
  eng::SequenceRef other = b.startSequence(b.Wait(5));
  a.startSequence(a.AwaitOther(other));
  frames(10);
  engine().destroy(bo);
  frames(2);
  EXPECT_TRUE(other.cancelled());
  EXPECT_EQ(take(), (Trace{"b:waiting", "a:started", "b:started", "b:disabled", "b:destroyed", "a:other ended early"}));
}

struct Ending {
  const char* how;
  std::function<void(eng::Engine&, Object& parent, Object& o, Runner& r)> end;
  // Also guards the references in the test: after a destruction parent, o and r may no longer be
  // used.
  bool comesBack;  // the object can be switched on again
};
void PrintTo(const Ending& e, std::ostream* os) { *os << e.how; }

class SequenceEnd : public Sequences, public testing::WithParamInterface<Ending> {};

// The wait has 50 of its 60 frames left when it is ended. The 120 frames that follow would be
// ample for it to resume, even if switching the object back on had merely continued it.
TEST_P(SequenceEnd, EndsWithoutItsRemainingSteps) {
  Object& parent = engine().create("Parent");
  Object& o = engine().create("O", &parent);
  auto& r = o.add<Runner>("r");
  eng::SequenceRef ref = r.startSequence(r.Wait(1));
  frames(10);
  GetParam().end(engine(), parent, o, r);
  frames(1);
  EXPECT_TRUE(ref.done());
  EXPECT_TRUE(ref.cancelled());
  if (GetParam().comesBack) {
    parent.setActive(true);
    o.setActive(true);
    r.setEnabled(true);
  }
  frames(120);
  const Trace t = take();
  EXPECT_EQ(std::count(t.begin(), t.end(), "r:resumed"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Owners, SequenceEnd,
    testing::Values(
        Ending{"deactivated", [](eng::Engine&, Object&, Object& o, Runner&) { o.setActive(false); }, true},
        Ending{"parent deactivated", [](eng::Engine&, Object& p, Object&, Runner&) { p.setActive(false); }, true},
        Ending{"destroyed", [](eng::Engine& e, Object&, Object& o, Runner&) { e.destroy(o); }, false},
        Ending{"parent destroyed", [](eng::Engine& e, Object& p, Object&, Runner&) { e.destroy(p); }, false},
        Ending{"behaviour destroyed", [](eng::Engine& e, Object&, Object&, Runner& r) { e.destroy(r); }, false}),
    [](const testing::TestParamInfo<Ending>& i) {
      // GoogleTest allows no spaces in the names of parameterized tests, so "parent destroyed"
      // becomes "parentdestroyed".
      std::string n = i.param.how;
      std::erase(n, ' ');
      return n;
    });

// Sequences hang on the object being active, not on the behaviour being enabled: the wait still
// ends exactly in frame 60.
TEST_F(Sequences, DisablingTheBehaviourAloneKeepsItsSequences) {
  auto& r = engine().create("R").add<Runner>("r");
  r.startSequence(r.Wait(1));
  r.setEnabled(false);
  frames(60);
  EXPECT_EQ(r.resumedAt, 60u);
}

TEST_F(Sequences, DeactivatingItsOwnObjectMidStepEndsItAtTheNextWait) {
  for (bool waitFirst : {false, true}) {
    SCOPED_TRACE(waitFirst ? "in a later step" : "in the first step");
    Object& o = engine().create("O");
    auto& r = o.add<Runner>("r");
    frames(1);
    take();
    eng::SequenceRef ref = r.startSequence(r.Quits(waitFirst));
    frames(1);
    EXPECT_EQ(take(), (Trace{"r:a", "r:disabled", "r:b"}));
    EXPECT_TRUE(ref.cancelled());
    // Switching the object back on brings only the enabled event: the ended sequence does not pick
    // up at "c", and a behaviour that has started does not start again.
    o.setActive(true);
    frames(3);
    EXPECT_EQ(take(), (Trace{"r:enabled"}));
    // Clears the object away before the next round; the lines this writes are dropped by the
    // take() there.
    engine().destroy(o);
    frames(1);
  }
}

// One failure happens inside startSequence and is already logged when it returns, the other comes
// in the next frame, hence one error and then two. The third sequence and the stepper must come
// through untouched.
TEST_F(Sequences, AnExceptionInsideASequenceIsLoggedAndOthersGoOn) {
  auto& r = engine().create("R").add<Runner>("r");
  auto& s = engine().create("S").add<Stepper>("s");
  eng::SequenceRef later = r.startSequence(r.Fails(false));
  eng::SequenceRef atOnce = r.startSequence(r.Fails(true));
  eng::SequenceRef fine = r.startSequence(r.Wait(0.1f));
  EXPECT_TRUE(atOnce.done());
  EXPECT_EQ(platformErrors(), 1u);
  frames(10);
  EXPECT_EQ(platformErrors(), 2u);
  EXPECT_EQ(lastPlatformError(),
            "core_test::(anonymous namespace)::Runner.sequence failed: reference to a destroyed or unset object");
  EXPECT_TRUE(later.done());
  EXPECT_TRUE(fine.done());
  EXPECT_EQ(s.frames, 10);
  const Trace t = take();
  EXPECT_EQ(std::count(t.begin(), t.end(), "r:unreachable"), 0);
  EXPECT_EQ(std::count(t.begin(), t.end(), "r:resumed"), 1);
}

// The refused sequence is not kept for later: its code never runs, not even to "waiting", and
// switching the object on brings only the behaviour's own events. It starts just now because it
// was inactive before any frame.
TEST_F(Sequences, ASequenceCannotStartOnAnInactiveObject) {
  Object& o = engine().create("O");
  auto& r = o.add<Runner>("r");
  o.setActive(false);
  take();
  eng::SequenceRef ref = r.startSequence(r.Wait(1));
  EXPECT_TRUE(ref.done());
  EXPECT_TRUE(ref.cancelled());
  EXPECT_EQ(lastPlatformError(),
            "core_test::(anonymous namespace)::Runner: a sequence cannot start while its object is inactive");
  o.setActive(true);
  frames(70);
  EXPECT_EQ(take(), (Trace{"r:enabled", "r:started"}));
}

TEST_F(Sequences, NoSequenceStartsOnTheWayOut) {
  // Sequences started from the disable and destroy events of something being destroyed.
  struct Clinger : Runner {
    using Runner::Runner;
    // The base event is called first to keep its trace line; the attempt to start comes while the
    // behaviour is already on its way out.
    void whenDisabled() override {
      Runner::whenDisabled();
      startSequence(Wait(1));
    }
    void whenDestroyed() override {
      Runner::whenDestroyed();
      startSequence(Wait(1));
    }
  };
  Object& o = engine().create("O");
  o.add<Clinger>("a");
  engine().create("Child", &o).add<Clinger>("b");
  Object& other = engine().create("Other");
  auto& c = other.add<Clinger>("c");
  frames(1);
  engine().destroy(o);
  engine().destroy(c);
  frames(120);
  const Trace t = take();
  EXPECT_EQ(std::count(t.begin(), t.end(), "a:waiting") + std::count(t.begin(), t.end(), "b:waiting") +
                std::count(t.begin(), t.end(), "c:waiting"),
            0);
  // Three behaviours try twice each, once when disabled and once when destroyed: the one on O, the
  // one on its child, and c, which is destroyed without its object.
  EXPECT_EQ(platformErrors(), 6u);
  EXPECT_THAT(lastPlatformError(), testing::EndsWith("Clinger: a sequence cannot start while it is being destroyed"));
}

// All three waits are due in frame 60. The load is asked for after frame 30, so the sequence and
// the call of O must be gone by then, while the kept object's sequence runs to its end across the
// load.
TEST_F(Sequences, LoadingASceneEndsTheOldScenesSequencesAndCallsButNotTheKeptOnes) {
  engine().addScene("Level1", [](eng::Engine& e) {
    Object& o = e.create("O");
    auto& r = o.add<Runner>("r");
    auto& c = o.add<Caller>();
    r.startSequence(r.Wait(1));
    c.callLater("Ping", 1);
    Object& kept = e.create("Kept");
    e.keepAcrossLoads(kept);
    auto& k = kept.add<Runner>("k");
    k.startSequence(k.Wait(1));
  });
  engine().addScene("Empty", [](eng::Engine&) {});
  engine().loadSceneNow("Level1");
  frames(30);
  engine().loadScene("Empty");
  frames(60);
  const Trace t = take();
  EXPECT_EQ(std::count(t.begin(), t.end(), "r:resumed") + std::count(t.begin(), t.end(), "c:Ping"), 0);
  EXPECT_EQ(std::count(t.begin(), t.end(), "k:resumed"), 1);
}

// ---------------------------------------------------------------- named operations

using NamedCalls = CoreTest;

// Exactly one of ran and error is filled in, and an empty ran is what marks a case as expected to
// fail.
struct CallCase {
  std::function<bool(Caller&)> call;
  std::string ran;    // trace line when it runs
  std::string error;  // ending of the error line when it does not
};
void PrintTo(const CallCase& c, std::ostream* os) { *os << (c.ran.empty() ? "fails:" + c.error : "runs " + c.ran); }

class CallByName : public NamedCalls, public testing::WithParamInterface<CallCase> {};

// The returned bool, the trace and the error line have to agree: a refused call runs nothing, and
// a successful one logs nothing.
TEST_P(CallByName, RunsOrSaysWhyNot) {
  auto& c = engine().create("O").add<Caller>();
  take();
  const CallCase& k = GetParam();
  EXPECT_EQ(k.call(c), !k.ran.empty());
  EXPECT_EQ(take(), k.ran.empty() ? Trace{} : Trace{k.ran});
  if (k.error.empty())
    EXPECT_EQ(platformErrors(), 0u);
  else
    EXPECT_EQ(lastPlatformError(), "core_test::(anonymous namespace)::Caller" + k.error);
  // A refusal goes to the platform's log only and must not turn up among the game's own texts.
  EXPECT_TRUE(eng::log::gameTexts().empty());
}

// Arguments are not converted: the text "4" is refused where a number is wanted, and an argument
// too many is as wrong as one too few.
INSTANTIATE_TEST_SUITE_P(
    Calls, CallByName,
    testing::Values(CallCase{[](Caller& c) { return c.call("Ping"); }, "c:Ping", ""},
                    CallCase{[](Caller& c) { return c.call("Pick", 3); }, "c:Pick 3", ""},
                    CallCase{[](Caller& c) { return c.call("Say", std::string("hi")); }, "c:Say hi", ""},
                    CallCase{[](Caller& c) { return c.call("Nope"); }, "", " has no operation named \"Nope\""},
                    CallCase{[](Caller& c) { return c.call("ping"); }, "", " has no operation named \"ping\""},
                    CallCase{[](Caller& c) { return c.call("Ping", 3); }, "", ".Ping takes nothing, not a number"},
                    CallCase{[](Caller& c) { return c.call("Pick"); }, "", ".Pick takes a number, not nothing"},
                    CallCase{[](Caller& c) { return c.call("Say", 4); }, "", ".Say takes a text, not a number"},
                    CallCase{[](Caller& c) { return c.call("Pick", std::string("4")); }, "",
                             ".Pick takes a number, not a text"}));

TEST_F(NamedCalls, DelayedCallsCountScaledTime) {
  auto& c = engine().create("O").add<Caller>();
  frames(1);
  take();
  c.callLater("Ping", 1);
  EXPECT_TRUE(c.hasPendingCall("Ping"));
  EXPECT_FALSE(c.hasPendingCall("Pong"));
  frames(59);
  EXPECT_TRUE(take().empty());
  frames(1);
  EXPECT_EQ(take(), (Trace{"c:Ping"}));
  EXPECT_FALSE(c.hasPendingCall("Ping"));

  // Due in order of time, and in the order asked when due together.
  eng::setTimeScale(0.5f);
  // At half speed 0.25 s take 30 frames and 0.5 s take 60. The same operation may be pending
  // twice; the second Ping neither replaces the first nor is dropped.
  c.callLater("Pong", 0.5f);
  c.callLater("Ping", 0.25f);
  c.callLater("Ping", 0.5f);
  frames(29);
  EXPECT_TRUE(take().empty());
  frames(1);
  EXPECT_EQ(take(), (Trace{"c:Ping"}));
  frames(30);
  EXPECT_EQ(take(), (Trace{"c:Pong", "c:Ping"}));

  // Paused time does not count: after 100 frames at scale 0 the 0.1 s still need their full 6
  // frames.
  eng::setTimeScale(0);
  c.callLater("Ping", 0.1f);
  frames(100);
  EXPECT_TRUE(take().empty());
  eng::setTimeScale(1);
  frames(6);
  EXPECT_EQ(take(), (Trace{"c:Ping"}));
}

// Asks for a call in zero seconds from one phase of the frame, once, and notes the frames.
class ZeroDelayAsker : public eng::Behaviour {
 public:
  std::string phase;
  uint64_t askedIn = 0;
  // A list rather than the last frame, so that a call running twice would be seen.
  std::vector<uint64_t> ranIn;
  ZeroDelayAsker() {
    op("Ping", &ZeroDelayAsker::Ping);
    op("AskFromACall", &ZeroDelayAsker::AskFromACall);
  }
  void whenStarted() override { ask("start"); }
  void physicsStep() override { ask("physics"); }
  void everyFrame() override { ask("frame"); }
  void ikPass() override { ask("ik"); }
  void afterFrame() override { ask("after frame"); }
  // Runs as a delayed call itself, so its request is made while the due calls are being worked
  // through; serving it in the same pass could go on forever if calls kept asking.
  void AskFromACall() { ask("delayed call"); }
  void Ping() { ranIn.push_back(eng::currentFrame()); }
  eng::Sequence AskFromASequence() {
    co_await eng::nextFrame();
    ask("sequence");
  }

 private:
  // Called from each phase in each frame, but acts only in the chosen one and only once, because
  // askedIn is no longer 0 afterwards.
  void ask(const char* here) {
    if (askedIn || phase != here) return;
    askedIn = eng::currentFrame();
    callLater("Ping", 0);
  }
};

class ZeroDelayDuringAFrame : public NamedCalls, public testing::WithParamInterface<const char*> {};

TEST_P(ZeroDelayDuringAFrame, RunsInTheNextFrameNeverInTheOneThatAsked) {
  auto& a = engine().create("A").add<ZeroDelayAsker>();
  a.phase = GetParam();
  // Delayed calls and sequences do not happen by themselves as the frame events do, so these two
  // phases have to be set going first.
  if (a.phase == "delayed call") a.callLater("AskFromACall", 0);
  if (a.phase == "sequence") a.startSequence(a.AskFromASequence());
  frames(6);  // a physics step comes within the first few frames
  // Has to stop the test: with askedIn still 0 the comparison below would be made against a frame
  // 1 that means nothing.
  ASSERT_GT(a.askedIn, 0u) << "never asked";
  EXPECT_EQ(a.ranIn, std::vector<uint64_t>{a.askedIn + 1});
}

INSTANTIATE_TEST_SUITE_P(Phases, ZeroDelayDuringAFrame,
                         testing::Values("start", "physics", "frame", "delayed call", "sequence", "ik", "after frame"),
                         [](const testing::TestParamInfo<const char*>& i) {
                           std::string n = i.param;
                           std::erase(n, ' ');
                           return n;
                         });

// The name is checked when the call is asked for, not when it is due. Nothing is queued, so the
// 120 frames that follow bring no second error.
TEST_F(NamedCalls, ADelayedCallToAnUnknownNameIsAnErrorLineAtOnce) {
  auto& c = engine().create("O").add<Caller>();
  c.callLater("Nope", 1);
  EXPECT_EQ(lastPlatformError(),
            "core_test::(anonymous namespace)::Caller has no operation named \"Nope\" to call later");
  EXPECT_FALSE(c.hasPendingCall("Nope"));
  frames(120);
  EXPECT_EQ(platformErrors(), 1u);
}

struct Goner {
  const char* how;
  std::function<void(eng::Engine&, Caller&)> destroy;
};
void PrintTo(const Goner& g, std::ostream* os) { *os << g.how; }

class DestroyedTarget : public NamedCalls, public testing::WithParamInterface<Goner> {};

// 0.5 s are 30 frames, and frame events come before delayed calls, so the target is marked for
// destruction just ahead of its call. It still exists until the end of that frame, so the call
// must be dropped because of the mark, and without an error line.
TEST_P(DestroyedTarget, DelayedCallNeverRuns) {
  auto& c = engine().create("O").add<Caller>();
  c.callLater("Ping", 0.5f);
  auto& s = engine().create("S").add<Stepper>("s");
  s.onFrame = [&](Stepper& me) {
    if (me.frames == 30) GetParam().destroy(engine(), c);  // the frame the call comes due
  };
  frames(60);
  const Trace t = take();
  EXPECT_EQ(std::count(t.begin(), t.end(), "c:Ping"), 0);
  EXPECT_EQ(platformErrors(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Targets, DestroyedTarget,
                         testing::Values(Goner{"object", [](eng::Engine& e, Caller& c) { e.destroy(c.object()); }},
                                         Goner{"behaviour", [](eng::Engine& e, Caller& c) { e.destroy(c); }}),
                         [](const testing::TestParamInfo<Goner>& i) { return std::string(i.param.how); });

}  // namespace
}  // namespace core_test
