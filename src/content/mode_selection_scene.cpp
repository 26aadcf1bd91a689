// The start-point selection ("ModeSelection"), with n = 0 … 15 the start point.
// Buttons: "StartPointButton<n>" on the park map, "BackButton", "NextButton".
// Labels: "TitleText", "LoadingText"; every button also shows its caption (the start point's
//   name) as a label of the same name.
// Other objects: "ParkMap", "GlowImage" (the highlight, on start point 13 until a choice),
//   "ModeSelection" (ModeSelectinScript), "Loading", "CheckInternetConnectivity" and "AdsCaller"
//   (the selection interstitial caller).
#include "content/ad_kit.h"
#include "content/builders.h"
#include "menus/ModeSelectinScript.h"

namespace content {

namespace {
constexpr float kMapSize = 560;  // canvas units for the park's 300 m
constexpr float kMapMetres = 300;
constexpr float kMapCentreX = 0;
constexpr float kMapCentreY = -10;
constexpr int kPreselected = 13;  // what the screen stores when it opens
}  // namespace

void buildModeSelectionScene(eng::Engine& e) {
  addConnectivityProbe(e);
  eng::Object& canvas = uiCanvas(e);
  uiLabel(e, "TitleText", canvas, 0, 330, 800, 60, "Where do you want to start?");
  eng::Object& map = uiImage(e, "ParkMap", canvas, kMapCentreX, kMapCentreY, kMapSize, kMapSize).object();

  auto& screen = e.create("ModeSelection").add<ModeSelectinScript>();

  const float scale = kMapSize / kMapMetres;
  eng::Object* preselected = nullptr;
  const auto& points = startPoints();
  for (size_t n = 0; n < points.size(); ++n) {
    const StartPoint& p = points[n];
    eng::Button& b = uiButton(e, "StartPointButton" + std::to_string(n), map, p.position.x * scale,
                              p.position.z * scale, 44, 44, p.name);
    b.bind(screen, "SelectMode", static_cast<int>(n));
    if (static_cast<int>(n) == kPreselected) preselected = &b.object();
  }

  eng::Image& glow = uiImage(e, "GlowImage", preselected ? *preselected : map, 0, 0, 60, 60);
  glow.color = {1, 1, 0.4f, 0.8f};

  uiButton(e, "BackButton", canvas, -560, -310, 140, 70, "Back").bind(screen, "BackClicked");
  uiButton(e, "NextButton", canvas, 540, -310, 180, 80, "Go!").bind(screen, "NextClicked");
  eng::Object& loading = uiLoadingOverlay(e, canvas);

  screen.glowImg = &glow;
  screen.Loading = loading.handle();
  addAdCaller(e, "AdsCaller", nullptr, AdsCallerKestrix::Selection);
}

}  // namespace content
