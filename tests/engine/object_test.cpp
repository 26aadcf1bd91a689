// Objects: the tree, lookups and the transform with its rotation convention.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/character.h"
#include "engine/engine.h"
#include "engine/engine_hooks.h"
#include "engine/input.h"
#include "engine/math.h"
#include "probes.h"

namespace core_test {
namespace {

using eng::Object;
using eng::Quat;
using eng::Vec3;

// Returns an AssertionResult rather than a bool so that a failed EXPECT_TRUE prints both vectors.
// The default tolerance suits positions and unit axes; callers comparing angles read back in
// degrees pass a wider one.
testing::AssertionResult near(Vec3 a, Vec3 b, float eps = 1e-4f) {
  if (eng::nearlyEqual(a, b, eps)) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not (" << b.x << ", " << b.y
                                     << ", " << b.z << ")";
}

// Compares the rotations themselves, so two different sets of angles that name one turn still
// pass. A failure tells how many degrees lie between them.
testing::AssertionResult same(const Quat& a, const Quat& b) {
  if (eng::nearlyEqual(a, b, 1e-5f)) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "rotations differ by " << eng::angleBetween(a, b) << " degrees";
}

using Objects = CoreTest;

// The tree is Root with children A and B, and C below A. That gives the lookups a grandchild to
// tell direct children from deeper ones.
TEST_F(Objects, TreeAndLookups) {
  Object& root = engine().create("Root");
  Object& a = engine().create("A", &root);
  Object& b = engine().create("B", &root);
  Object& c = engine().create("C", &a);
  a.tag = "coin";
  a.layer = 9;

  EXPECT_EQ(root.tag, "Untagged");
  EXPECT_EQ(root.layer, 0);
  EXPECT_EQ(a.tag, "coin");
  EXPECT_EQ(root.parent(), nullptr);
  EXPECT_EQ(c.parent(), &a);
  // Children stand in the order they were created, and child(n) counts in that same order.
  EXPECT_EQ(root.children(), (std::vector<Object*>{&a, &b}));
  EXPECT_EQ(root.child(0), &a);
  EXPECT_EQ(root.child(1), &b);
  EXPECT_EQ(c.root(), &root);

  // A path starts below the object it is asked of, so Root's own name is not part of it.
  EXPECT_EQ(root.find("A/C"), &c);
  EXPECT_EQ(root.find("B"), &b);
  EXPECT_EQ(root.find("C"), nullptr) << "a child path names one level per part";
  EXPECT_EQ(root.find("A/X"), nullptr);
  // The engine's lookup takes a bare name and finds it at depth: C is two levels down, where
  // root.find("C") gives null.
  EXPECT_EQ(engine().find("C"), &c);
  EXPECT_EQ(engine().find("Nobody"), nullptr);
}

// With a single child, 0 is the one valid number and 1 the first bad one. The message goes to the
// platform's errors; the game's own log texts stay empty.
TEST_F(Objects, ChildNumberOutOfRangeIsNullWithAnErrorLine) {
  Object& root = engine().create("Root");
  engine().create("Only", &root);
  EXPECT_EQ(root.child(1), nullptr);
  EXPECT_EQ(lastPlatformError(), "object \"Root\" has no child number 1");
  EXPECT_TRUE(eng::log::gameTexts().empty());
}

// Keeps apart an object's own switch, which changes by setActive on that object, and the activity
// that results from all the switches above it.
TEST_F(Objects, ActiveInHierarchyNeedsEveryAncestorActive) {
  Object& root = engine().create("Root");
  Object& mid = engine().create("Mid", &root);
  Object& leaf = engine().create("Leaf", &mid);

  root.setActive(false);
  EXPECT_FALSE(root.activeSelf());
  EXPECT_TRUE(leaf.activeSelf());
  EXPECT_FALSE(leaf.activeInHierarchy());
  // Lookup by name sees active objects only; a child path also reaches inactive ones.
  EXPECT_EQ(engine().find("Leaf"), nullptr);
  EXPECT_EQ(root.find("Mid/Leaf"), &leaf);

  root.setActive(true);
  // Switching off the middle must not reach upwards: Root stays active while Leaf, below Mid, goes
  // inactive.
  mid.setActive(false);
  EXPECT_TRUE(root.activeInHierarchy());
  EXPECT_FALSE(leaf.activeInHierarchy());
  mid.setActive(true);
  EXPECT_TRUE(leaf.activeInHierarchy());
  EXPECT_EQ(engine().find("Leaf"), &leaf);
}

// The activity in the hierarchy is kept on each object; it follows every way a tree changes.
TEST_F(Objects, ActivityInTheHierarchyFollowsMovesCopiesAndNewChildren) {
  Object& off = engine().create("Off");
  off.setActive(false);
  Object& on = engine().create("On");
  Object& branch = engine().create("Branch", &off);
  Object& twig = engine().create("Twig", &branch);
  EXPECT_FALSE(twig.activeInHierarchy()) << "made below an inactive object";

  // Neither Branch nor Twig has its own switch touched here. Their activity changes purely through
  // the new ancestor, and the change must pass down to Twig, which was not moved itself.
  branch.setParent(&on);
  EXPECT_TRUE(branch.activeInHierarchy());
  EXPECT_TRUE(twig.activeInHierarchy()) << "moved with its parent to an active tree";
  branch.setParent(&off);
  EXPECT_FALSE(twig.activeInHierarchy()) << "and back";
  branch.setParent(nullptr);
  EXPECT_TRUE(twig.activeInHierarchy()) << "a root of its own";

  // Twig is switched off while its tree is active, then goes below the inactive Off. Turning Off
  // on again may wake Branch, but must not overwrite Twig's own setting.
  twig.setActive(false);
  branch.setParent(&off);
  off.setActive(true);
  EXPECT_TRUE(branch.activeInHierarchy());
  EXPECT_FALSE(twig.activeInHierarchy()) << "its own switch still holds";

  off.setActive(false);
  // The copied tree is Off, Branch, Twig, so child(0) is the new Branch and child(0)->child(0) the
  // new Twig. The copies must carry each object's own switch as well as the resulting activity.
  Object& copy = engine().copy(off);
  ASSERT_EQ(copy.childCount(), 1u);
  EXPECT_FALSE(copy.activeInHierarchy());
  EXPECT_FALSE(copy.child(0)->activeInHierarchy()) << "a copy of an inactive tree";
  copy.setActive(true);
  EXPECT_TRUE(copy.child(0)->activeInHierarchy());
  EXPECT_FALSE(copy.child(0)->child(0)->activeInHierarchy()) << "the copied twig is switched off itself";
}

// Components of the sizes the things' heap treats apart: small, near its largest size, above
// it (from the common heap), and over-aligned.
template <std::size_t N, std::size_t Align = alignof(std::max_align_t)>
class Payload : public eng::Component {
 public:
  alignas(Align) unsigned char bytes[N];
};

template <class T>
void madeFreedAndMadeAgain(eng::Engine& e, const char* what) {
  SCOPED_TRACE(what);
  std::vector<eng::Handle<T>> first;
  std::vector<Object*> objects;
  for (int i = 0; i < 40; ++i) {
    Object& o = e.create("Holder");
    T& t = o.add<T>();
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(&t) % alignof(T), 0u);
    std::memset(t.bytes, i, sizeof t.bytes);
    first.emplace_back(t);
    objects.push_back(&o);
  }
  // Every other one goes: the memory it leaves is taken by the next of its size, which must
  // neither show through an old handle nor overlap a thing still alive.
  for (size_t i = 0; i < objects.size(); i += 2) e.destroy(*objects[i]->get<T>());
  e.step();  // destruction is done at the end of the frame
  std::vector<T*> again;
  for (size_t i = 0; i < objects.size(); i += 2) {
    T& t = objects[i]->add<T>();
    std::memset(t.bytes, 0xee, sizeof t.bytes);
    again.push_back(&t);
  }
  for (size_t i = 0; i < objects.size(); ++i) {
    if (i % 2 == 0) {
      EXPECT_EQ(first[i].get(), nullptr) << "a handle to a freed thing reads as unset, its memory taken again";
      continue;
    }
    T* t = first[i].get();
    ASSERT_NE(t, nullptr);
    for (unsigned char b : t->bytes) ASSERT_EQ(b, static_cast<unsigned char>(i)) << "a live thing was overwritten";
  }
  for (T* t : again)
    for (unsigned char b : t->bytes) ASSERT_EQ(b, 0xee);
}

TEST_F(Objects, ThingsOfEverySizeAreMadeFreedAndTheirMemoryTakenAgainSafely) {
  madeFreedAndMadeAgain<Payload<8>>(engine(), "small");
  madeFreedAndMadeAgain<Payload<3900>>(engine(), "near the largest packed size");
  madeFreedAndMadeAgain<Payload<6000>>(engine(), "above it");
  madeFreedAndMadeAgain<Payload<40, 64>>(engine(), "over-aligned");
}

// Empty behaviours that serve as types to search for. SpecialMarker derives from Marker, so a
// search for the base has to accept it too.
class Marker : public eng::Behaviour {};
class SpecialMarker : public Marker {};

TEST_F(Objects, LookupByBehaviourType) {
  // Hidden is made before Shown, so a search in creation order that forgot to skip inactive
  // objects would meet its Marker first.
  Object& hidden = engine().create("Hidden");
  hidden.add<Marker>();
  hidden.setActive(false);
  Object& shown = engine().create("Shown");
  auto& m = shown.add<Marker>();
  Object& child = engine().create("Child", &shown);
  auto& s = child.add<SpecialMarker>();

  EXPECT_EQ(engine().findBehaviour<Marker>(), &m) << "inactive objects are not searched";
  EXPECT_EQ(engine().findBehaviour<SpecialMarker>(), &s);
  // Two are Shown's Marker and Child's SpecialMarker; passing true adds the one on the inactive
  // Hidden.
  EXPECT_EQ(engine().findAll<Marker>().size(), 2u);
  EXPECT_EQ(engine().findAll<Marker>(true).size(), 3u);
  EXPECT_EQ(shown.get<Marker>(), &m);
  EXPECT_EQ(shown.getInChildren<SpecialMarker>(), &s);
  // The search upwards begins at the object itself: Child's own SpecialMarker is returned before
  // Shown's Marker is reached.
  EXPECT_EQ(child.getInParent<Marker>(), &s) << "a SpecialMarker is a Marker";
  EXPECT_EQ(hidden.get<SpecialMarker>(), nullptr);
}

// ---------------------------------------------------------------- rotation convention

struct Turn {
  // Angles in degrees about x, y and z.
  Vec3 euler;
  // Where the unit axes z, y and x must point after the turn.
  Vec3 forward, up, right;
};
// GoogleTest finds this overload through the type's namespace and uses it to show the parameter,
// so a failing case is named by its angles.
void PrintTo(const Turn& t, std::ostream* os) { *os << "euler " << t.euler.x << " " << t.euler.y << " " << t.euler.z; }

class Rotations : public testing::TestWithParam<Turn> {};

// Checks all three axes, since one alone would miss a turn about itself: a pure roll leaves
// forward where it was. The last line holds the forward() shortcut to the same answer as the
// multiplication.
TEST_P(Rotations, EulerDegreesTurnTheAxes) {
  const Turn& t = GetParam();
  Quat q = Quat::euler(t.euler);
  EXPECT_TRUE(near(q * Vec3::forward(), t.forward));
  EXPECT_TRUE(near(q * Vec3::up(), t.up));
  EXPECT_TRUE(near(q * Vec3::right(), t.right));
  EXPECT_TRUE(near(q.forward(), t.forward));
}

// Single turns fix the handedness; the pairs fix the order z, then x, then y (any other order
// gives a different result for each of them).
INSTANTIATE_TEST_SUITE_P(Convention, Rotations,
                         testing::Values(Turn{{0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}},
                                         Turn{{0, 90, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}},    // yaw right
                                         Turn{{90, 0, 0}, {0, -1, 0}, {0, 0, 1}, {1, 0, 0}},    // pitch nose down
                                         Turn{{0, 0, 90}, {0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},    // roll
                                         Turn{{90, 90, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, -1}},  // x, then y
                                         Turn{{0, 90, 90}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}},    // z, then y
                                         Turn{{90, 0, 90}, {0, -1, 0}, {-1, 0, 0}, {0, 0, 1}}   // z, then x
                                         ));

// In a product the rightmost factor acts first, so y * x * z rolls, then pitches, then yaws. For
// euler {90, 90, 0}, up goes to (0, 0, 1) by the pitch and on to (1, 0, 0) by the yaw.
TEST(RotationsMatchAxisTurns, EulerIsYTimesXTimesZ) {
  Vec3 e{30, 45, 60};
  Quat composed =
      Quat::axisAngle(Vec3::up(), e.y) * Quat::axisAngle(Vec3::right(), e.x) * Quat::axisAngle(Vec3::forward(), e.z);
  EXPECT_TRUE(same(Quat::euler(e), composed));
  Vec3 v{0.3f, -0.5f, 0.8f};
  // Turns the vector one axis at a time, innermost first, to show that multiplying quaternions
  // means the same as applying them one after another.
  Vec3 stepwise = Quat::axisAngle(Vec3::up(), e.y) *
                  (Quat::axisAngle(Vec3::right(), e.x) * (Quat::axisAngle(Vec3::forward(), e.z) * v));
  EXPECT_TRUE(near(Quat::euler(e) * v, stepwise));
}

class EulerRoundTrip : public testing::TestWithParam<Vec3> {};

// The tolerance of a hundredth of a degree leaves room for float error in turning a quaternion
// back into angles, which grows as the pitch nears 90 degrees.
TEST_P(EulerRoundTrip, AnglesComeBackInZeroTo360) {
  Vec3 e = GetParam();
  EXPECT_TRUE(near(Quat::euler(e).eulerAngles(), e, 1e-2f));
}

// Each input is already in the form that is read back: yaw and roll from 0 up to 360, pitch from 0
// to 90 or from 270 to 360. A pitch between those ranges would return as a different triple and
// belongs in the tests below.
INSTANTIATE_TEST_SUITE_P(Convention, EulerRoundTrip,
                         testing::Values(Vec3{0, 0, 0}, Vec3{30, 45, 60}, Vec3{350, 10, 200}, Vec3{10, 300, 5},
                                         Vec3{80, 170, 359}, Vec3{275, 20, 40}, Vec3{89.5f, 120, 30},
                                         Vec3{89.9f, 120, 30}, Vec3{270.5f, 200, 100}, Vec3{0, 359.5f, 0}));

TEST(EulerAngles, NegativeAndLargeAnglesNameTheSameRotation) {
  struct Case {
    // The angles put in, and the triple in 0 to 360 that must come back for the same rotation.
    Vec3 in, canonical;
  };
  for (const Case& c : {Case{{0, -90, 0}, {0, 270, 0}}, Case{{-10, 0, 0}, {350, 0, 0}},
                        Case{{0, 720 + 15, 0}, {0, 15, 0}}, Case{{0, 0, -45}, {0, 0, 315}}}) {
    EXPECT_TRUE(near(Quat::euler(c.in).eulerAngles(), c.canonical, 2e-3f));
  }
  // Beyond 90 degrees of pitch the same turn reads back with yaw and roll flipped.
  Quat over = Quat::euler(120, 0, 0);
  EXPECT_TRUE(same(Quat::euler(over.eulerAngles()), over));
  // A pitch of 120 has the same sine as one of 60. Pitched by 60, forward is about (0, -0.87,
  // 0.5); the half turn of yaw makes that (0, -0.87, -0.5), where 120 degrees puts it. The half
  // turn of roll then sets up right.
  EXPECT_TRUE(near(over.eulerAngles(), {60, 180, 180}, 2e-3f));
}

// At a pitch of exactly 90 or 270 the yaw and roll axes coincide, so different pairs give one
// rotation. That is why the rotations are compared here and not the angles.
TEST(EulerAngles, StraightUpOrDownKeepsTheTurn) {
  for (Vec3 e : {Vec3{90, 30, 0}, Vec3{90, 30, 20}, Vec3{270, 100, 50}}) {
    Quat q = Quat::euler(e);
    EXPECT_TRUE(same(Quat::euler(q.eulerAngles()), q));
  }
  // Without any roll the whole remaining turn must be reported as yaw, so here the angles
  // themselves can be compared.
  EXPECT_TRUE(near(Quat::euler(90, 30, 0).eulerAngles(), {90, 30, 0}, 2e-3f));
}

// Readers of a heading take the y angle alone; it must be the one eulerAngles() gives, to the
// bit, in gimbal lock and out of it.
TEST(EulerAngles, TheYAngleAloneIsTheYOfAllThree) {
  for (Vec3 e : {Vec3{0, 0, 0}, Vec3{0, 150, 0}, Vec3{30, -45, 60}, Vec3{90, 30, 20}, Vec3{270, 100, 50},
                 Vec3{120, 0, 0}, Vec3{-0.0f, 180, -0.0f}, Vec3{10, 359.9f, 5}}) {
    const Quat q = Quat::euler(e);
    const float y = q.eulerAngles().y, alone = q.eulerAngleY();
    // Comparing the bytes is stricter than ==, which takes 0.0 and -0.0 for equal. The list has
    // pitches of 90 and 270 for the locked case, 120 for the flipped one and negative zeros.
    EXPECT_EQ(std::memcmp(&y, &alone, sizeof y), 0) << e.x << " " << e.y << " " << e.z << ": " << y << " and " << alone;
  }
}

// The direction need not be of unit length: {1, 0, 1} is about 1.41 long and still gives a clean
// yaw of 45 degrees.
TEST(LookRotation, PointsForwardWithUpKeptUp) {
  Quat q = Quat::lookRotation({1, 0, 1});
  EXPECT_TRUE(near(q.forward(), Vec3{1, 0, 1}.normalized()));
  EXPECT_TRUE(near(q.up(), Vec3::up()));
  EXPECT_TRUE(near(q.eulerAngles(), {0, 45, 0}, 2e-3f));
  // Straight down and straight up are plain pitches.
  EXPECT_TRUE(near(Quat::lookRotation({0, -1, 0}).eulerAngles(), {90, 0, 0}, 2e-3f));
  // Straight up or down, the direction is parallel to the up vector, which then cannot fix the
  // heading. The result must still be a definite one, with yaw and roll zero.
  EXPECT_TRUE(near(Quat::lookRotation({0, 3, 0}).eulerAngles(), {270, 0, 0}, 2e-3f));
}

TEST(Angles, WrapKeepsTheSignAndLerpTakesTheShortWay) {
  // Wrapping takes whole turns off and leaves the sign, so -370 becomes -10 and not 350.
  EXPECT_FLOAT_EQ(eng::wrap360(370), 10);
  EXPECT_FLOAT_EQ(eng::wrap360(-370), -10);
  EXPECT_FLOAT_EQ(eng::wrap360(720), 0);
  // From 350 to 10 the short way is +20, so halfway is 360: the result is not wrapped back to 0.
  // The other direction goes -20 from 10 and ends at 0.
  EXPECT_FLOAT_EQ(eng::lerpAngle(350, 10, 0.5f), 360);
  EXPECT_FLOAT_EQ(eng::lerpAngle(10, 350, 0.5f), 0);
  // A fraction above 1 is held at 1, so the angle does not run past its target.
  EXPECT_FLOAT_EQ(eng::lerpAngle(0, 90, 2.0f), 90);
  EXPECT_FLOAT_EQ(eng::deltaAngle(170, -170), 20);
  EXPECT_FLOAT_EQ(eng::clampf(5, 0, 1), 1);
}

// ---------------------------------------------------------------- world and local placement

using Transforms = CoreTest;

TEST_F(Transforms, WorldPlacementComposesParentScaleRotationAndPosition) {
  Object& parent = engine().create("Parent");
  parent.localPosition = {1, 2, 3};
  parent.localRotation = Quat::euler(0, 90, 0);
  parent.localScale = {2, 2, 2};
  Object& child = engine().create("Child", &parent);
  child.localPosition = {0, 0, 1};
  child.localRotation = Quat::euler(90, 0, 0);

  // The child's offset (0, 0, 1) is doubled to (0, 0, 2), turned by the parent's yaw to (2, 0, 0)
  // and added to (1, 2, 3).
  EXPECT_TRUE(near(child.position(), {3, 2, 3}));
  EXPECT_TRUE(same(child.rotation(), Quat::euler(90, 90, 0)));
  EXPECT_TRUE(near(child.eulerAngles(), {90, 90, 0}, 2e-3f));
  EXPECT_TRUE(near(child.localEulerAngles(), {90, 0, 0}, 2e-3f));
  EXPECT_TRUE(near(child.forward(), {0, -1, 0}));
  EXPECT_TRUE(near(child.up(), {1, 0, 0}));
  EXPECT_TRUE(near(child.lossyScale(), {2, 2, 2}));
  // The child's pitch turns the point to (0, -1, 0); its offset makes that (0, -1, 1). The parent
  // scales it to (0, -2, 2), turns it to (2, -2, 0) and moves it to (3, 0, 3).
  EXPECT_TRUE(near(child.toWorld({0, 0, 1}), {3, 0, 3}));
}

TEST_F(Transforms, SettingWorldValuesUnderATurnedNonUniformlyScaledChain) {
  Object& top = engine().create("Top");
  top.localPosition = {5, 0, 0};
  top.localScale = {2, 1, 1};
  Object& mid = engine().create("Mid", &top);
  mid.localPosition = {0, 1, 0};
  mid.localRotation = Quat::euler(0, 90, 0);
  Object& leaf = engine().create("Leaf", &mid);

  leaf.setPosition({2, 3, 4});
  EXPECT_TRUE(near(leaf.position(), {2, 3, 4}));
  leaf.setRotation(Quat::euler(10, 20, 30));
  EXPECT_TRUE(same(leaf.rotation(), Quat::euler(10, 20, 30)));
  leaf.setEulerAngles({0, 180, 0});
  EXPECT_TRUE(near(leaf.eulerAngles(), {0, 180, 0}, 2e-3f));
  EXPECT_TRUE(near(leaf.position(), {2, 3, 4})) << "turning leaves the position alone";

  // A point taken back to the leaf's space lands where the leaf's space puts it, also after a
  // change above, which the kept inverse must follow.
  const Vec3 local{0.5f, -1, 2};
  EXPECT_TRUE(near(leaf.toLocal(leaf.toWorld(local)), local));
  const Vec3 before = leaf.toLocal({7, 7, 7});
  top.localScale = {1, 3, 0.5f};
  mid.localRotation = Quat::euler(30, 45, 0);
  EXPECT_FALSE(near(leaf.toLocal({7, 7, 7}), before));
  EXPECT_TRUE(near(leaf.toLocal(leaf.toWorld(local)), local));
  // A level scaled to nothing has no inverse: its axis comes back as zero, never as a NaN.
  top.localScale = {0, 1, 1};
  const Vec3 flat = leaf.toLocal({7, 7, 7});
  EXPECT_TRUE(eng::isFinite(flat)) << testing::PrintToString(flat);
}

// Both parents differ in position, rotation and scale, so an error in converting any one of them
// shows. The first case recomputes the local values, the second leaves them and lets the object
// jump.
TEST_F(Transforms, ReparentingKeepsOrDropsTheWorldPlacement) {
  Object& from = engine().create("From");
  from.localPosition = {10, 0, 0};
  from.localRotation = Quat::euler(0, 90, 0);
  from.localScale = {2, 2, 2};
  Object& to = engine().create("To");
  to.localPosition = {0, 5, 0};
  to.localRotation = Quat::euler(0, 0, 90);
  to.localScale = {0.5f, 0.5f, 0.5f};

  struct Case {
    bool keepWorld;
  };
  for (Case c : {Case{true}, Case{false}}) {
    SCOPED_TRACE(c.keepWorld ? "keeping world placement" : "keeping local values");
    Object& o = engine().create("O", &from);
    o.localPosition = {1, 2, 3};
    o.localRotation = Quat::euler(0, 0, 30);
    o.localScale = {1, 1, 1};
    // Taken before the move, as afterwards there is nothing left to compare with. The position is
    // (16, 4, -2): local (1, 2, 3) doubled, yawed to (6, 4, -2) and shifted by 10.
    const Vec3 worldPos = o.position();
    const Quat worldRot = o.rotation();
    const Vec3 worldScale = o.lossyScale();

    o.setParent(&to, c.keepWorld);
    EXPECT_EQ(o.parent(), &to);
    // The object joins at the end of the new parent's children and must also leave the old
    // parent's list.
    EXPECT_EQ(to.children().back(), &o);
    EXPECT_TRUE(from.children().empty());
    if (c.keepWorld) {
      EXPECT_TRUE(near(o.position(), worldPos));
      EXPECT_TRUE(same(o.rotation(), worldRot));
      EXPECT_TRUE(near(o.lossyScale(), worldScale));
    } else {
      EXPECT_TRUE(near(o.localPosition, {1, 2, 3}));
      EXPECT_TRUE(same(o.localRotation, Quat::euler(0, 0, 30)));
      EXPECT_TRUE(near(o.position(), to.toWorld({1, 2, 3})));
    }

    // A root has no parent to convert through, so its local values must equal the world values
    // kept.
    o.setParent(nullptr, c.keepWorld);
    EXPECT_EQ(o.parent(), nullptr);
    if (c.keepWorld) {
      EXPECT_TRUE(near(o.localPosition, worldPos));
      EXPECT_TRUE(near(o.localScale, worldScale));
    }
    engine().destroy(o);
    frames(1);
  }
}

// Top, Mid below it and Leaf below that, one unit ahead; the leaf has been read (so it is fresh)
// and is watched by `w`.
struct Chain {
  // References, because the engine owns the objects; callers unpack them with a structured
  // binding.
  Object& top;
  Object& mid;
  Object& leaf;
};
// The leaf is read before the watcher is attached. A watcher is told when a fresh placement goes
// out of date, so without that read the first change might go unheard.
Chain watchedChain(eng::Engine& e, eng::TransformWatcher& w) {
  Object& top = e.create("Top");
  Object& mid = e.create("Mid", &top);
  Object& leaf = e.create("Leaf", &mid);
  leaf.localPosition = {0, 0, 1};
  EXPECT_TRUE(near(leaf.position(), {0, 0, 1}));
  eng::EngineHooks::watcher(leaf) = &w;
  return {top, mid, leaf};
}

// World values are kept between reads; any change above an object, read or not, must reach it,
// and a watcher hears once per change however deep the change was made.
TEST_F(Transforms, KeptWorldPlacementFollowsEveryChangeAboveIt) {
  // Sets the queued mark when told, as a watcher that collects objects for later would. While the
  // mark stands, further changes are not reported, so the tests clear it by hand before each
  // change they want counted.
  struct Counter : eng::TransformWatcher {
    std::vector<std::string> told;
    void placementChanged(Object& o) override {
      told.push_back(o.name);
      eng::EngineHooks::watchQueued(o) = true;
    }
  } counter;
  auto [top, mid, leaf] = watchedChain(engine(), counter);

  top.localPosition = {1, 0, 0};  // the leaf was read before: it must not keep the old value
  mid.localRotation = Quat::euler(0, 90, 0);
  // Top is at x = 1 and Mid's yaw turns the leaf's offset from z to x, which gives 2. Two changes
  // were made, but one call was heard.
  EXPECT_TRUE(near(leaf.position(), {2, 0, 0}));
  EXPECT_EQ(counter.told, (std::vector<std::string>{"Leaf"})) << "told once until the watcher clears its mark";

  eng::EngineHooks::watchQueued(leaf) = false;
  // Scaling Top by 3 stretches what lies below it, not its own position: Mid's point is at 1 + 3 =
  // 4 and the leaf's at 1 + 3 * 2 = 7.
  top.localScale = {3, 3, 3};
  EXPECT_TRUE(near(mid.toWorld({0, 0, 1}), {4, 0, 0}));  // reading the middle alone leaves the leaf out of date
  EXPECT_TRUE(near(leaf.position(), {4, 0, 0}));
  EXPECT_TRUE(near(leaf.toWorld({0, 0, 1}), {7, 0, 0}));
  EXPECT_EQ(counter.told.size(), 2u);

  Object& other = engine().create("Other");
  other.localPosition = {0, 10, 0};
  eng::EngineHooks::watchQueued(leaf) = false;
  // Passing false keeps the local offset (0, 0, 1), so the leaf lands one ahead of Other. A new
  // parent counts as a change of placement and is reported like one.
  leaf.setParent(&other, false);
  EXPECT_TRUE(near(leaf.position(), {0, 10, 1}));
  EXPECT_EQ(counter.told.size(), 3u);
  eng::EngineHooks::watchQueued(leaf) = false;
  // The mark was cleared just before, so a call from the old ancestor would be counted and show up
  // as a fourth.
  top.localPosition = {50, 0, 0};  // no longer above the leaf
  EXPECT_TRUE(near(leaf.position(), {0, 10, 1}));
  EXPECT_EQ(counter.told.size(), 3u);
  // The counter is a local of this test while the leaf lives on in the engine, so the pointer must
  // be taken out before the counter dies.
  eng::EngineHooks::watcher(leaf) = nullptr;
}

// A direction read on its own brings only the world rotation up to date: a change above must
// still reach both it and the rest, and the watcher hears as often as without that read.
TEST_F(Transforms, ARotationReadAloneStillFollowsEveryChangeAboveIt) {
  // Unlike the counter above, this one leaves the queued mark alone, so the number shows how often
  // the engine itself decides to tell.
  struct Counter : eng::TransformWatcher {
    int told = 0;
    void placementChanged(Object&) override { ++told; }
  } counter;
  auto [top, mid, leaf] = watchedChain(engine(), counter);

  top.localRotation = Quat::euler(0, 90, 0);
  EXPECT_TRUE(near(leaf.forward(), {1, 0, 0}));
  EXPECT_TRUE(near(mid.forward(), {1, 0, 0}));
  // Reading forward() freshened the rotation but not the position. The leaf as a whole was still
  // out of date, so these two changes add no call.
  top.localRotation = Quat::euler(0, 180, 0);  // the rotations read since are out of date again
  mid.localPosition = {0, 2, 0};
  EXPECT_TRUE(near(leaf.forward(), {0, 0, -1}));
  EXPECT_TRUE(near(leaf.position(), {0, 2, -1}));
  EXPECT_EQ(counter.told, 1) << "once for the first turn; not again until the leaf was read whole";

  // The position read above made the leaf fresh again, so this change is the second one told.
  // Reading up() first must not hide the move from toWorld().
  top.localPosition = {5, 0, 0};
  EXPECT_TRUE(near(leaf.up(), {0, 1, 0}));
  EXPECT_TRUE(near(leaf.toWorld({0, 0, 1}), {5, 2, -2}));
  EXPECT_EQ(counter.told, 2);
  eng::EngineHooks::watcher(leaf) = nullptr;
}

// The controller keeps the input reader it found; once that one is gone it takes the one the
// object has now, and follows that one's switch.
TEST_F(Transforms, TheWalkerFollowsTheInputReaderItHasNow) {
  Object& walker = engine().create("Walker");
  walker.add<eng::CharacterController>().walkSpeed = 1;
  auto& first = walker.add<eng::CharacterInput>();
  eng::input().setVirtualAxis("Vertical", 1);
  engine().stepFrames(60);
  const float walked = walker.position().z;
  EXPECT_GT(walked, 0.9f);

  // The second reader starts switched off, so a walker that goes on walking would be using
  // something other than the reader it has now.
  engine().destroy(first);
  walker.add<eng::CharacterInput>().setEnabled(false);
  engine().stepFrames(60);
  // At speed 1 one frame covers 1/60, and the bound of 1.5/60 allows for that one frame but not
  // for two.
  EXPECT_NEAR(walker.position().z, walked, 1.5f / 60) << "at most the frame the first reader was still there";
  const float stood = walker.position().z;
  walker.get<eng::CharacterInput>()->setEnabled(true);
  engine().stepFrames(60);
  EXPECT_GT(walker.position().z, stood + 0.9f);
  // The input state is shared beyond this test, so the held axis is released here.
  eng::input().clear();
}

TEST_F(Transforms, AnObjectCannotGoBelowItsOwnDescendant) {
  Object& a = engine().create("A");
  Object& b = engine().create("B", &a);
  // Accepting this would close a loop in which neither object has a root. The call is refused with
  // both links left as they were.
  a.setParent(&b);
  EXPECT_EQ(a.parent(), nullptr);
  EXPECT_EQ(b.parent(), &a);
  EXPECT_EQ(lastPlatformError(), "cannot put \"A\" below its own descendant \"B\"");
}

// The parent's yaw makes local and world rotation differ, so writing the look into the local one
// would miss the target. Eye and target are both at height 1, which keeps the view level and lets
// up stay exactly up.
TEST_F(Transforms, LookAtTurnsForwardToTheTarget) {
  Object& parent = engine().create("Parent");
  parent.localRotation = Quat::euler(0, 30, 0);
  Object& eye = engine().create("Eye", &parent);
  eye.localPosition = {1, 1, 1};
  Vec3 target{4, 1, 5};
  eye.lookAt(target);
  EXPECT_TRUE(near(eye.forward(), (target - eye.position()).normalized()));
  EXPECT_TRUE(near(eye.up(), Vec3::up()));
}

}  // namespace
}  // namespace core_test
