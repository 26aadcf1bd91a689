// Templates and copies, and scenes.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/class_wide.h"
#include "probes.h"

namespace core_test {
namespace {

using eng::Object;
using eng::Quat;
using eng::Vec3;

// Refers to things inside and outside its hierarchy, and notes where it stood when created.
class Linker : public Probe {
 public:
  using Probe::Probe;
  // self and child lie inside the copied hierarchy and must be remapped to the copy; outside lies
  // beyond it and must be kept.
  eng::Handle<Object> self, child, outside;
  eng::Handle<Probe> childProbe, outsideProbe;
  // The lists mix inside and outside targets, so remapping has to decide entry by entry and keep
  // the order.
  std::vector<eng::Handle<Object>> objects;
  std::vector<eng::Handle<Probe>> probes;
  Vec3 bornAt;
  Quat bornTurned;
  void whenCreated() override {
    Probe::whenCreated();
    // Read during the creation step, so it shows whether a placed copy already stands in its place
    // when its events run.
    bornAt = object().position();
    bornTurned = object().rotation();
  }
};

class Copies : public CoreTest {
 protected:
  // A template "Coin" with child "Mesh" (with inactive "Inner") and a linker wired to all of it.
  Object& makeTemplate() {
    outside = &engine().create("Outside");
    outsideProbe = &outside->add<Probe>("out");
    Object& tpl = engine().createTemplate("Coin");
    tpl.tag = "coin";
    tpl.layer = 3;
    tpl.localPosition = {7, 7, 7};
    // A scale of 2 doubles the child's offset: Mesh stands at 7 + 2 * 1 = 9 in y, the {7, 9, 7}
    // expected below.
    tpl.localScale = {2, 2, 2};
    Object& mesh = engine().create("Mesh", &tpl);
    mesh.localPosition = {0, 1, 0};
    Object& inner = engine().create("Inner", &mesh);
    // Inactive, so its probe stays silent in a copy until the test switches it on.
    inner.setActive(false);
    inner.add<Probe>("inner");
    Linker& l = tpl.add<Linker>("coin");
    Probe& mp = mesh.add<Probe>("mesh");
    l.self = tpl;
    l.child = mesh;
    l.outside = *outside;
    l.childProbe = mp;
    l.outsideProbe = *outsideProbe;
    // The template itself is last, at index 3, which the deep copy test reads back.
    l.objects = {mesh, *outside, inner, tpl};
    l.probes = {mp, *outsideProbe};
    // A frame runs and the trace is emptied, so the events of the outside probe do not show up in
    // what the tests expect.
    frames(1);
    take();
    return tpl;
  }
  Object* outside = nullptr;
  Probe* outsideProbe = nullptr;
};

TEST_F(Copies, ATemplateNeverGetsEvents) {
  Object& tpl = makeTemplate();
  auto& s = tpl.add<Stepper>("s");
  // Each toggle would give a live object enabled and disabled events; on a template they must
  // leave no trace.
  tpl.setActive(false);
  tpl.setActive(true);
  s.setEnabled(false);
  s.setEnabled(true);
  frames(3);
  EXPECT_TRUE(take().empty());
  EXPECT_EQ(s.frames, 0);
  EXPECT_FALSE(tpl.activeInHierarchy());
  // Searches by name and by behaviour both pass over templates, so game code cannot mistake one
  // for a live object.
  EXPECT_EQ(engine().find("Coin"), nullptr);
  EXPECT_EQ(engine().findBehaviour<Linker>(), nullptr);
}

TEST_F(Copies, DeepCopyRemapsInsideReferencesAndKeepsOutsideOnes) {
  Object& tpl = makeTemplate();
  Object& c = engine().copy(tpl);

  EXPECT_EQ(c.name, "Coin(Clone)");
  EXPECT_EQ(c.tag, "coin");
  EXPECT_EQ(c.layer, 3);
  EXPECT_EQ(c.parent(), nullptr);
  EXPECT_FALSE(c.isTemplate());
  EXPECT_TRUE(c.activeSelf());
  ASSERT_EQ(c.childCount(), 1u);
  Object* mesh = c.find("Mesh");
  Object* inner = c.find("Mesh/Inner");
  ASSERT_NE(mesh, nullptr);
  ASSERT_NE(inner, nullptr);
  EXPECT_FALSE(inner->activeSelf());
  EXPECT_TRUE(eng::nearlyEqual(mesh->position(), {7, 9, 7}));

  Linker* l = c.get<Linker>();
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->self.get(), &c);
  EXPECT_EQ(l->child.get(), mesh);
  EXPECT_EQ(l->childProbe.get(), mesh->get<Probe>());
  EXPECT_EQ(l->outside.get(), outside);
  EXPECT_EQ(l->outsideProbe.get(), outsideProbe);
  EXPECT_EQ(l->objects, (std::vector<eng::Handle<Object>>{*mesh, *outside, *inner, c}));
  EXPECT_EQ(l->probes, (std::vector<eng::Handle<Probe>>{*mesh->get<Probe>(), *outsideProbe}));

