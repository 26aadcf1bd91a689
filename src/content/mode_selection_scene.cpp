// The start-point selection ("ModeSelection"), with n = 0 … 15 the start point.
// Buttons: "StartPointButton<n>" in the list "StartPointList", "BackButton", "NextButton".
// Labels: "TitleText", "LoadingText"; every button also shows its caption (the start point's
//   name) as a label of the same name.
// Other objects: "ParkMap" with a dot "StartPointDot<n>" where each start point lies, "GlowImage"
//   (the outline round the chosen button, on start point 13 until a choice), "ChosenPointPin"
//   on the map at the chosen point with its name "ChosenPointText",
//   "ModeSelection" (ModeSelectinScript), "Loading", "CheckInternetConnectivity" and "AdsCaller"
//   (the selection interstitial caller).
#include "content/ad_kit.h"
#include "content/ambience.h"
#include "content/builders.h"
#include "content/pictures.h"
#include "engine/inspect.h"
#include "engine/store.h"
#include "progress/keys.h"
#include "menus/ModeSelectinScript.h"

namespace content {

namespace {

// Puts the pin on the map's dot of the start point stored under "ModeNo", with its name over it,
// so the map shows which point the chosen button stands for.
class ChosenPointMark : public eng::Behaviour {
 public:
  eng::Handle<eng::Object> pin;
  eng::Handle<eng::Label> name;
  std::vector<eng::Handle<eng::Object>> dots;  // by start point
  int chosen = -1;

  void everyFrame() override {
    const int n = eng::store().getInt(keys::kModeNo, -1);
    eng::Object* p = pin.get();
    if (n == chosen || !p) return;
    chosen = n;
    const eng::Object* dot = n >= 0 && static_cast<size_t>(n) < dots.size() ? dots[static_cast<size_t>(n)].get() : nullptr;
    p->setActive(dot != nullptr);
    if (!dot) return;
    p->localPosition = dot->localPosition;
    if (eng::Label* l = name.get()) l->text = startPoints()[static_cast<size_t>(n)].name;
  }
  void inspect(eng::Inspector& in) const override { in.field("chosen", chosen); }
};
constexpr float kMapSize = 440;  // canvas units for the park's 300 m
constexpr float kMapMetres = 300;
constexpr int kPreselected = 13;  // what the screen stores when it opens
constexpr int kRows = 8;          // of the list, in two columns
constexpr float kRowPitch = 66;
}  // namespace

void buildModeSelectionScene(eng::Engine& e) {
  addConnectivityProbe(e);
  addMenuMusic(e);
  // The map on the left and the list of start points on the right; taller than wide, the list
  // below the map.
  eng::Object& canvas = uiCanvas(e);
  eng::Object& title = uiLabel(e, "TitleText", canvas, 0, 330, 800, 60, "Where do you want to start?").object();
  pin(title, eng::UiAnchor::top());
  eng::Image& mapImage = uiImage(e, "ParkMap", canvas, -380, -10, kMapSize, kMapSize);
  mapImage.picture = parkMapPicture();
  eng::Object& map = mapImage.object();
  pin(map, eng::UiAnchor::left());
  inPortrait(map, eng::UiAnchor::top(), 0, -320);
  eng::Object& list = uiPanel(e, "StartPointList", canvas, 390, 0, 460, kRows * kRowPitch);
  list.get<eng::Image>()->color = {0, 0, 0, 0};
  pin(list, eng::UiAnchor::right());
  inPortrait(list, eng::UiAnchor::top(), 0, -830);

  auto& screen = e.create("ModeSelection").add<ModeSelectinScript>();

  const float scale = kMapSize / kMapMetres;
  eng::Object* preselected = nullptr;
  const auto& points = startPoints();
  for (size_t n = 0; n < points.size(); ++n) {
    const StartPoint& p = points[n];
    eng::Image& dot =
        uiImage(e, "StartPointDot" + std::to_string(n), map, p.position.x * scale, p.position.z * scale, 14, 14);
    dot.color = {1, 0.3f, 0.2f, 1};
    const float column = n < kRows ? -115 : 115;
    const float row = kRowPitch * (static_cast<float>(kRows - 1) / 2 - static_cast<float>(n % kRows));
    eng::Button& b = uiButton(e, "StartPointButton" + std::to_string(n), list, column, row, 220, 60, p.name);
    b.bind(screen, "SelectMode", static_cast<int>(n));
    if (static_cast<int>(n) == kPreselected) preselected = &b.object();
  }

  // An outline round the chosen button, so its caption shows through it.
  eng::Image& glow = uiImage(e, "GlowImage", preselected ? *preselected : list, 0, 0, 220, 60);
  glow.picture = choiceFramePicture();

  // The chosen point's pin and name on the map.
  eng::Image& marker = uiImage(e, "ChosenPointPin", map, 0, 0, 30, 30);
  marker.picture = mapPinPicture();
  eng::Label& pinName = uiLabel(e, "ChosenPointText", marker.object(), 0, 30, 200, 30, "");
  auto& mark = map.add<ChosenPointMark>();
  mark.pin = marker.object().handle();
  mark.name = &pinName;
  for (size_t n = 0; n < points.size(); ++n)
    mark.dots.push_back(map.children()[n]->handle());

  pin(uiButton(e, "BackButton", canvas, -560, -310, 140, 70, "Back").object(), eng::UiAnchor::bottomLeft())
      .get<eng::Button>()
      ->bind(screen, "BackClicked");
  pin(uiButton(e, "NextButton", canvas, 540, -310, 180, 80, "Go!").object(), eng::UiAnchor::bottomRight())
      .get<eng::Button>()
      ->bind(screen, "NextClicked");
  eng::Object& loading = uiLoadingOverlay(e, canvas);

  screen.glowImg = &glow;
  screen.Loading = loading.handle();
  addAdCaller(e, "AdsCaller", nullptr, AdsCallerKestrix::Selection);
}

}  // namespace content
