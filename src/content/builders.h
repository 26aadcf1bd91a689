#pragma once
// What the scene builders share: the scene builders themselves, UI layout helpers, and the
// tables that two scenes must agree on (the roster, and the park's start points that the
// start-point screen offers).
//
// UI positions are in canvas units on a 1280 x 720 reference screen, measured from its
// centre (x right, y up); world positions are in metres on the park map of park_content.h.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/render.h"
#include "engine/engine.h"
#include "engine/physics.h"
#include "engine/ui.h"
#include "roster/roster.h"

namespace content {

// Scenes, in build order.
void buildLaunchScene(eng::Engine& e);
void buildMainMenuScene(eng::Engine& e);
void buildCharacterSelectionScene(eng::Engine& e);
void buildModeSelectionScene(eng::Engine& e);
void buildParkScene(eng::Engine& e);
void buildAdsTestScene(eng::Engine& e);
void buildGamePlayTestScene(eng::Engine& e);

// The roster, in character-index order (every per-character list of the game follows it; the
// families are roster::familyOf's).
struct CharacterInfo {
  const char* name;
  float height;                      // metres
  std::array<const char*, 4> skins;  // skin names, slots 0 … 3
  std::array<int, 4> skinPrices;     // coins; slot 0 is owned from the start
};
using roster::kCharacterCount;
const std::array<CharacterInfo, kCharacterCount>& roster();

// The park's start points, indexed by "ModeNo".
struct StartPoint {
  const char* name;
  eng::Vec3 position;  // on a path of the park
  float yaw;           // degrees: the way the character faces when placed
};
const std::vector<StartPoint>& startPoints();

// The walking and seated models of the seven characters, as templates for the park.
struct CharacterTemplates {
  std::vector<eng::Handle<eng::Object>> walking;
  std::vector<eng::Handle<eng::Object>> seated;
};
CharacterTemplates addCharacterTemplates(eng::Engine& e);
// Gives `o` the figure of character `character` in skin `slot`, standing on the object's origin
// (content/figures): posed by the animator on `o` or above it, at rest without one.
void dressFigure(eng::Object& o, int character, int slot);

// Layout helpers for the world.
// A material by look name, in the look's colour (every look of the park has one; a look not
// in the table, such as a character's skin, gets a steady colour of its own from its name).
std::shared_ptr<eng::Material> material(const std::string& look);
// A solid that only shows, centred on `localAt` and filling `size`: scenery and the visible
// parts of rides.
eng::Object& visual(eng::Engine& e, const std::string& name, eng::Object& parent, eng::Vec3 localAt, eng::Vec3 size,
                    const std::string& look, eng::Shape shape = eng::Shape::Box);
// Makes a `visual` (or any object drawn in a unit box about `center`) solid where it shows: a
// walker cannot pass through it. Returns the object.
eng::Object& solid(eng::Object& o, eng::Vec3 center = {});
// A solid box that does not show, centred on `localAt`: a railing's or a frame's reach.
eng::Object& solidBox(eng::Engine& e, const std::string& name, eng::Object& parent, eng::Vec3 localAt, eng::Vec3 size);
// How high a barrier that must hold stops a walker, whatever its drawn rail shows: above the
// top of a jump (1 m) with a step up (0.35 m) on top, so no jump carries a walker over it.
constexpr float kBarrierHeight = 2;
// Makes a solid that stands on its foot (a fence, a rail: its box collider) a barrier that
// must hold: it stops walkers on up to kBarrierHeight above its foot, and that unseen height is
// see-through, so a camera still looks over the rail. Returns the object.
eng::Object& barrier(eng::Object& o);
// The same with a model of its own (content/models.h) in place of a plain solid.
eng::Object& model(eng::Engine& e, const std::string& name, eng::Object& parent, eng::Vec3 localAt, eng::Vec3 size,
                   const std::string& look, std::shared_ptr<const eng::Mesh> mesh);
// A camera on `o` for the screen: it shows every layer but the radar's marks ("Radar") and the
// hidden ones ("Invisible"). `depth` decides only between cameras switched on in one frame.
eng::Camera& viewCamera(eng::Object& o, int depth = 0);
// The depth of an attraction's own camera (the one its zone hands to the manager): a ticket
// switches it on in the same frame as the shared swing camera, and for the vehicles as the
// walking view again, and the attraction's own is the one to be seen.
constexpr int kAttractionCameraDepth = 1;
// Makes `o` a trigger volume: a box of `size` about `center`, in o's own axes.
eng::BoxCollider& addZone(eng::Object& o, eng::Vec3 center, eng::Vec3 size);
// A trigger volume of `size` standing on a new object at `localAt` below `parent`.
eng::Object& zoneBox(eng::Engine& e, const std::string& name, eng::Object& parent, eng::Vec3 localAt, eng::Vec3 size);
// A coin to collect (tagged "coin"), at `localAt` below `parent`.
eng::Object& coin(eng::Engine& e, const std::string& name, eng::Object& parent, eng::Vec3 localAt);

// UI helpers. Every element has a UiRect of the given size.
eng::Object& uiCanvas(eng::Engine& e);
eng::Object& uiPanel(eng::Engine& e, const std::string& name, eng::Object& parent, float x, float y, float w, float h);
eng::Label& uiLabel(eng::Engine& e, const std::string& name, eng::Object& parent, float x, float y, float w, float h,
                    const std::string& text);
eng::Image& uiImage(eng::Engine& e, const std::string& name, eng::Object& parent, float x, float y, float w, float h);
// An image showing the coin, beside a balance or a price.
eng::Image& uiCoinIcon(eng::Engine& e, const std::string& name, eng::Object& parent, float x, float y, float w,
                       float h);
// A button shows its caption in a label on the same object.
eng::Button& uiButton(eng::Engine& e, const std::string& name, eng::Object& parent, float x, float y, float w, float h,
                      const std::string& caption);
// The "Loading" overlay of a menu scene, inactive until a forward button shows it.
eng::Object& uiLoadingOverlay(eng::Engine& e, eng::Object& canvas);
// The coin store panel "StorePanel", inactive until a screen opens it.
eng::Object& coinStorePanel(eng::Engine& e, eng::Object& canvas);
// The settings panel "SettingsPanel", inactive until its button opens it.
eng::Object& settingsPanel(eng::Engine& e, eng::Object& canvas);
// The cross-promotion panel "PromoPanel", shown when the scene opens.
eng::Object& promoPanel(eng::Engine& e, eng::Object& canvas);
// Hangs `o`, placed on the 1280 x 720 reference, on a point of its parent's box so that it keeps
// that place on the reference and keeps its distance to that point on any other screen: a HUD
// piece pinned to a corner stays in the corner.
eng::Object& pin(eng::Object& o, eng::UiAnchor anchor);
// Where `o` goes on a screen taller than wide: (x, y) canvas units from `anchor` of its parent's box.
eng::Object& inPortrait(eng::Object& o, eng::UiAnchor anchor, float x, float y);
// Makes `panel` stand for a screen of its own: above the rest, taking every touch while it shows.
eng::Object& asScreen(eng::Object& panel);
// A button that only closes `dialog`, for dialogs that no behaviour closes.
eng::Button& uiCloseButton(eng::Engine& e, const std::string& name, eng::Object& dialog, float x, float y,
                           const std::string& caption);

}  // namespace content
