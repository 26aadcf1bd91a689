// The park ("Level1"), with i = 0 … 6 the character index.
// Buttons: "PauseButton", "FreeCoinsButton", "CharactersButton" (opens "CharacterBar" with
//   "ChangeCharacterButton<i>" and "CloseCharactersButton"), "ViewButton" (park_motion.cpp); in
//   the pause dialog
//   "PauseDial": "ResumeButton", "HomeButton", "RestartButton"; in the ticket dialog
//   "TicketBoxDialouge": "BuyTicketButton", "WatchVideoTicketButton", "CloseTicketButton";
//   "ExitButton" (shown while riding). The tube buttons of "TubeSelectionPanel" come with the
//   water park. The coin store "StorePanel" (coin_store.cpp) opens over a dialog whose ticket or
//   tube the coins did not cover.
// Labels: "CoinText" (the balance on screen), in the ticket dialog "ObjectiveText",
//   "PriceText"; "PauseTitleText", "TubeTitleText"; every button also
//   shows its caption as a label of the same name.
// Other objects: "GameManager" (GameManagerScript), "SoundManager" and its eight sources,
//   "World" with "PlayerCam", "SwingsCamera", "AdCallerObject" (the game-end interstitial caller,
//   switched on by the exit button) and "StartPoints/StartPoint<n>"; "PauseDial/PauseAdCaller"
//   (the pause interstitial caller, on while the dialog shows); "CheckInternetConnectivity";
//   "Canvas" with "HUD", "Map", "PlayerContols" (the stick "MoveStick", "RunButton",
//   "JumpButton"), "CarControls"; the templates "Environment",
//   the walking models "<Name>" and the seated models "<Name>_Seated" (characters.cpp).
// The attractions and the water park are added by their own builders (park_content.h).
#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <string>

#include "characters/WalkingView.h"
#include "content/ambience.h"
#include "content/coin_feedback.h"
#include "content/ad_kit.h"
#include "content/builders.h"
#include "content/icons.h"
#include "content/models.h"
#include "content/sounds.h"
#include "content/park_content.h"
#include "content/park_layout.h"
#include "content/park_motion.h"
#include "engine/audio.h"
#include "engine/character.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/water.h"
#include "park/GameManagerScript.h"
#include "park/SoundManager.h"

