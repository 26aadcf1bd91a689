// What a walker meets at the fair rides in the park: every tower, leg and frame a ride stands
// on stops a walker that walks into it, from a side a player can reach it from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <ostream>
#include <string>

#include "engine/input.h"
#include "engine/physics.h"
#include "support/park.h"

namespace {

using eng::Object;
using eng::Vec3;

struct Piece {
  const char* ride;
  const char* path;  // below the ride's root
  Vec3 from;         // the side walked in from, in the ride's axes
};
void PrintTo(const Piece& p, std::ostream* os) { *os << p.ride << "/" << p.path; }

const Piece kPieces[] = {
    {"Flyaway", "plattform/Tower", {1, 0, 0}},
    {"Frisbee", "LeftLeg", {0, 0, -1}},
    {"Frisbee", "RightLeg", {0, 0, 1}},
    {"Octopus", "Column", {1, 0, 0}},
    {"Schiffschaukel", "plattform/staender/LeftFrame/LeftFrameFootWest", {-1, 0, 0}},
    {"Schiffschaukel", "plattform/staender/LeftFrame/LeftFrameFootEast", {1, 0, 0}},
    {"Schiffschaukel", "plattform/staender/RightFrame/RightFrameFootWest", {-1, 0, 0}},
    {"Schiffschaukel", "plattform/staender/RightFrame/RightFrameFootEast", {1, 0, 0}},
    {"Topscan", "Tower", {1, 0, 0}},
    {"Topspin", "LeftTower", {1, 0, 0}},
    {"Topspin", "RightTower", {-1, 0, 0}},
};

class RideSolids : public testing_support::RealParkTest, public testing::WithParamInterface<Piece> {
 protected:
  ~RideSolids() override { eng::input().clear(); }
};

TEST_P(RideSolids, AWalkerWalkingIntoItIsStopped) {
  const Piece& p = GetParam();
  Object* ride = engine().find(p.ride);
  ASSERT_NE(ride, nullptr) << p.ride;
  Object* piece = ride->find(p.path);
  ASSERT_NE(piece, nullptr) << p.ride << "/" << p.path;
  const Vec3 size = eng::scale(piece->get<eng::BoxCollider>() ? piece->get<eng::BoxCollider>()->size : Vec3{1, 1, 1},
                               piece->lossyScale());
  const float half = 0.5f * std::max(std::fabs(size.x), std::fabs(size.z));
  Vec3 way = ride->rotation() * p.from;
  way.y = 0;
  way = way.normalized();
  Vec3 axis = piece->position();
  axis.y = 0;

  Object& walker = *gm->SelectedCharacter;
  // Two metres out from its side, let down onto whatever it stands on there, facing it.
  walker.setPosition(axis + way * (half + 2) + Vec3{0, 1.5f, 0});
  walker.setRotation(eng::Quat::euler(0, std::atan2(-way.x, -way.z) / eng::kDegToRad, 0));
  seconds(1);
  eng::input().setVirtualAxis("Vertical", 1);
  seconds(4);
  eng::input().clear();
  Vec3 at = walker.position();
  at.y = 0;
  const float off = eng::dot(at - axis, way);
  const std::string where = std::string(p.ride) + "/" + p.path + ": the walker reached " +
                            testing::PrintToString(walker.position()) + ", the piece stands at " +
                            testing::PrintToString(piece->position()) + ", " + std::to_string(half) + " m to its side";
  EXPECT_GT(off, half + 0.1f) << where;
  EXPECT_LT(off, half + 0.6f) << where << ": it walked up to the piece";
}

INSTANTIATE_TEST_SUITE_P(Park, RideSolids, testing::ValuesIn(kPieces), [](const auto& info) {
  std::string name = std::string(info.param.ride) + "_" + info.param.path;
  std::replace_if(
      name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
  return name;
});

}  // namespace
