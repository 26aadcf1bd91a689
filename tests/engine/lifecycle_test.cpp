// Behaviour events, the frame walk, destruction and weak handles.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "probes.h"

namespace core_test {
namespace {

using eng::Object;

using Lifecycle = CoreTest;

TEST_F(Lifecycle, CreatedAndEnabledAtOnceStartedBeforeTheFirstFrameStep) {
  Object& o = engine().create("O");
  o.add<Stepper>("s");
  o.add<Probe>("p");
  // Adding to an active object delivers both events inside add() itself, before any frame has run.
  EXPECT_EQ(take(), (Trace{"s:created", "s:enabled", "p:created", "p:enabled"}));
  frames(1);
  // Starting is a pass of its own ahead of the steps: p, added after s, is still started before s
  // takes its first step.
  EXPECT_EQ(take(), (Trace{"s:started", "p:started", "s:frame"}));
  frames(2);
  EXPECT_EQ(take(), (Trace{"s:frame", "s:frame"}));
}

TEST_F(Lifecycle, DisableAndEnablePairUpAndStartRunsOnce) {
  Object& o = engine().create("O");
  auto& s = o.add<Stepper>("s");
  frames(1);
  take();

  o.setActive(false);
  // The repeated call changes nothing, so the trace below holds a single disabled event.
  o.setActive(false);
  EXPECT_EQ(take(), (Trace{"s:disabled"}));
  frames(1);
  EXPECT_TRUE(take().empty()) << "no steps while inactive";
  o.setActive(true);
  EXPECT_EQ(take(), (Trace{"s:enabled"}));
  frames(1);
  EXPECT_EQ(take(), (Trace{"s:frame"})) << "started only once";

  s.setEnabled(false);
  s.setEnabled(false);
  EXPECT_EQ(take(), (Trace{"s:disabled"}));
  o.setActive(false);
  o.setActive(true);
  EXPECT_TRUE(take().empty()) << "a disabled behaviour hears nothing of its object's activity";
  frames(1);
  EXPECT_TRUE(take().empty());
  s.setEnabled(true);
  EXPECT_EQ(take(), (Trace{"s:enabled"}));
  frames(1);
  EXPECT_EQ(take(), (Trace{"s:frame"}));
}

TEST_F(Lifecycle, InactiveObjectGetsNothingUntilActivated) {
  Object& parent = engine().create("Parent");
  parent.setActive(false);
  Object& o = engine().create("O", &parent);
  o.add<Stepper>("s");
  auto& d = o.add<Probe>("d");
  // Disabled before its object was ever active, d has had no event yet; it shows below that
  // creation depends on the object and enabling on both.
  d.setEnabled(false);
  frames(2);
  EXPECT_TRUE(take().empty());

  // Creation runs for the disabled behaviour too; only enabling waits for it to be enabled.
  parent.setActive(true);
  EXPECT_EQ(take(), (Trace{"s:created", "s:enabled", "d:created"}));
  frames(1);
  EXPECT_EQ(take(), (Trace{"s:started", "s:frame"}));
  d.setEnabled(true);
  EXPECT_EQ(take(), (Trace{"d:enabled"}));
  frames(1);
  // The late start of d still comes before the step of s, though s was added first.
  EXPECT_EQ(take(), (Trace{"d:started", "s:frame"}));
  parent.setActive(false);
  parent.setActive(true);
  // The whole hierarchy is put to sleep before any of it wakes again, each time in the order the
  // behaviours were added.
  EXPECT_EQ(take(), (Trace{"s:disabled", "d:disabled", "s:enabled", "d:enabled"})) << "created only once";
}

TEST_F(Lifecycle, ACreationStepThatSwitchesItsObjectOffHoldsBackTheRest) {
  struct Hider : Probe {
    using Probe::Probe;
    void whenCreated() override {
      Probe::whenCreated();
      // Switches the object off in the middle of its own waking, before h has been enabled and
      // before p and the child have been reached.
      object().setActive(false);
    }
  };
  Object& o = engine().create("O");
  o.setActive(false);
  o.add<Hider>("h");
  o.add<Probe>("p");
  Object& child = engine().create("Child", &o);
  child.add<Probe>("c");
  o.setActive(true);
  EXPECT_EQ(take(), (Trace{"h:created"}));
  EXPECT_FALSE(o.activeSelf());
  o.setActive(true);
  // The second waking takes up where the first stopped: h is only enabled, having been created
  // already, while p and c get both events.
  EXPECT_EQ(take(), (Trace{"h:enabled", "p:created", "p:enabled", "c:created", "c:enabled"}));
}

// Waking or putting a hierarchy to sleep walks the children it had when the walk began: a
// creation or disable event that moves a child out must not make the walk skip its sibling.
// Whatever moves where, a behaviour steps exactly while its object is active in the hierarchy.
struct TreeChange {
  // Also becomes the last part of the test's name, so it must be unique and made of letters and
  // digits.
  const char* name;
  bool inCreation;  // else in the disable event, as the parent is switched off
  // The first two leave the moved object active at the top level; the last puts the sibling under
  // an inactive parent, where it must not step.
  enum { DetachesItself, MovesSiblingToTop, MovesSiblingUnderHiddenHolder } what;
};
// GoogleTest finds this overload by the argument's namespace and prints the name in place of the
// struct's raw bytes.
void PrintTo(const TreeChange& c, std::ostream* os) { *os << c.name; }

class ActivationWalk : public CoreTest, public testing::WithParamInterface<TreeChange> {};

TEST_P(ActivationWalk, ChildrenMovedByAnEventOfTheirSiblingAreNeitherSkippedNorLeftStepping) {
  struct Mover : Stepper {
    using Stepper::Stepper;
    std::function<void()> onCreated, onDisabled;
    void whenCreated() override {
      Stepper::whenCreated();
      // The callback is emptied before it runs, so a move that raises the same event again cannot
      // repeat the change.
      if (auto f = std::exchange(onCreated, nullptr)) f();
    }
    void whenDisabled() override {
      Stepper::whenDisabled();
      if (auto f = std::exchange(onDisabled, nullptr)) f();
    }
  };
  const TreeChange c = GetParam();
  Object& holder = engine().create("Holder");
  holder.setActive(false);
  Object& p = engine().create("P");
  // P has to be asleep before the children get their behaviours; otherwise add() would create them
  // at once and no walk would be under way.
  if (c.inCreation) p.setActive(false);
  Object& a = engine().create("A", &p);
  Object& b = engine().create("B", &p);
  Object& third = engine().create("C", &p);
  auto& ma = a.add<Mover>("a");
  Stepper* steppers[] = {&ma, &b.add<Stepper>("b"), &third.add<Stepper>("c")};
  // Works on the locals by reference; A, whose event runs it, is the first child, so its siblings
  // are still ahead in the walk when they move.
  std::function<void()> change = [&] {
    switch (c.what) {
      case TreeChange::DetachesItself: a.setParent(nullptr); break;
      case TreeChange::MovesSiblingToTop: b.setParent(nullptr); break;
      case TreeChange::MovesSiblingUnderHiddenHolder: b.setParent(&holder); break;
    }
  };
  (c.inCreation ? ma.onCreated : ma.onDisabled) = change;
  // In the disable cases this starts and steps all three, leaving each count at 1; in the creation
  // cases P is inactive and the counts stay 0.
  frames(1);
  int before[3];
  for (int i = 0; i < 3; ++i) before[i] = steppers[i]->frames;

  // The flag doubles as the new state: true wakes P and raises the creation events, false puts it
  // to sleep and raises the disable events.
  p.setActive(c.inCreation);
  frames(1);
  for (int i = 0; i < 3; ++i) {
    // The expectation follows from where each object ended up. With DisableMovesSiblingToTop, b is
    // active and gains one step while a and c gain none; with CreationHidesSibling, a and c gain
    // one and b none.
    const bool active = steppers[i]->object().activeInHierarchy();
    EXPECT_EQ(steppers[i]->frames - before[i], active ? 1 : 0)
        << steppers[i]->id << (active ? " is active but did not step" : " is inactive but stepped");
  }
  EXPECT_EQ(platformErrors(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Lifecycle, ActivationWalk,
    testing::Values(TreeChange{"CreationDetachesItself", true, TreeChange::DetachesItself},
                    TreeChange{"CreationMovesSiblingToTop", true, TreeChange::MovesSiblingToTop},
                    TreeChange{"CreationHidesSibling", true, TreeChange::MovesSiblingUnderHiddenHolder},
                    TreeChange{"DisableDetachesItself", false, TreeChange::DetachesItself},
                    TreeChange{"DisableMovesSiblingToTop", false, TreeChange::MovesSiblingToTop},
                    TreeChange{"DisableHidesSibling", false, TreeChange::MovesSiblingUnderHiddenHolder}),
    [](const testing::TestParamInfo<TreeChange>& i) { return std::string(i.param.name); });

TEST_F(Lifecycle, ABehaviourStartedWhileDisabledInItsOwnEnableIsNotStarted) {
  struct Shy : Stepper {
    using Stepper::Stepper;
    void whenEnabled() override {
      Stepper::whenEnabled();
      // The count is 0 only at the first enabling, so the behaviour switches itself off once and
      // stays on when enabled later.
      if (!seen++) setEnabled(false);
    }
    int seen = 0;
  };
  Object& o = engine().create("O");
  auto& shy = o.add<Shy>("s");
  frames(1);
  // The switch-off happens inside add(), so the frame finds the behaviour disabled and neither
  // starts nor steps it.
  EXPECT_EQ(take(), (Trace{"s:created", "s:enabled", "s:disabled"}));
  shy.setEnabled(true);
  frames(1);
  // The start that was held back comes with the first frame in which the behaviour is enabled.
  EXPECT_EQ(take(), (Trace{"s:enabled", "s:started", "s:frame"}));
}

TEST_F(Lifecycle, OnlyBehavioursWithAStepTakePartInIt) {
  // An override with an empty body is enough to take part: the mask tells which steps are
  // overridden, not what they do.
  struct Late : eng::Behaviour {
    void afterFrame() override {}
  };
  struct Physical : eng::Behaviour {
    void physicsStep() override {}
  };
  struct Zone : eng::Behaviour {
    void zoneLeft(Object&) override {}
  };
  struct Rig : eng::Behaviour {
    void ikPass() override {}
  };
  // Overrides nothing itself, so its Frame bit must come from the step it inherits.
  struct InheritsTheStep : Stepper {};
  Object& o = engine().create("O");
  struct Case {
    const eng::Behaviour& b;
    uint32_t events;
  };
  using eng::Event;
  using eng::eventBit;
  // Probe handles creation, enabling and the like, yet its mask is 0: those events are not among
  // the steps the mask records.
  for (const Case& c :
       {Case{o.add<Probe>(), 0}, Case{o.add<Stepper>(), eventBit(Event::Frame)},
        Case{o.add<InheritsTheStep>(), eventBit(Event::Frame)}, Case{o.add<Late>(), eventBit(Event::AfterFrame)},
        Case{o.add<Physical>(), eventBit(Event::Physics)}, Case{o.add<Zone>(), eventBit(Event::Zone)},
        Case{o.add<Rig>(), eventBit(Event::Ik)}})
    EXPECT_EQ(c.b.eventMask(), c.events) << c.b.typeName();
  frames(3);
  EXPECT_EQ(o.get<InheritsTheStep>()->frames, 3);
}

TEST_F(Lifecycle, ChangesDuringTheFrameWalk) {
  Object& o = engine().create("O");
  auto& a = o.add<Stepper>("a");
  auto& b = o.add<Stepper>("b");
  auto& c = o.add<Stepper>("c");
  auto& d = o.add<Stepper>("d");
  frames(1);
  take();

  // a, walking first, switches b off, destroys c, adds n and switches itself off; destroyed
  // c still steps this frame, since destruction waits for the end of it.
  bool once = true;
  // The flag limits the changes to one frame; without it a would add another n and ask again for
  // c's destruction whenever it stepped.
  a.onFrame = [&](Stepper&) {
    if (!once) return;
    once = false;
    b.setEnabled(false);
    engine().destroy(c);
    o.add<Stepper>("n");
    a.setEnabled(false);
  };
  frames(1);
  // b is passed over at once and n, added during the walk, waits for the next frame, while c's
  // disable and destroy events come after the last step.
  EXPECT_EQ(take(), (Trace{"a:frame", "b:disabled", "n:created", "n:enabled", "a:disabled", "c:frame", "d:frame",
                           "c:disabled", "c:destroyed"}));
  frames(1);
  // n is started ahead of all steps but takes its own after d, in the order they were added.
  EXPECT_EQ(take(), (Trace{"n:started", "d:frame", "n:frame"}));

  // Switched back on during the walk, a and b step from the next frame on, once each.
  once = true;
  d.onFrame = [&](Stepper&) {
    if (!once) return;
    once = false;
    a.setEnabled(true);
    b.setEnabled(true);
  };
  frames(1);
  EXPECT_EQ(take(), (Trace{"d:frame", "a:enabled", "b:enabled", "n:frame"}));
  frames(1);
  // Of the five frames run, a stepped in the first, the second and the last, b in the first and
  // the last, and d in all.
  EXPECT_EQ(a.frames, 3);
  EXPECT_EQ(b.frames, 2);
  EXPECT_EQ(d.frames, 5);
}

TEST_F(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrameWithTheChildren) {
  Object& o = engine().create("O");
  o.add<Stepper>("s");
  auto& d = o.add<Probe>("d");
  d.setEnabled(false);
  Object& child = engine().create("Child", &o);
  auto& c = child.add<Probe>("c");
  Object& hidden = engine().create("Hidden", &o);
  hidden.setActive(false);
  hidden.add<Probe>("h");  // never created: its object was never active
  frames(1);
  take();
  eng::Handle<Object> ho(o), hchild(child);
  eng::Handle<Probe> hc(c);

  // The destruction is asked for from inside a step of the very object that is to go, with its
  // behaviours still on the walk.
  o.add<Stepper>("late").onFrame = [&](Stepper&) { engine().destroy(o); };
  take();
  frames(1);  // "late" starts and destroys o in its first step
  // Disable events go through the whole tree before the first destroy event, parent before child.
  // The disabled d gets only the destroy event, and h, never created, gets neither.
  EXPECT_EQ(take(), (Trace{"late:started", "s:frame", "late:frame", "s:disabled", "late:disabled", "c:disabled",
                           "s:destroyed", "d:destroyed", "late:destroyed", "c:destroyed"}));
  EXPECT_FALSE(ho);
  EXPECT_FALSE(hchild);
  EXPECT_FALSE(hc);
  EXPECT_EQ(engine().find("O"), nullptr);
  EXPECT_EQ(engine().find("Child"), nullptr);
  EXPECT_TRUE(engine().objects().empty());
}

TEST_F(Lifecycle, ADoomedObjectIsStillThereUntilTheEndOfTheFrame) {
  Object& root = engine().create("Root");
  Object& o = engine().create("O", &root);
  auto& s = o.add<Stepper>("s");
  engine().destroy(o);
  // A second request for the same object is harmless and leads to one removal.
  engine().destroy(o);
  EXPECT_EQ(engine().find("O"), &o);
  EXPECT_EQ(root.find("O"), &o);
  EXPECT_EQ(root.child(0), &o);
  EXPECT_EQ(engine().findBehaviour<Stepper>(), &s);
  EXPECT_TRUE(o.handle());
  // A doomed object can still be written to, since its storage lasts until the frame has ended.
  o.localPosition = {1, 2, 3};
  frames(1);
  EXPECT_EQ(root.childCount(), 0u);
  EXPECT_EQ(engine().find("O"), nullptr);
}

TEST_F(Lifecycle, DestroyingOneComponentKeepsTheObject) {
  Object& o = engine().create("O");
  auto& s = o.add<Stepper>("s");
  auto& p = o.add<Probe>("p");
  frames(1);
  take();
  eng::Handle<Stepper> hs(s);
  engine().destroy(s);
  EXPECT_TRUE(hs);
  frames(1);
  // The doomed behaviour takes one more step; its disable and destroy events follow at the end of
  // the frame.
  EXPECT_EQ(take(), (Trace{"s:frame", "s:disabled", "s:destroyed"}));
  EXPECT_FALSE(hs);
  EXPECT_EQ(o.get<Stepper>(), nullptr);
  EXPECT_EQ(o.get<Probe>(), &p);
  EXPECT_EQ(engine().find("O"), &o);
}

TEST_F(Lifecycle, DestroyRequestsMadeWhileDestroyingAreSafe) {
  // Destroy events that reach for their own object, its other parts and new objects.
  struct Tidy : Probe {
    using Probe::Probe;
    void whenDestroyed() override {
      Probe::whenDestroyed();
      engine().destroy(object());
      // On Child the Tidy is the only Probe, so the search can find only itself and the comparison
      // leaves that request out.
      if (Probe* other = object().get<Probe>(); other && other != this) engine().destroy(*other);
      for (Object* c : object().children()) engine().destroy(*c);
      engine().destroy(engine().create("LateChild", &object()));
      engine().create("Born");
    }
  };
  Object& o = engine().create("O");
  o.add<Probe>("p");
  o.add<Tidy>("t");
  engine().create("Child", &o).add<Tidy>("ct");
  frames(1);
  take();
  engine().destroy(o);
  frames(1);
  // However often the events ask again, each behaviour is disabled once and destroyed once.
  EXPECT_EQ(take(), (Trace{"p:disabled", "t:disabled", "ct:disabled", "p:destroyed", "t:destroyed", "ct:destroyed"}));
  EXPECT_EQ(engine().find("O"), nullptr);
  // Born was made without a parent, so it does not go down with O even though it was created
  // during O's destruction.
  EXPECT_NE(engine().find("Born"), nullptr);
}

TEST_F(Lifecycle, AServiceMadeDuringAFramePhaseIsSafe) {
  struct Second : eng::Service {
    int frames = 0;
    void frame() override { ++frames; }
  };
  struct First : eng::Service {
    // The first call makes Second while the services are being walked, so their number grows under
    // the walk; later calls return the same one.
    void frame() override { eng::Engine::current().service<Second>(); }
  };
  struct Bystander : eng::Service {
    int frames = 0;
    void frame() override { ++frames; }
  };
  // First is made before Bystander, so that the addition can happen with Bystander still to be
  // visited.
  engine().service<First>();
  auto& bystander = engine().service<Bystander>();
  frames(3);
  EXPECT_EQ(bystander.frames, 3);
  // Whether Second already runs in the frame that made it is left open; only Bystander's count
  // must be exact.
  EXPECT_GT(engine().service<Second>().frames, 0);
}

// ---------------------------------------------------------------- weak handles

using Handles = CoreTest;

TEST_F(Handles, ArrowOnAnUnsetHandleThrowsMissingReference) {
  eng::Handle<Object> never;
  EXPECT_FALSE(never);
  EXPECT_EQ(never.get(), nullptr);
  EXPECT_THROW((void)never->name, eng::MissingReference);
  EXPECT_THROW((void)*never, eng::MissingReference);

  Object& o = engine().create("O");
  eng::Handle<Object> h(o);
  // A handle to the base type made from a derived behaviour must expire with the object as well.
  eng::Handle<eng::Behaviour> hb(o.add<Probe>());
  EXPECT_EQ(h->name, "O");
  engine().destroy(o);
  frames(1);
  EXPECT_THROW((void)h->name, eng::MissingReference);
  EXPECT_THROW((void)hb->enabled(), eng::MissingReference);
  // A new object may reuse the storage; the old handle still reads as unset.
  engine().create("New");
  EXPECT_FALSE(h);
}

class Thrower : public Stepper {
 public:
  // Registers the method under the name that call("Poke") looks up, so that an operation's failure
  // can be tested like an event's.
  explicit Thrower(std::string event) : Stepper("x"), event(std::move(event)) { op("Poke", &Thrower::Poke); }
  std::string event;
  // Never set, so reaching through it in fail() throws MissingReference.
  eng::Handle<Object> gone;
  void whenCreated() override { fail("whenCreated"); }
  void whenStarted() override { fail("whenStarted"); }
  void everyFrame() override { fail("everyFrame"); }
  void afterFrame() override { fail("afterFrame"); }
  void whenDisabled() override { fail("whenDisabled"); }
  void Poke() { fail("Poke"); }

 private:
  // Once, so that a failing step shows a single line.
  void fail(const char* e) {
    if (event != e || failed) return;
    // Set before the throw, since nothing after the throwing line would run.
    failed = true;
    (void)gone->name;
  }
  bool failed = false;
};

class FailingEvent : public Handles, public testing::WithParamInterface<const char*> {};

TEST_P(FailingEvent, IsLoggedWithBehaviourAndEventAndTheFrameGoesOn) {
  const std::string event = GetParam();
  Object& o = engine().create("O");
  auto& before = o.add<Stepper>("before");
  // add() must return the behaviour even when its whenCreated throws, as the calls below go on
  // using it.
  auto& t = o.add<Thrower>(event);
  auto& after = o.add<Stepper>("after");
  frames(2);
  // Two frames have covered creation, start and afterFrame; this call and the switch-off after it
  // cover the other two cases, so every parameter meets its event once.
  t.call("Poke");
  t.setEnabled(false);
  frames(1);

  EXPECT_EQ(platformErrors(), 1u);
  EXPECT_EQ(lastPlatformError(),
            "core_test::(anonymous namespace)::Thrower." + event + " failed: reference to a destroyed or unset object");
  // Both neighbours stepped in all three frames, the one added before the failing behaviour and
  // the one added after it.
  EXPECT_EQ(before.frames, 3);
  EXPECT_EQ(after.frames, 3);
  EXPECT_TRUE(eng::log::gameTexts().empty());
}

INSTANTIATE_TEST_SUITE_P(Events, FailingEvent,
                         testing::Values("whenCreated", "whenStarted", "afterFrame", "whenDisabled", "Poke"));

TEST_F(Handles, AFailingStepFailsEveryFrameWhileTheOthersKeepStepping) {
  struct Reacher : Stepper {
    eng::Handle<Object> target;
    void everyFrame() override {
      Stepper::everyFrame();
      // Throws while target is unset, but only after the base step has counted the frame, which is
      // why r.frames still reaches 3.
      target->localPosition += eng::Vec3{1, 0, 0};
    }
  };
  auto& r = engine().create("R").add<Reacher>();
  auto& other = engine().create("Other").add<Stepper>("other");
  frames(3);
  EXPECT_EQ(platformErrors(), 3u);
  // Reacher is local to this test, so only the end of its type name is compared.
  EXPECT_THAT(lastPlatformError(),
              testing::EndsWith("::Reacher.everyFrame failed: reference to a destroyed or unset object"));
  EXPECT_EQ(r.frames, 3);
  EXPECT_EQ(other.frames, 3);
  // The failures did not switch the behaviour off: once target is set, the next frame moves it by
  // 1 and the error count stays at 3.
  r.target = other.object();
  frames(1);
  EXPECT_EQ(platformErrors(), 3u);
  EXPECT_EQ(other.object().localPosition->x, 1);
}

}  // namespace
}  // namespace core_test
