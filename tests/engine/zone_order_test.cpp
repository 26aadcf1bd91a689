// The order of one zone contact: the zone's side hears of it before the object that came in,
// on entering and on leaving alike, whichever was made first and whichever of the two moves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics.h"
#include "support/fixtures.h"

namespace {

using eng::Object;
using eng::Vec3;

using Trace = std::vector<std::string>;

// Writes what its object hears into a trace shared by both sides of the contact.
class Ear : public eng::Behaviour {
 public:
  Trace* trace = nullptr;
  void zoneEntered(Object& other) override { trace->push_back(object().name + " hears " + other.name + " enter"); }
  void zoneLeft(Object& other) override { trace->push_back(object().name + " hears " + other.name + " leave"); }
};

struct Contact {
  const char* name;
  bool zoneMadeFirst;
  bool zoneMoves;  // the zone carries the body and moves onto the still visitor; else the visitor comes in
};
void PrintTo(const Contact& c, std::ostream* os) { *os << c.name; }

class ZoneContactOrder : public testing_support::EngineTest, public testing::WithParamInterface<Contact> {};

TEST_P(ZoneContactOrder, TheZonesSideHearsFirstOnEnterAndOnLeave) {
  const Contact c = GetParam();
  engine().clock.frameTime = engine().clock.physicsStep;  // one physics step per frame
  Trace trace;
  auto makeZone = [&]() -> Object& {
    Object& o = engine().create("Zone");
    o.add<eng::BoxCollider>().isZone = true;
    if (c.zoneMoves) o.add<eng::Body>().kinematic = true;
    o.add<Ear>().trace = &trace;
    return o;
  };
  auto makeVisitor = [&]() -> Object& {
    Object& o = engine().create("Visitor");
    o.localPosition = {5, 0, 0};
    o.add<eng::SphereCollider>().radius = 0.25f;
    if (!c.zoneMoves) o.add<eng::Body>().kinematic = true;
    o.add<Ear>().trace = &trace;
    return o;
  };
  Object* zone = nullptr;
  Object* visitor = nullptr;
  if (c.zoneMadeFirst) {
    zone = &makeZone();
    visitor = &makeVisitor();
  } else {
    visitor = &makeVisitor();
    zone = &makeZone();
  }
  Object& mover = c.zoneMoves ? *zone : *visitor;
  frames(2);
  mover.setPosition(c.zoneMoves ? Vec3{5.2f, 0, 0} : Vec3{0.2f, 0, 0});
  frames(3);
  mover.setPosition(c.zoneMoves ? Vec3{-5, 0, 0} : Vec3{5, 0, 0});
  frames(3);
  EXPECT_EQ(trace, (Trace{"Zone hears Visitor enter", "Visitor hears Zone enter", "Zone hears Visitor leave",
                          "Visitor hears Zone leave"}));
}

INSTANTIATE_TEST_SUITE_P(Physics, ZoneContactOrder,
                         testing::Values(Contact{"VisitorComesIntoAnOlderZone", true, false},
                                         Contact{"VisitorOlderThanTheZoneComesIn", false, false},
                                         Contact{"ZoneMovesOntoAnOlderVisitor", false, true},
                                         Contact{"ZoneOlderThanTheVisitorMovesOntoIt", true, true}),
                         [](const testing::TestParamInfo<Contact>& i) { return std::string(i.param.name); });

}  // namespace
