// The launch scene (build index 0): the studio splash, then the main menu.
// Objects: "SceneSwitch" (SceneSwitch_Kestrix), "LaunchJingle" (its greeting). Labels: "StudioText", "SplashText". No buttons.
#include "content/builders.h"
#include "content/sounds.h"
#include "engine/audio.h"
#include "menus/SceneSwitch_Kestrix.h"

namespace content {

namespace {
constexpr int kSplashSeconds = 3;
}

void buildLaunchScene(eng::Engine& e) {
  eng::Object& canvas = uiCanvas(e);
  uiImage(e, "SplashImage", canvas, 0, 0, 1280, 720).color = {0.0f, 0.55f, 0.85f, 1};
  uiLabel(e, "StudioText", canvas, 0, 40, 700, 90, "Splash Lane Games");
  uiLabel(e, "SplashText", canvas, 0, -80, 700, 60, "Water Park & Fun Fair");
  e.create("SceneSwitch").add<SceneSwitch_Kestrix>().time = kSplashSeconds;
  // A greeting over the splash, so the game never opens silent.
  auto& jingle = e.create("LaunchJingle").add<eng::SoundSource>();
  jingle.clip = soundClip("LaunchJingle");
  jingle.volume = 0.8f;
  jingle.playWhenEnabled = true;
}

}  // namespace content