  // The template's own references must still point into the template; remapping them in place
  // would spoil every later copy.
  Linker* original = tpl.get<Linker>();
  EXPECT_EQ(original->self.get(), &tpl);
  EXPECT_EQ(original->child.get(), tpl.child(0));
  EXPECT_EQ(original->objects[3].get(), &tpl);

  // An active copy is created and enabled at once and started before its first frame.
  EXPECT_EQ(take(), (Trace{"coin:created", "coin:enabled", "mesh:created", "mesh:enabled"}));
  frames(1);
  EXPECT_EQ(take(), (Trace{"coin:started", "mesh:started"}));
  // Creation was held back while Inner was inactive, and it arrives at once on activation, without
  // waiting for a frame.
  inner->setActive(true);
  EXPECT_EQ(take(), (Trace{"inner:created", "inner:enabled"}));
}

TEST_F(Copies, SuffixOnTheRootOnlyAndNoParent) {
  Object& tpl = makeTemplate();
  // Copies a part of the template: the result is live and stands at the top level, although its
  // source has a parent.
  Object& meshCopy = engine().copy(*tpl.child(0));
  EXPECT_EQ(meshCopy.name, "Mesh(Clone)");
  EXPECT_EQ(meshCopy.parent(), nullptr);
  EXPECT_EQ(meshCopy.child(0)->name, "Inner");
  // The suffix is added to whatever name the source has, so copies of copies pile it up.
  Object& again = engine().copy(meshCopy);
  EXPECT_EQ(again.name, "Mesh(Clone)(Clone)");
}

TEST_F(Copies, CopyOfAnInactiveTemplateIsInactiveAndSilent) {
  Object& tpl = makeTemplate();
  tpl.setActive(false);
  Object& c = engine().copy(tpl);
  EXPECT_FALSE(c.activeSelf());
  frames(2);
  EXPECT_TRUE(take().empty());
  c.setActive(true);
  // Created comes only with the first activation, so an inactive copy costs no events until it is
  // used.
  EXPECT_EQ(take(), (Trace{"coin:created", "coin:enabled", "mesh:created", "mesh:enabled"}));
}

TEST_F(Copies, PlacedCopyStandsThereBeforeItsEventsRun) {
  Object& tpl = makeTemplate();
  Object& c = engine().copy(tpl, {5, 0, 0}, Quat::euler(0, 90, 0));
  Linker* l = c.get<Linker>();
  EXPECT_TRUE(eng::nearlyEqual(l->bornAt, {5, 0, 0}));
  EXPECT_TRUE(eng::nearlyEqual(l->bornTurned, Quat::euler(0, 90, 0)));
  // The given place replaces the template's {7, 7, 7}, but the scale of 2 stays, hence y = 0 + 2 *
  // 1 = 2. The turn about y does not move an offset that points straight up.
  EXPECT_TRUE(eng::nearlyEqual(c.find("Mesh")->position(), {5, 2, 0}));
  EXPECT_EQ(take(), (Trace{"coin:created", "coin:enabled", "mesh:created", "mesh:enabled"}));
}

TEST_F(Copies, CopyOfALiveObjectStartsAfreshAndLeavesTheOriginalAlone) {
  Object& o = engine().create("Live");
  auto& s = o.add<Stepper>("s");
  auto& off = o.add<Probe>("off");
  off.setEnabled(false);
  frames(2);
  take();
  Object& c = engine().copy(o);
  // A disabled behaviour is created but not enabled, so "off" gives one event where "s" gives two.
  EXPECT_EQ(take(), (Trace{"s:created", "s:enabled", "off:created"}));
  EXPECT_EQ(c.get<Stepper>()->frames, 2) << "fields are copied as they are";
  // Index 1 is the second component added, the disabled probe.
  EXPECT_FALSE(c.components()[1]->enabled());
  frames(1);
  // One started but two frames: the copy starts afresh while the original, started long before,
  // just goes on.
  EXPECT_EQ(take(), (Trace{"s:started", "s:frame", "s:frame"}));
  EXPECT_EQ(s.frames, 3);
}

// ---------------------------------------------------------------- scenes

// Class-wide state that outlives scenes, as the game's singletons keep it.
struct Shared {
  // Set once by the Launch build and tested there, so that loading Launch again does not make a
  // second router.
  static inline eng::Handle<Object> router;
  // Points at an object that is not kept, to show what such a handle reads as after a load.
  static inline eng::Handle<Object> sceneThing;
  static inline int builds = 0;
};
// Lists the fields that belong to one run: they outlive scene loads, but a new engine sets them
// back to their starting values.
const eng::ClassWide sharedFields{Shared::router, Shared::sceneThing, Shared::builds};

class Scenes : public CoreTest {
 protected:
  // The order of the addScene calls gives the build numbers, Launch 0 and MainMenu 1, which the
  // tests load and compare by.
  Scenes() {
    engine().addScene("Launch", [](eng::Engine& e) {
      ++Shared::builds;
      Object& a = e.create("A1");
      a.add<Stepper>("a");
      Shared::sceneThing = a;
      if (!Shared::router) {
        Object& r = e.create("Router");
        r.add<Stepper>("r");
        e.create("Part", &r);
        // Keeping the root keeps its children too: the test below still finds Part after the load.
        e.keepAcrossLoads(r);
        Shared::router = r;
      }
    });
    engine().addScene("MainMenu", [](eng::Engine& e) {
      ++Shared::builds;
      e.create("B1").add<Stepper>("b");
    });
  }
};

TEST_F(Scenes, RegisteredByNameInBuildOrder) {
  EXPECT_EQ(engine().sceneIndex("Launch"), 0);
  EXPECT_EQ(engine().sceneIndex("MainMenu"), 1);
  // Names are matched with their case, and -1 means there is no such scene.
  EXPECT_EQ(engine().sceneIndex("mainmenu"), -1);
  EXPECT_EQ(engine().sceneBuildIndex(), -1);
}

TEST_F(Scenes, ASingleLoadReplacesTheSceneAtTheEndOfTheFrame) {
  engine().loadSceneNow("Launch");
  EXPECT_EQ(engine().sceneName(), "Launch");
  EXPECT_EQ(take(), (Trace{"a:created", "a:enabled", "r:created", "r:enabled"}));
  frames(1);
  take();

  // Only a request: the old scene stays current and searchable until the frame ends.
  engine().loadScene("MainMenu");
  EXPECT_TRUE(engine().loadPending());
  EXPECT_EQ(engine().sceneName(), "Launch");
  EXPECT_NE(engine().find("A1"), nullptr);
  frames(1);
  // The old scene runs its whole frame first, then is disabled and destroyed, and only then is the
  // new one built. The kept router takes part in the frame but not in the teardown.
  EXPECT_EQ(take(), (Trace{"a:frame", "r:frame", "a:disabled", "a:destroyed", "b:created", "b:enabled"}));
  EXPECT_EQ(engine().sceneName(), "MainMenu");
  EXPECT_EQ(engine().sceneBuildIndex(), 1);
  EXPECT_FALSE(engine().loadPending());
  EXPECT_EQ(engine().find("A1"), nullptr);
  frames(1);
  // b starts in the frame after the load, and the router, which is older, steps before it.
  EXPECT_EQ(take(), (Trace{"b:started", "r:frame", "b:frame"}));

  engine().loadScene(0);
  frames(1);
  EXPECT_EQ(engine().sceneName(), "Launch");
  // Launch, MainMenu and Launch again.
  EXPECT_EQ(Shared::builds, 3);
}

TEST_F(Scenes, KeptObjectsAndClassWideFieldsOutliveTheScene) {
  engine().loadSceneNow("Launch");
  frames(1);
  Object* router = engine().find("Router");
  auto* r = router->get<Stepper>();
  take();
  engine().loadScene("MainMenu");
  frames(1);
  // Compares the pointer from before the load: it must be the same object, not an equal one built
  // anew.
  EXPECT_EQ(engine().find("Router"), router);
  EXPECT_NE(router->find("Part"), nullptr);
  EXPECT_EQ(Shared::router.get(), router);
  EXPECT_FALSE(Shared::sceneThing) << "a class-wide handle to an object of the old scene reads as unset";
  EXPECT_EQ(Shared::builds, 2);
  // One frame in Launch and one in the frame at whose end MainMenu was loaded.
  EXPECT_EQ(r->frames, 2);
  const Trace t = take();
  // Counts both events over the whole trace, because their absence matters and not their place.
  EXPECT_EQ(std::count(t.begin(), t.end(), "r:disabled") + std::count(t.begin(), t.end(), "r:created"), 0);

  engine().loadScene("Launch");
  frames(1);
  // The new scene's "a" and the kept "r".
  EXPECT_EQ(engine().findAll<Stepper>().size(), 2u) << "the kept router is not built twice";
  EXPECT_TRUE(Shared::sceneThing);
  EXPECT_EQ(Shared::builds, 3);

  // The old engine is destroyed before the next is made. Assigning straight away would build the
  // new one while the old still lived.
  engine_.reset();
  engine_ = std::make_unique<eng::Engine>();
  EXPECT_EQ(Shared::builds, 0) << "a new engine is a new run";
  EXPECT_FALSE(Shared::router);
}

TEST_F(Scenes, AnUnknownSceneIsAnErrorLineAndNothingChanges) {
  engine().loadSceneNow("Launch");
  frames(1);
  struct Case {
    std::function<void(eng::Engine&)> load;
    std::string error;
  };
  const Case cases[] = {
      {[](eng::Engine& e) { e.loadScene("Level9"); },
       "scene \"Level9\" cannot be loaded: no scene of that name is in the build"},
      {[](eng::Engine& e) { e.loadScene(2); }, "scene number 2 cannot be loaded: the build has 2 scenes"},
      {[](eng::Engine& e) { e.loadScene(-1); }, "scene number -1 cannot be loaded: the build has 2 scenes"},
      {[](eng::Engine& e) { e.loadSceneNow("Level9"); },
       "scene \"Level9\" cannot be loaded: no scene of that name is in the build"},
  };
  // The pointer is kept, so the loop can tell an untouched scene from one that was torn down and
  // built again under the same names.
  Object* a1 = engine().find("A1");
  for (const Case& c : cases) {
    c.load(engine());
    EXPECT_EQ(lastPlatformError(), c.error);
    EXPECT_FALSE(engine().loadPending());
    frames(1);
    EXPECT_EQ(engine().sceneName(), "Launch");
    EXPECT_EQ(engine().find("A1"), a1);
  }
  EXPECT_EQ(Shared::builds, 1);

  // A bad request after a good one leaves the good one pending.
  engine().loadScene("MainMenu");
  // The bad name is refused without clearing the request already waiting.
  engine().loadScene("Level9");
  frames(1);
  EXPECT_EQ(engine().sceneName(), "MainMenu");
}

TEST_F(Scenes, CreationStepsSeeTheWholeSceneAndTheirDestroysPrecedeTheFirstFrame) {
  struct Early : Stepper {
    using Stepper::Stepper;
    void whenCreated() override {
      Stepper::whenCreated();
      // Later is created after Early in the build, so it can be found here only if creation steps
      // wait until the whole scene has been built.
      note(engine().find("Later") ? "sees Later" : "alone");
      // The destroy is put off: Early is still enabled, and Later created, before Early goes.
      engine().destroy(object());
    }
  };
  engine().addScene("Level1", [](eng::Engine& e) {
    e.create("Early").add<Early>("early");
    e.create("Later").add<Stepper>("later");
  });
  // Made outside any scene's build, yet the load clears it away, since it was not marked to be
  // kept.
  engine().create("Leftover").add<Probe>("old");
  take();
  engine().loadScene("Level1");
  frames(1);
  // "old" is started by the frame itself, before the load at its end. Early is gone before a frame
  // could start it, so it has neither a started nor a frame event.
  EXPECT_EQ(take(), (Trace{"old:started", "old:disabled", "old:destroyed", "early:created", "early:sees Later",
                           "early:enabled", "later:created", "later:enabled", "early:disabled", "early:destroyed"}));
  EXPECT_EQ(engine().find("Early"), nullptr);
  frames(1);
  EXPECT_EQ(take(), (Trace{"later:started", "later:frame"}));
}

TEST_F(Scenes, ABuildMayAddToKeptObjects) {
  engine().addScene("Level1", [](eng::Engine& e) {
    Object* router = e.find("Router");
    // The router was created long ago, so only the added probe and the new child get creation
    // events; the router's own behaviour repeats none.
    router->add<Probe>("added");
    e.create("Hung", router).add<Probe>("hung");
  });
  engine().loadSceneNow("Launch");
  frames(1);
  take();
  // No frame runs between this call and the check: loadSceneNow tears down and builds before it
  // returns.
  engine().loadSceneNow("Level1");
  EXPECT_EQ(take(),
            (Trace{"a:disabled", "a:destroyed", "added:created", "added:enabled", "hung:created", "hung:enabled"}));
}

TEST_F(Scenes, CopiesMadeWhileBuildingWaitForTheWholeScene) {
  engine().addScene("Level1", [](eng::Engine& e) {
    Object& holder = e.create("Holder");
    // Switched off while the scene is being built, so the probe under it must stay silent.
    holder.setActive(false);
    e.create("Inside", &holder).add<Probe>("inside");
    Object& tpl = e.createTemplate("Tpl");
    tpl.add<Probe>("tpl");
    e.copy(tpl, {1, 0, 0}, Quat::identity());
  });
  engine().loadSceneNow("Level1");
  // Only the copy speaks: the template gets no events, and Inside waits under its inactive holder.
  EXPECT_EQ(take(), (Trace{"tpl:created", "tpl:enabled"}));
  EXPECT_NE(engine().find("Tpl(Clone)"), nullptr);
  engine().loadSceneNow("Launch");
  // Inside was never created as far as its probe knows, so it gets no disabled or destroyed event
  // either.
  EXPECT_EQ(take(), (Trace{"tpl:disabled", "tpl:destroyed", "a:created", "a:enabled", "r:created", "r:enabled"}));
}

}  // namespace
}  // namespace core_test
