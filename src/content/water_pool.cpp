// The splash pool where the three slides end, and the coins on the water park's walks.
// The pool spans x in [-125, -25], z in [70, 100], its water at y = 0 and 1.4 m deep to the
// edge (its basin: park.cpp, waterBasins). A walker gets in over any edge and swims; a swimmer
// climbs out at any edge and walks. The zones stay where swimmers meet them: the entries
// over the water along the south and west rims ("PoolEntrySouth", "PoolEntryWest";
// "enterWater"), the exits on the east and north rims by the ladders ("PoolExitEast",
// "PoolExitNorth"; "ExitWater"), outside the water, where a swimmer has climbed out. The slides
// land their riders about 8 m in from the south rim, clear of every zone.
// Path coins "PathCoin<k>" lie along the diagonal walk from the park centre to the towers and
// along the pool terrace east of the pool.
#include <string>

#include "content/builders.h"
#include "content/sounds.h"
#include "content/water.h"
#include "engine/render.h"

namespace content::water {

using eng::Object;
using eng::Vec3;

namespace {

Object& edge(eng::Engine& e, const std::string& name, Object& parent, const std::string& tag, Vec3 at, Vec3 size) {
  Object& z = e.create(name, &parent);
  z.tag = tag;
  z.localPosition = at;
  addZone(z, {}, size);
  return z;
}

}  // namespace

void addPoolAndPathCoins(ParkContent& park) {
  eng::Engine& e = park.engine;
  Object& pool = e.create("SplashPool", &park.world);
  pool.localPosition = {-75, 0, 85};

  Object& water = e.create("PoolWater", &pool);
  water.localPosition = {0, -0.7f, 0};
  water.localScale = {100, 1.4f, 30};
  water.add<eng::MeshRenderer>().material = material("PoolWater");
  // As loud by the pool as the fair's organ is by the carousel.
  placedSound(pool, "PoolWater", 0.9f, 25, 110);
  const struct {
    const char* name;
    Vec3 at, size;
  } rims[] = {{"RimSouth", {0, 0.1f, -15.5f}, {102, 0.2f, 1}},
              {"RimNorth", {0, 0.1f, 15.5f}, {102, 0.2f, 1}},
              {"RimEast", {50.5f, 0.1f, 0}, {1, 0.2f, 30}},
              {"RimWest", {-50.5f, 0.1f, 0}, {1, 0.2f, 30}}};
  for (const auto& r : rims) {
    Object& rim = e.create(r.name, &pool);
    rim.localPosition = r.at;
    rim.localScale = r.size;
    rim.add<eng::MeshRenderer>().material = material("PoolTiles");
    solid(rim);
  }

  // Zones are tall, so a swimmer is caught at any height above or below the water line.
  // Half a metre in from the edge: a walker they catch has its middle over the water already,
  // so it is in the water the zones say it is.
  edge(e, "PoolEntrySouth", pool, "enterWater", {0, 0.5f, -13.5f}, {96, 3, 2});
  edge(e, "PoolEntryWest", pool, "enterWater", {-48.5f, 0.5f, 0}, {2, 3, 24});
  // On the rim itself, so a walk along the pool's side on the grass does not cross them.
  edge(e, "PoolExitEast", pool, "ExitWater", {50.5f, 0.5f, 0}, {1, 3, 6});
  edge(e, "PoolExitNorth", pool, "ExitWater", {0, 0.5f, 15.5f}, {6, 3, 1});
  // The ladders down the walls by the exits.
  const struct {
    const char* name;
    Vec3 at;
    float yaw;
  } ladders[] = {{"LadderEast", {49.9f, -0.6f, 0}, 90}, {"LadderNorth", {0, -0.6f, 14.9f}, 0}};
  for (const auto& l : ladders) {
    Object& ladder = e.create(l.name, &pool);
    ladder.localPosition = l.at;
    ladder.localRotation = eng::Quat::euler(0, l.yaw, 0);
    for (float side : {-0.3f, 0.3f})
      visual(e, side < 0 ? "RailLeft" : "RailRight", ladder, {side, 0.2f, 0}, {0.05f, 1.8f, 0.05f}, "Metal",
             eng::Shape::Cylinder);
    for (int r = 0; r < 4; ++r)
      visual(e, "Rung" + std::to_string(r), ladder, {0, -0.45f + 0.35f * static_cast<float>(r), 0},
             {0.6f, 0.04f, 0.04f}, "Metal");
  }

  Object& coins = e.create("PathCoins", &park.world);
  int k = 0;
  auto pathCoin = [&](Vec3 at) { coin(e, "PathCoin" + std::to_string(k++), coins, at); };
  // The diagonal walk, past the water-park gate start point.
  for (float d = 24; d <= 58; d += 4.25f) pathCoin({-d, 0.5f, d});
  // The pool terrace, between the walk and the pool, clear of the terrace start point.
  for (float z = 66; z <= 94; z += 7) pathCoin({-18, 0.5f, z});
}

}  // namespace content::water