namespace content {

const std::vector<StartPoint>& startPoints() {
  // On the avenues and walks around the plaza, never inside the attraction quarters.
  static const std::vector<StartPoint> kPoints = {
      {"Main Gate", {0, 0, -138}, 0},         {"Entrance Plaza", {0, 0, -100}, 0},
      {"South Avenue", {4, 0, -60}, 0},       {"Fun Fair Gate", {18, 0, -18}, 135},
      {"East Promenade", {60, 0, 4}, 90},     {"Fountain Plaza", {0, 0, -12}, 0},
      {"Water Park Gate", {-18, 0, 18}, -45}, {"West Promenade", {-60, 0, -4}, -90},
      {"North Avenue", {-4, 0, 60}, 0},       {"Pool Terrace", {-16, 0, 100}, -90},
      {"Lake Promenade", {60, 0, 60}, 45},    {"Picnic Lawn", {-60, 0, -60}, 225},
      {"Food Court", {30, 0, 30}, 45},        {"Park Centre", {0, 0, 8}, 0},
      {"East Gate", {138, 0, 0}, -90},        {"Rose Garden", {-30, 0, -30}, 225},
  };
  return kPoints;
}

namespace {

// A prop stands on its position: the point is the middle of its base.
eng::Object& prop(eng::Engine& e, const std::string& name, eng::Object& parent, eng::Vec3 position, eng::Vec3 size,
                  float yaw, const std::string& look, eng::Shape shape = eng::Shape::Box) {
  eng::Object& o = e.create(name, &parent);
  o.localPosition = position;
  o.localRotation = eng::Quat::euler(0, yaw, 0);
  o.localScale = size;
  auto& mesh = o.add<eng::MeshRenderer>();
  mesh.material = material(look);
  mesh.shape = shape;
  mesh.center = {0, 0.5f, 0};
  return o;
}

// A prop's solid: the box it is drawn in (a prop stands on its position).
eng::Object& solidProp(eng::Object& o) { return solid(o, {0, 0.5f, 0}); }

// Ground under a flat prop: a slab of the prop's own thickness whose top lies at y = 0, the
// walking level of the whole park.
eng::Object& ground(eng::Object& o) {
  const float y = o.localPosition->y, thick = o.localScale->y;
  solid(o, {0, -y / thick - 0.5f, 0});
  return o;
}

}  // namespace

const std::vector<GroundPatch>& parkWalks() {
  static const std::vector<GroundPatch> kWalks = {
      {"MainAvenue", {0, 0.01f, 0}, {8, 0.02f, 290}, 0, "Paving"},
      {"CrossAvenue", {0, 0.01f, 0}, {290, 0.02f, 8}, 0, "Paving"},
      {"WaterParkWalk", {-35, 0.01f, 35}, {6, 0.02f, 72}, -45, "Paving"},
      {"FunFairWalk", {35, 0.01f, -35}, {6, 0.02f, 72}, 135, "Paving"},
      {"LakePromenade", {55, 0.01f, 55}, {6, 0.02f, 100}, 45, "Boardwalk"},
      {"GardenWalk", {-45, 0.01f, -45}, {6, 0.02f, 100}, 45, "Gravel"},
      {"Plaza", {0, 0.015f, 0}, {30, 0.02f, 30}, 0, "Paving"},
  };
  return kWalks;
}

const GroundPatch* walkAt(eng::Vec3 p) {
  const std::vector<GroundPatch>& walks = parkWalks();
  for (auto w = walks.rbegin(); w != walks.rend(); ++w) {
    // In the patch's own axes: turned back by its yaw about its middle.
    const float a = -w->yaw * eng::kDegToRad;
    const float dx = p.x - w->position.x, dz = p.z - w->position.z;
    const float x = dx * std::cos(a) + dz * std::sin(a), z = -dx * std::sin(a) + dz * std::cos(a);
    if (std::fabs(x) <= w->size.x / 2 && std::fabs(z) <= w->size.z / 2) return &*w;
  }
  return nullptr;
}

const GroundPatch& parkLake() {
  static const GroundPatch kLake{"Lake", {90, 0.02f, 90}, {60, 0.02f, 45}, 0, "Water"};
  return kLake;
}

const std::vector<WaterBasin>& waterBasins() {
  // Deeper than the tallest walker's waist all the way to their walls, so every edge is one a
  // walker falls in over and a swimmer climbs out at.
  static const std::vector<WaterBasin> kBasins = {
      {"SplashPool", {-75, 0, 85}, 100, 30, 1.4f, "PoolTiles"},
      {"Lake", {90, 0.04f, 90}, 60, 45, 1.5f, "Stone"},
      {"BoatLake", {112, 0.03f, -118}, 40, 30, 1.5f, "Stone"},
  };
  return kBasins;
}

const char* groundLookAt(float x, float z) {
  auto within = [&](const GroundPatch& p) {
    const float a = -p.yaw * eng::kDegToRad;
    const float dx = x - p.position.x, dz = z - p.position.z;
    const float u = dx * std::cos(a) + dz * std::sin(a), v = -dx * std::sin(a) + dz * std::cos(a);
    return std::fabs(u) <= p.size.x / 2 && std::fabs(v) <= p.size.z / 2;
  };
  const auto& walks = parkWalks();
  for (auto it = walks.rbegin(); it != walks.rend(); ++it)
    if (within(*it)) return it->look;
  if (within(parkLake())) return parkLake().look;
  return "Grass";
}

namespace {

struct Rect {
  float x0, x1, z0, z1;
};

// The park's square of ground less the basins' holes, as few rectangles as a sweep along z
// gives: the lines through the holes' edges cut it into bands, each band into runs.
std::vector<Rect> groundAround(const std::vector<WaterBasin>& basins) {
  constexpr float kHalf = 150;
  std::vector<Rect> holes;
  std::vector<float> xs{-kHalf, kHalf}, zs{-kHalf, kHalf};
  for (const WaterBasin& b : basins) {
    const Rect h{b.surface.x - b.width / 2, b.surface.x + b.width / 2, b.surface.z - b.length / 2,
                 b.surface.z + b.length / 2};
    holes.push_back(h);
    xs.insert(xs.end(), {h.x0, h.x1});
    zs.insert(zs.end(), {h.z0, h.z1});
  }
  std::sort(xs.begin(), xs.end());
  std::sort(zs.begin(), zs.end());
  std::vector<Rect> out;
  for (size_t j = 0; j + 1 < zs.size(); ++j) {
    if (!(zs[j + 1] > zs[j])) continue;
    const float zm = (zs[j] + zs[j + 1]) / 2;
    bool running = false;  // a run of solid cells is open, from runFrom
    float runFrom = 0;
    for (size_t i = 0; i + 1 < xs.size(); ++i) {
      if (!(xs[i + 1] > xs[i])) continue;
      const float xm = (xs[i] + xs[i + 1]) / 2;
      const bool hole = std::any_of(holes.begin(), holes.end(),
                                    [&](const Rect& h) { return xm > h.x0 && xm < h.x1 && zm > h.z0 && zm < h.z1; });
      if (!hole && !running) {
        running = true;
        runFrom = xs[i];
      }
      if (hole && running) {
        out.push_back({runFrom, xs[i], zs[j], zs[j + 1]});
        running = false;
      }
    }
    if (running) out.push_back({runFrom, kHalf, zs[j], zs[j + 1]});
  }
  return out;
}

// A basin's floor and walls, solid, and the water that fills it. The walls stand a hair
// inside the hole, so they hide the terrain's cut sides and are what a swimmer meets.
void basin(eng::Engine& e, eng::Object& parent, const WaterBasin& b) {
  eng::Object& root = e.create(std::string(b.name) + "Basin", &parent);
  root.localPosition = {b.surface.x, 0, b.surface.z};
  const float floorY = b.surface.y - b.depth;
  constexpr float kWall = 0.02f;
  solid(visual(e, "Floor", root, {0, floorY - 0.1f, 0}, {b.width, 0.2f, b.length}, b.lining));
  const float wallHeight = -floorY, wallY = floorY / 2;
  solid(visual(e, "WallSouth", root, {0, wallY, -b.length / 2 + kWall / 2}, {b.width, wallHeight, kWall}, b.lining));
  solid(visual(e, "WallNorth", root, {0, wallY, b.length / 2 - kWall / 2}, {b.width, wallHeight, kWall}, b.lining));
  solid(visual(e, "WallWest", root, {-b.width / 2 + kWall / 2, wallY, 0}, {kWall, wallHeight, b.length}, b.lining));
  solid(visual(e, "WallEast", root, {b.width / 2 - kWall / 2, wallY, 0}, {kWall, wallHeight, b.length}, b.lining));
  auto& water = e.create(std::string(b.name) + "Water", &root).add<eng::Water>();
  water.center = {0, (b.surface.y + floorY) / 2, 0};
  water.size = {b.width, b.depth, b.length};
}

// Terrain, paths and decor. The terrain is the ground, one surface for the whole park round
// the basins: the walks and the plaza are drawn on it at its own height, so a walker's sweep
// down meets one solid where a slab under each walk would make it meet three (the surface
// under a point is walkAt's); fences, trees, lamps, benches, beds, the kiosk, the fountain and
// the entrance arch are solid.
eng::Object& environment(eng::Engine& e) {
  eng::Object& env = e.createTemplate("Environment");
  // Its top lies a little under the paths and the pool's water line, so both show over it.
  // It is laid in pieces round the water basins, whose floors lie deeper.
  eng::Object& terrain = e.create("Terrain", &env);
  int piece = 0;
  for (const Rect& r : groundAround(waterBasins()))
    ground(prop(e, "Terrain" + std::to_string(piece++), terrain, {(r.x0 + r.x1) / 2, -1.02f, (r.z0 + r.z1) / 2},
                {r.x1 - r.x0, 1, r.z1 - r.z0}, 0, "Grass"));
  for (const WaterBasin& b : waterBasins()) basin(e, env, b);

  eng::Object& paths = e.create("Paths", &env);
  for (const GroundPatch& walk : parkWalks()) prop(e, walk.name, paths, walk.position, walk.size, walk.yaw, walk.look);

  eng::Object& decor = e.create("Decor", &env);
  // The basin is round; its solid is the square that fits inside the rim.
  solid(prop(e, "Fountain", decor, {0, 0, 0}, {6, 1.2f, 6}, 0, "Stone", eng::Shape::Cylinder), {0, 0.5f, 0})
      .get<eng::BoxCollider>()
      ->size = {0.8f, 1, 0.8f};
  // The arch spans the avenue: its two piers and the lintel over the way through.
  prop(e, "EntranceArch", decor, {0, 0, -142}, {14, 6, 1}, 0, "PaintedWood");
  for (float side : {-1.0f, 1.0f})
    solidBox(e, side < 0 ? "ArchPierWest" : "ArchPierEast", decor, {side * 5.5f, 2.25f, -142}, {3, 4.5f, 1});
  solidBox(e, "ArchLintel", decor, {0, 5.25f, -142}, {14, 1.5f, 1});
  const GroundPatch& lake = parkLake();
  prop(e, lake.name, decor, lake.position, lake.size, lake.yaw, lake.look);
  solidProp(prop(e, "FoodKiosk", decor, {32, 0, 22}, {5, 3, 4}, 0, "PaintedWood"));
  solidProp(prop(e, "RoseBeds", decor, {-32, 0, -38}, {10, 0.5f, 6}, 0, "Roses"));
  const eng::Vec3 trees[] = {{-12, 0, -30}, {12, 0, -30},  {-12, 0, -80}, {12, 0, -80}, {-30, 0, 12},
                             {30, 0, 12},   {-80, 0, 12},  {80, 0, 12},   {12, 0, 80},  {12, 0, 120},
                             {-75, 0, -75}, {-50, 0, -95}, {45, 0, 70},   {70, 0, 40}};
  for (size_t i = 0; i < std::size(trees); ++i) {
    // The crown is out of reach; the trunk is what a walker meets.
    eng::Object& tree = prop(e, "Tree" + std::to_string(i), decor, trees[i], {3, 6, 3}, 0, "Tree", eng::Shape::Sphere);
    tree.get<eng::MeshRenderer>()->mesh = models::tree();
    solid(tree, {0, 0.5f, 0}).get<eng::BoxCollider>()->size = {0.15f, 1, 0.15f};
  }
  for (int i = 0; i < 8; ++i) {
    float z = -130.0f + 35.0f * i;
    solidProp(
        prop(e, "Lamp" + std::to_string(i), decor, {5.5f, 0, z}, {0.3f, 4, 0.3f}, 0, "Metal", eng::Shape::Cylinder))
        .get<eng::MeshRenderer>()
        ->mesh = models::lamp();
    solidProp(prop(e, "Bench" + std::to_string(i), decor, {-5.5f, 0, z + 8}, {2, 0.8f, 0.6f}, 90, "PaintedWood"))
        .get<eng::MeshRenderer>()
        ->mesh = models::bench();
  }
  solidProp(prop(e, "FenceNorth", decor, {0, 0, 149}, {300, 2, 0.3f}, 0, "Fence"));
  solidProp(prop(e, "FenceSouth", decor, {0, 0, -149}, {300, 2, 0.3f}, 0, "Fence"));
  solidProp(prop(e, "FenceEast", decor, {149, 0, 0}, {0.3f, 2, 300}, 0, "Fence"));
  solidProp(prop(e, "FenceWest", decor, {-149, 0, 0}, {0.3f, 2, 300}, 0, "Fence"));
  return env;
}

SoundManager& sounds(eng::Engine& e) {
  eng::Object& root = e.create("SoundManager");
  auto& manager = root.add<SoundManager>();
  struct Channel {
    SoundManager::Source SoundManager::*field;
    const char* name;
    const char* clip;
    bool loop;
    float volume;
  };
  const Channel channels[] = {
      {&SoundManager::ElephantSound, "ElephantSound", "ElephantCall", true, 0.8f},
      {&SoundManager::HorseSound, "HorseSound", "HorseCall", true, 0.8f},
      {&SoundManager::SlidSound, "SlidSound", "SlideWhoosh", true, 0.9f},
      {&SoundManager::SlideEndSound, "SlideEndSound", "Splash", false, 1.0f},
      {&SoundManager::SwimmingSound, "SwimmingSound", "WaterAmbience", true, 0.6f},
      {&SoundManager::AudienceSound, "AudienceSound", "CheeringAudience", true, 0.7f},
      {&SoundManager::yahooosound, "yahooosound", "YahooCheer", false, 1.0f},
      {&SoundManager::LiftSound, "LiftSound", "LiftMotor", true, 0.6f},
  };
  for (const Channel& s : channels) {
    auto& source = e.create(s.name, &root).add<eng::SoundSource>();
    source.clip = soundClip(s.clip);
    source.loop = s.loop;
    source.volume = s.volume;
    manager.*(s.field) = &source;
  }
  return manager;
}

eng::Object& startPointObjects(eng::Engine& e, eng::Object& world, GameManagerScript& gm) {
  eng::Object& group = e.create("StartPoints", &world);
  const auto& points = startPoints();
  for (size_t n = 0; n < points.size(); ++n) {
    eng::Object& p = e.create("StartPoint" + std::to_string(n), &group);
    p.localPosition = points[n].position;
    p.localRotation = eng::Quat::euler(0, points[n].yaw, 0);
    gm.CharacterPositions.push_back(p.handle());
  }
  return group;
}

// The HUD keeps to the screen's corners: the coins and their buttons top left, pause and the
// map top right, and the controls under the thumbs along the bottom.
void hud(eng::Engine& e, eng::Object& canvas, GameManagerScript& gm) {
  eng::Object& hud = e.create("HUD", &canvas);
  pin(uiCoinIcon(e, "CoinIcon", hud, -580, 310, 56, 56).object(), eng::UiAnchor::topLeft());
  // The one balance on screen: the coin wallet credits into it and tickets and tubes show what
  // they leave in it.
  gm.cashText = &uiLabel(e, "CoinText", hud, -480, 310, 160, 56, "0");
  pin(gm.cashText->object(), eng::UiAnchor::topLeft());
  gm.cashText->object().add<CoinCounter>();
  eng::Button& pause = uiButton(e, "PauseButton", hud, 590, 310, 80, 80, "II");
  pin(pause.object(), eng::UiAnchor::topRight());
  pause.bind(gm, "PauseGame");
  eng::Button& coins = uiButton(e, "FreeCoinsButton", hud, -500, 230, 240, 70, "Free coins");
  pin(coins.object(), eng::UiAnchor::topLeft());
  coins.bind(gm, "ShowRewardedAd");

  eng::Object& bar = asScreen(uiPanel(e, "CharacterBar", canvas, 0, 0, 680, 380));
  uiLabel(e, "CharacterBarTitleText", bar, 0, 140, 500, 60, "Change character");
  for (int i = 0; i < kCharacterCount; ++i) {
    const float x = i < 4 ? -240.0f + 160.0f * static_cast<float>(i) : -160.0f + 160.0f * static_cast<float>(i - 4);
    uiButton(e, "ChangeCharacterButton" + std::to_string(i), bar, x, i < 4 ? 50 : -50, 140, 80,
             roster()[static_cast<size_t>(i)].name)
        .bind(gm, "ChangeCharacter", i);
  }
  uiCloseButton(e, "CloseCharactersButton", bar, 0, -140, "Close");
  bar.setActive(false);
  eng::Button& characters = uiButton(e, "CharactersButton", hud, -500, 150, 240, 70, "Characters");
  pin(characters.object(), eng::UiAnchor::topLeft());
  characters.onPressCode.push_back([panel = bar.handle()] {
    if (eng::Object* p = panel.get()) p->setActive(true);
  });

  gm.Map = pin(uiImage(e, "Map", canvas, 510, 150, 220, 220).object(), eng::UiAnchor::topRight()).handle();

  eng::Object& walking = e.create("PlayerContols", &canvas);
  eng::Image& stick = uiImage(e, "MoveStick", walking, -470, -210, 220, 220);
  pin(stick.object(), eng::UiAnchor::bottomLeft());
  stick.picture = icon(Icon::Stick);
  stick.color = {1, 1, 1, 0.85f};
  auto& move = stick.object().add<eng::TouchControl>();
  move.stick = true;
  move.axisY = "Vertical";
  // Held: the walker runs; pressed: it jumps (the controller reads the "Run" and "Jump" axes).
  const struct {
    const char* name;
    float x, y, size;
    const char* axis;
    Icon symbol;
  } buttons[] = {{"RunButton", 360, -250, 120, "Run", Icon::Run}, {"JumpButton", 530, -220, 150, "Jump", Icon::Jump}};
  for (const auto& b : buttons) {
    eng::Image& face = uiImage(e, b.name, walking, b.x, b.y, b.size, b.size);
    pin(face.object(), eng::UiAnchor::bottomRight());
    face.picture = icon(b.symbol);
    face.color = {1, 1, 1, 0.85f};
    face.object().add<eng::TouchControl>().axis = b.axis;
  }
  gm.PlayerContols = walking.handle();

  eng::Object& driving = e.create("CarControls", &canvas);
  const struct {
    const char* name;
    float x, w, h;
    const char* axis;
    float value;
    Icon symbol;
    eng::UiAnchor corner;
  } pedals[] = {{"SteerLeftPedal", -540, 130, 130, "Horizontal", -1, Icon::ArrowLeft, eng::UiAnchor::bottomLeft()},
                {"SteerRightPedal", -380, 130, 130, "Horizontal", 1, Icon::ArrowRight, eng::UiAnchor::bottomLeft()},
                {"BrakePedal", 380, 130, 130, "Vertical", -1, Icon::Brake, eng::UiAnchor::bottomRight()},
                {"GasPedal", 540, 130, 130, "Vertical", 1, Icon::Gas, eng::UiAnchor::bottomRight()}};
  for (const auto& p : pedals) {
    eng::Image& image = uiImage(e, p.name, driving, p.x, -240, p.w, p.h);
    pin(image.object(), p.corner);
    image.picture = icon(p.symbol);
    auto& pedal = image.object().add<eng::TouchControl>();
    pedal.axis = p.axis;
    pedal.value = p.value;
  }
  driving.setActive(false);
  gm.CarControls = driving.handle();

  eng::Button& exit = uiButton(e, "ExitButton", canvas, 540, -60, 160, 70, "Exit");
  pin(exit.object(), eng::UiAnchor::right());
  exit.bind(gm, "ExitButtonclicked");
  exit.object().setActive(false);
  gm.ExitButton = exit.object().handle();
}

void dialogs(eng::Engine& e, eng::Object& canvas, GameManagerScript& gm) {
  // A screen of its own while it shows, so it has a way out besides walking off.
  eng::Object& ticket = asScreen(uiPanel(e, "TicketBoxDialouge", canvas, 0, 0, 640, 400));
  gm.ObjectiveText = &uiLabel(e, "ObjectiveText", ticket, 0, 110, 480, 90, "");
  gm.PriceText = &uiLabel(e, "PriceText", ticket, -100, 20, 180, 60, "");
  uiCoinIcon(e, "TicketCoinIcon", ticket, 100, 20, 48, 48);
  uiButton(e, "BuyTicketButton", ticket, -140, -120, 240, 80, "Buy ticket").bind(gm, "BuyTicket");
  uiButton(e, "WatchVideoTicketButton", ticket, 140, -120, 240, 80, "Watch video").bind(gm, "WatchVideoTicketBox");
  eng::Object& close = uiCloseButton(e, "CloseTicketButton", ticket, 280, 160, "X").object();
  close.get<eng::UiRect>()->width = close.get<eng::UiRect>()->height = 60;
  ticket.setActive(false);
  gm.TicketBoxDialouge = ticket.handle();

  eng::Object& tubes = asScreen(uiPanel(e, "TubeSelectionPanel", canvas, 0, 0, 1000, 480));
  uiLabel(e, "TubeTitleText", tubes, 0, 190, 600, 60, "Pick your tube");
  tubes.setActive(false);
  gm.TubeSelectionPanel = tubes.handle();

  eng::Object& pause = asScreen(uiPanel(e, "PauseDial", canvas, 0, 0, 560, 460));
  uiLabel(e, "PauseTitleText", pause, 0, 160, 400, 70, "Paused");
  uiButton(e, "ResumeButton", pause, 0, 50, 300, 80, "Resume").bind(gm, "Resume");
  uiButton(e, "RestartButton", pause, 0, -50, 300, 80, "Restart").bind(gm, "RestartClicked");
  uiButton(e, "HomeButton", pause, 0, -150, 300, 80, "Home").bind(gm, "HomeClicked");
  addAdCaller(e, "PauseAdCaller", &pause, AdsCallerKestrix::Pause);
  pause.setActive(false);
  gm.PauseDial = pause.handle();
}

}  // namespace

void buildParkScene(eng::Engine& e) {
  // The manager comes first, so it is published before anything else in the park wakes.
  auto& gm = e.create("GameManager").add<GameManagerScript>();
  sounds(e);
  addConnectivityProbe(e);

  eng::Object& world = e.create("World");
  addParkAmbience(e, world);
  eng::Object& playerCam = e.create("PlayerCam", &world);
  playerCam.localPosition = {0, 2.5f, -5};
  gm.PlayerCam = playerCam.handle();
  playerCam.add<eng::CameraRig>();
  // The walking view looks over the character's shoulder from above and behind the rig.
  eng::Object& playerView = e.create("PlayerView", &playerCam);
  playerView.localPosition = {0, 3, -6};
  playerView.localRotation = eng::Quat::euler(18, 0, 0);
  viewCamera(playerView);
  // Dragging orbits it round the walker and the wheel zooms; it keeps in front of solids.
  playerView.add<WalkingView>();
  eng::Object& swingsCam = e.create("SwingsCamera", &world);
  swingsCam.localPosition = {0, 8, -12};
  viewCamera(swingsCam);
  swingsCam.setActive(false);
  gm.SwingsCamera = swingsCam.handle();
  // Interstitials of the park are requested by switching this on; it stays off until then.
  eng::Object& adCaller = addAdCaller(e, "AdCallerObject", &world, AdsCallerKestrix::GameEnd).object();
  adCaller.setActive(false);
  gm.AdCallerObject = adCaller.handle();
  startPointObjects(e, world, gm);

  eng::Object& canvas = uiCanvas(e);
  hud(e, canvas, gm);
  dialogs(e, canvas, gm);
  // A ticket or a tube the coins do not cover offers the coin store over its dialog.
  canvas.add<StoreOnShortfall>().store = coinStorePanel(e, canvas).handle();
  // Leaving a ride ends a round of play: the exit button shows the game-end interstitial, and
  // the manager switches the caller off again 2 s later.
  gm.ExitButton->get<eng::Button>()->onPressCode.push_back([caller = adCaller.handle()] {
    if (eng::Object* c = caller.get()) c->setActive(true);
  });

  gm.Environment = environment(e).handle();
  CharacterTemplates characters = addCharacterTemplates(e);
  gm.Characters = characters.walking;
  gm.FakeCharacters = characters.seated;

  ParkContent park{e, gm, world, canvas};
  addAttractions(park);
  addWaterPark(park);
  addRadar(park);
  addParkMotion(park);
}

}  // namespace content
