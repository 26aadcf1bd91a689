// The tubes of the slide towers and the tube panel's buttons. Tube numbers index
// GameManagerScript::Tubes and TubePrices:
//   0 "TubeSingle"       the plain ring, free
//   1 "BananaTubeNew2"   banana boat
//   2 "fishnew"          fish, with its own handles and footrests for the rider
//   3 "TubeDoubleTube"   two-seat ring
// A tube template:
//   <Name>               SlideScript, Body (kinematic), its trigger volume, PathMover
//     TubeController     first child: the chase camera aims at it, steering shifts it
//       TubeMesh, KidPos (riders 0 … 2), PlayerPos (riders 3 … 6)
//     TubeView           the rider's camera while the tube runs
//       FishHandles      fish only: IKPointForFish with LeftHandle, RightHandle,
//                        LeftFootrest, RightFootrest
// The panel "TubeSelectionPanel" (park.cpp) gets, for each tube n, "TubeButton<n>" (SelectTube)
// and, for the tubes that cost coins, "TubeVideoButton<n>" (SelectTubeOnVideo).
#include <iterator>
#include <string>

#include "characters/IKPointForFish.h"
#include "content/builders.h"
#include "content/family_places.h"
#include "content/figures/figures.h"
#include "content/models.h"
#include "content/pictures.h"
#include "content/prices.h"
#include "content/water.h"
#include "engine/render.h"
#include "engine/log.h"
#include "engine/path.h"
#include "engine/physics.h"
#include "roster/roster.h"
#include "water/SlideScript.h"

