/*
 * Adds the radar and the moving decoration to a park that is already built. One entry point sets
 * up a camera that draws marks from above into the park's map image, with a frame and colour key
 * around it, and hands the radar script its templates and the objects to follow. The other creates
 * switchable cameras, the component that cycles them, and a handful of turning or colour-changing
 * props. Both find their targets by name below the park's world, so the rides have to exist first,
 * and a renamed ride must be renamed here too.
 */
#include "content/park_motion.h"

#include <algorithm>
#include <cmath>

#include <memory>
#include <string>

#include "characters/CameraController.h"
#include "characters/CameraTarget.h"
#include "characters/LightAnimator.h"
#include "characters/MouseLook.h"
#include "characters/MyCameraRotator.h"
#include "characters/RadarScript.h"
#include "characters/RotateSample.h"
#include "characters/RotationHelper.h"
#include "characters/Rotator.h"
#include "characters/SimpleLookAt.h"
#include "characters/ViewCycle.h"
#include "characters/camerarotate.h"
#include "characters/camerazoom.h"
#include "content/builders.h"
#include "content/pictures.h"
#include "engine/render.h"
#include "engine/layers.h"
#include "engine/log.h"

namespace content {

using eng::Object;
using eng::Vec3;

namespace {

// Used twice in addRadar, for the script's switching distance and, enlarged, for the camera's
// view, so changing it here keeps the two in step.
constexpr float kRadarRadius = 40;  // metres of park the radar shows around the player

// The kind is the suffix of both the template's name and its material. The legend reads the same
// materials, so a new kind needs a "RadarIcon" material under that name.
Object& iconTemplate(eng::Engine& e, const std::string& kind, Vec3 size) {
  Object& t = e.createTemplate("RadarIcon" + kind);
  // Made flat on the map (turned 90 degrees about x), so the icon's own y is the map's depth.
  // The mark is on the icon's own object, whose layer the radar switches.
  t.localScale = size;
  t.add<eng::MeshRenderer>().material = material("RadarIcon" + kind);
  return t;
}

// A missing name is logged and its null still goes back to the caller, so the tracked list keeps
// its length and order.
eng::Handle<Object> tracked(ParkContent& park, const std::string& name) {
  Object* o = park.world.find(name);
  if (!o) eng::log::error("park: the radar has no attraction \"" + name + "\" to track");
  return o;
}

// A frame round the radar's picture, and beside it what each colour of mark stands for.
void radarFrameAndLegend(eng::Engine& e, Object& map) {
  // The map object must carry a UiRect, since the frame and the legend are sized and placed from
  // it.
  const eng::UiRect& box = *map.get<eng::UiRect>();
  uiImage(e, "MapFrame", map, 0, 0, box.width, box.height).picture = radarFramePicture();
  const float left = -box.width / 2 - 80, top = box.height / 2 - 80;
  Object& legend = uiPanel(e, "MapLegend", map, left - 4, top - 56, 136, 150);
  legend.get<eng::Image>()->color = {0.05f, 0.12f, 0.2f, 0.7f};
  const struct {
    const char* kind;
    const char* text;
  } kinds[] = {{"Swing", "Swings"}, {"Lift", "Slides"}, {"Animal", "Animal ride"}, {"Boat", "Boat"}, {"Car", "Cars"}};
  for (size_t i = 0; i < std::size(kinds); ++i) {
    // Rows fall at 56, 28, 0, -28 and -56, even about the panel's middle. A sixth would land at
    // -84, past the half-height of 75.
    const float y = 56 - 28 * static_cast<float>(i);
    eng::Image& swatch = uiImage(e, std::string("Legend") + kinds[i].kind, legend, -50, y, 16, 16);
    // The swatch takes its colour from the material the icons wear, so the key agrees with the
    // marks.
    swatch.color = material(std::string("RadarIcon") + kinds[i].kind)->color;
    eng::Label& text = uiLabel(e, std::string("Legend") + kinds[i].kind + "Text", legend, 14, y, 96, 24, kinds[i].text);
    text.maxSize = 20;
  }
}

}  // namespace

// Builds the rig with its arrow and camera first, then the script that is given them. The
// attractions are looked up last, by the names their builders gave them.
void addRadar(ParkContent& park) {
  eng::Engine& e = park.engine;
  Object& rig = e.create("Radar", &park.world);
  Object& arrow = e.create("RadarArrow", &rig);
  // The player's arrow: a chevron pointing the way it heads, over a stem.
  const int radarLayer = eng::layerNamed("Radar");
  // Each wing is 9 long and leans 35 degrees inwards. Half its length times sin 35 is about 2.6,
  // the same as its sideways offset, so the two front ends meet at x = 0 and form the point.
  for (float side : {-1.0f, 1.0f}) {
    Object& wing = visual(e, side < 0 ? "ArrowWingLeft" : "ArrowWingRight", arrow, {side * 2.6f, 1, 1.3f},
                          {2.4f, 0.1f, 9}, "RadarArrow");
    wing.localRotation = eng::Quat::euler(0, -side * 35, 0);
    wing.layer = radarLayer;
  }
  visual(e, "ArrowMark", arrow, {0, 1, 0}, {2.4f, 0.1f, 8}, "RadarArrow").layer = radarLayer;
  Object& view = e.create("RadarView", &rig);
  view.localPosition = {0, 60, 0};
  view.localRotation = eng::Quat::euler(90, 0, 0);
  // The radar's picture: its marks seen from above, drawn into the park's map image.
  auto& map = view.add<eng::Camera>();
  // 40 x 1.15 = 46, a margin beyond the switching distance, so marks near that limit are not cut
  // by the picture's edge.
  map.orthographicSize = kRadarRadius * 1.15f;
  // A mask with a single bit: the camera draws the Radar layer alone, which is why the arrow's
  // parts are put on it above.
  map.layers = 1u << eng::layerNamed("Radar");
  map.farClip = 200;
  map.background = {0.08f, 0.3f, 0.25f, 1};
  // Without a map image the radar is still built, but its camera gets no target and the frame and
  // legend are left out.
  if (eng::Object* image = park.gm.Map.get()) {
    map.target = image->get<eng::Image>();
    radarFrameAndLegend(e, *image);
  }
  // The icons hang from the world and not from the rig, so moving or turning the rig does not
  // carry them along.
  Object& icons = e.create("RadarIcons", &park.world);

  auto& radar = rig.add<RadarScript>();
  radar.radarTemplateSwing = iconTemplate(e, "Swing", {3, 3, 0.1f});
  radar.radarTemplateLift = iconTemplate(e, "Lift", {3, 3, 0.1f});
  radar.radarTemplateAnimal = iconTemplate(e, "Animal", {3, 3, 0.1f});
  radar.radarTemplateBoat = iconTemplate(e, "Boat", {3, 3, 0.1f});
  radar.radarTemplateCar = iconTemplate(e, "Car", {3, 3, 0.1f});
  radar.radarParent = icons;
  radar.switchDistance = kRadarRadius;
  radar.Arrow = arrow;
  for (int i = 1; i <= 8; ++i) radar.trackedObjects.push_back(tracked(park, "Swing" + std::to_string(i)));
  for (int i = 1; i <= 3; ++i) radar.trackedObjects.push_back(tracked(park, "SlideTower" + std::to_string(i)));
  for (const char* name : {"Elephant", "Boat", "Car", "FreeCar"}) radar.trackedObjects.push_back(tracked(park, name));
}

void addParkMotion(ParkContent& park) {
  eng::Engine& e = park.engine;
  Object& group = e.create("ParkMotion", &park.world);

  // Cameras that a view can be switched to.
  // The orbit starts 14 m south of the breakdancer, 20 degrees above its base, where it sees
  // the whole ride turn.
  Object& orbit = e.create("FairOrbitCam", &group);
  // The 14 m run along the slope: 14 x sin 20 = 4.8 up and 14 x cos 20 = 13.2 back from z = -12.
  // Change this together with rotator.distance and the pitch below.
  orbit.localPosition = {46, 4.8f, -25.2f};
  orbit.localRotation = eng::Quat::euler(20, 0, 0);
  auto& rotator = orbit.add<MyCameraRotator>();
  rotator.target = park.world.find("FairRides/Breakdancer");
  rotator.distance = 14;
  viewCamera(orbit);
  orbit.setActive(false);
  Object& watch = e.create("TopspinWatchCam", &group);
  watch.localPosition = {70, 5, -112};
  // Despite its name, the field is given the object to look at, found by its path inside the
  // ride's model.
  watch.add<CameraTarget>().m_TargetOffset = park.world.find("FairRides/Topspin/rotationsarm_achse/gondel");
  viewCamera(watch);
  watch.setActive(false);
  Object& figure = e.create("FigureCam", &group);
  auto& follow = figure.add<CameraController>();
  follow.offset = {0, 2, -4};
  follow.angle = {15, 0, 0};
  viewCamera(figure);
  figure.setActive(false);
  Object& free = e.create("FreeLookCam", &group);
  free.localPosition = {0, 3, -20};
  free.add<camerarotate>();
  free.add<camerazoom>();
  free.add<MouseLook>();
  viewCamera(free);
  free.setActive(false);
  // The view button in the HUD (and V) goes through them and back to the walking view.
  auto& cycle = group.add<ViewCycle>();
  cycle.views = {orbit.handle(), watch.handle(), figure.handle(), free.handle()};
  // The cycle is complete by now, so a park without a HUD loses just the button.
  if (Object* hud = park.canvas.find("HUD")) {
    eng::Button& view = uiButton(e, "ViewButton", *hud, 440, 310, 140, 70, "View");
    view.bind(cycle, "NextView");
    pin(view.object(), eng::UiAnchor::topRight());
  } else {
    eng::log::error("addParkMotion: the park has no HUD for the view button");
  }

  // Decorative movers.
  Object& sign = visual(e, "FairGateSign", group, {20, 5, -6}, {4, 1.2f, 0.2f}, "FairSign");
  auto& turn = sign.add<Rotator>();
  turn.curve.keys = {{0, 0}, {3, 1}};  // winds up over three seconds
  turn.speed = 0.75f;

  Object& mill = e.create("Windmill", &group);
  mill.localPosition = {-60, 0, -75};
  visual(e, "MillTower", mill, {0, 4, 0}, {2, 8, 2}, "PaintedWood");
  Object& sails = e.create("WindmillSails", &mill);
  sails.localPosition = {0, 7.5f, -1.2f};
  // The blades are built in the y-z plane, 0.2 thin along x. The quarter turn lays that thin side
  // along z, so the cross faces outwards and clears the tower's front at z = -1 by 0.1 m.
  sails.localRotation = eng::Quat::euler(0, 90, 0);
  visual(e, "SailA", sails, {}, {0.2f, 9, 1}, "Canvas");
  visual(e, "SailB", sails, {}, {0.2f, 1, 9}, "Canvas");
  auto& helper = sails.add<RotationHelper>();
  helper.duration = 6;
  helper.rotation = 360;

  Object& wheel = e.create("PrizeWheel", &group);
  wheel.localPosition = {24, 2.5f, -40};
  // A round face turning about the wheel's z axis: a disc standing square to it.
  visual(e, "WheelFace", wheel, {}, {3, 0.2f, 3}, "PrizeWheel", eng::Shape::Cylinder).localRotation =
      eng::Quat::euler(90, 0, 0);
  // Parented to the group and not to the wheel, or the stand would spin with it.
  visual(e, "WheelStand", group, {24, 1.1f, -40.3f}, {0.3f, 2.2f, 0.3f}, "Metal", eng::Shape::Cylinder);
  auto& sample = wheel.add<RotateSample>();
  sample.rotationAngle = "z";
  sample.TotalRotation = 3;
  sample.time = 5;
  sample.easeType = eng::Ease::EaseOutCubic;
  sample.loopType = eng::Loop::PingPong;

  Object& mascot = e.create("Mascot", &group);
  mascot.localPosition = {8, 0, -6};
  // Raised by half its height of 2.2 so that its feet rest on the ground.
  visual(e, "MascotFigure", mascot, {0, 1.1f, 0}, {0.9f, 2.2f, 0.7f}, "MascotCostume");
  mascot.add<SimpleLookAt>();

  Object& lights = e.create("FairLights", &group);
  lights.localPosition = {20, 4, -4};
  auto& bulbs = lights.add<LightAnimator>();
  // The bulbs below share this one material, so a change of its texture shows on them all at once.
  bulbs.material = material("FairBulbs");
  // Each frame of the cycle lights the bulbs in its colour, brightest in the middle.
  const struct {
    const char* name;
    unsigned char r, g, b;
  } frames[] = {{"BulbsRed", 255, 70, 60}, {"BulbsYellow", 255, 220, 70}, {"BulbsBlue", 80, 150, 255}};
  for (const auto& frame : frames) {
    auto pic = std::make_shared<eng::Picture>();
    pic->width = pic->height = 8;
    std::vector<unsigned char> rgba;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        // Distance from the middle of the 8 x 8 grid, which lies between pixels at 3.5. A corner
        // has d = 0.99 and a glow of 0.505, turning 255 into 128; a middle pixel has a glow of
        // 0.93, giving 236.
        const float d = std::hypot(static_cast<float>(x) - 3.5f, static_cast<float>(y) - 3.5f) / 5;
        const float glow = 1 - 0.5f * std::min(1.0f, d);
        rgba.insert(rgba.end(), {static_cast<unsigned char>(frame.r * glow), static_cast<unsigned char>(frame.g * glow),
                                 static_cast<unsigned char>(frame.b * glow), 255});
      }
    pic->setPixels(std::move(rgba));
    pic->source = frame.name;
    bulbs.textures.push_back(pic);
  }
  bulbs.speed = 4;
  // Six bulbs 2 m apart, from x = -5 to 5, centred on the lights' own position.
  for (int i = 0; i < 6; ++i)
    visual(e, "Bulb" + std::to_string(i), lights, {-5.0f + 2.0f * static_cast<float>(i), 0, 0}, {0.4f, 0.4f, 0.4f},
           "FairBulbs")
        .get<eng::MeshRenderer>()
        ->material = bulbs.material;
}

}  // namespace content