namespace content::water {

using eng::Object;
using eng::Vec3;

namespace {

constexpr int kTubeIconSize = 128;  // pixels a side of a tube's picture on the panel

struct TubePlan {
  const char* name;
  const char* caption;
  const char* look;
  Vec3 size;  // of the trigger volume
};

// In tube-number order, as the prices are.
const TubePlan kTubes[] = {
    {"TubeSingle", "Ring", "TubeBlueRing", {1.5f, 0.7f, 1.5f}},
    {"BananaTubeNew2", "Banana", "TubeBanana", {1.2f, 0.8f, 2.6f}},
    {"fishnew", "Fish", "TubeFish", {1.4f, 0.9f, 2.4f}},
    {"TubeDoubleTube", "Double", "TubeDoubleRing", {1.6f, 0.7f, 2.8f}},
};

static_assert(sizeof(kTubes) / sizeof(kTubes[0]) == prices::kTubes.size());

Object& tube(eng::Engine& e, const TubePlan& plan) {
  Object& t = e.createTemplate(plan.name);
  auto& body = t.add<eng::Body>();
  body.kinematic = true;  // the path mover carries it
  body.useGravity = false;
  body.freezeRotation = true;
  addZone(t, {}, plan.size);
  t.add<eng::PathMover>();

  Object& controller = e.createTemplate("TubeController", &t);
  Object& mesh = e.createTemplate("TubeMesh", &controller);
  auto& look = mesh.add<eng::MeshRenderer>();
  look.material = material(plan.look);
  look.shape = eng::Shape::Cylinder;
  look.mesh = models::tube(plan.caption, plan.size);
  Object& kid = e.createTemplate("KidPos", &controller);
  kid.localPosition = {0, 0.2f, 0};
  Object& older = e.createTemplate("PlayerPos", &controller);
  older.localPosition = {0, 0.3f, -0.1f};
  // The rider's view down the slide, from behind and above the tube: the chase view of slides 1
  // and 3 (on slide 2 the chase camera takes the view from it once it follows the tube).
  Object& view = e.createTemplate("TubeView", &t);
  view.localPosition = {0, 2.2f, -4.5f};
  view.localRotation = eng::Quat::euler(16, 0, 0);
  viewCamera(view);

  auto& slide = t.add<SlideScript>();
  slide.TubeController = controller;
  slide.KidPos = kid;
  slide.PlayerPos = older;
  return t;
}

void fishHandles(eng::Engine& e, Object& fish) {
  Object& holder = e.createTemplate("FishHandles", fish.find("TubeController"));
  auto& points = holder.add<IKPointForFish>();
  auto point = [&](const char* name, Vec3 at) {
    Object& p = e.createTemplate(name, &holder);
    p.localPosition = at;
    return eng::Handle<Object>(p);
  };
  points.leftHand = point("LeftHandle", {-0.25f, 0.7f, 0.45f});
  points.rightHand = point("RightHandle", {0.25f, 0.7f, 0.45f});
  points.LeftFoot = point("LeftFootrest", {-0.2f, 0.15f, 0.7f});
  points.RightFoot = point("RightFootrest", {0.2f, 0.15f, 0.7f});
  // The handles are within every family's reach; the footrests are placed for the rider's
  // family as the vehicles' are, from its seat and at the scale the tube gives the figure.
  auto& footrests = holder.add<FamilyPlaces>();
  FamilyPlaces::Point left{points.LeftFoot, {}}, right{points.RightFoot, {}};
  const int familyFigure[] = {0, 1, 3, 5};  // one character of each family, in family order
  const std::string copyName = fish.name + "(Clone)";
  for (size_t f = 0; f < 4; ++f) {
    const int character = familyFigure[f];
    const char* seatPath = roster::sitsInKidSeat(character) ? "TubeController/KidPos" : "TubeController/PlayerPos";
    const Object* seat = fish.find(seatPath);
    const float scale = SlideScript::figureScale(copyName, character);
    const Vec3 foot = figures::seatedHold(character).foot * scale;
    right.localPosition[f] = seat->localPosition + foot;
    left.localPosition[f] = seat->localPosition + Vec3{-foot.x, foot.y, foot.z};
  }
  footrests.points = {left, right};
}

}  // namespace

void addTubes(ParkContent& park) {
  eng::Engine& e = park.engine;
  GameManagerScript& gm = park.gm;
  for (const TubePlan& plan : kTubes) {
    Object& t = tube(e, plan);
    if (std::string(plan.name) == "fishnew") fishHandles(e, t);
    gm.Tubes.push_back(t);
  }
  gm.TubePrices.assign(prices::kTubes.begin(), prices::kTubes.end());

  Object* panel = gm.TubeSelectionPanel.get();
  if (!panel) {
    eng::log::error("water park: the park has no TubeSelectionPanel for the tube buttons");
    return;
  }
  const float columns[] = {-360, -120, 120, 360};
  for (size_t n = 0; n < std::size(kTubes); ++n) {
    const TubePlan& plan = kTubes[n];
    const int coins = prices::kTubes[n];
    const float x = columns[n];
    const int no = static_cast<int>(n);
    const std::string number = std::to_string(n);
    const std::string price = coins == 0 ? "Free" : std::to_string(coins) + " coins";
    // The tube's own model as the first park built has it, painted the first time it is shown.
    static std::shared_ptr<const eng::Picture> pictures[std::size(kTubes)];
    if (!pictures[n]) {
      const eng::MeshRenderer& r = *gm.Tubes[n]->find("TubeController/TubeMesh")->get<eng::MeshRenderer>();
      eng::Picture p = modelPicture(r.mesh ? r.mesh : eng::shapeMesh(r.shape), r.material->color, kTubeIconSize);
      p.source = std::string("tube ") + plan.caption;
      pictures[n] = std::make_shared<const eng::Picture>(std::move(p));
    }
    uiImage(e, "TubeIcon" + number, *panel, x, 70, 150, 150).picture = pictures[n];
    uiLabel(e, "TubeName" + number, *panel, x, -20, 200, 40, plan.caption);
    uiButton(e, "TubeButton" + number, *panel, x, -90, 200, 70, price).bind(gm, "SelectTube", no);
    if (coins > 0)
      uiButton(e, "TubeVideoButton" + number, *panel, x, -175, 200, 70, "Watch video")
          .bind(gm, "SelectTubeOnVideo", no);
  }
}

}  // namespace content::water
