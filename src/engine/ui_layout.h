#pragma once
// Where the UI lies on a screen, and what a touch reaches there. A canvas is a root object with a
// UiRect (the reference screen it was laid out on, 1280 x 720): its box is the screen's safe
// area, and everything on it scales by the screen's shorter side against the reference's
// shorter side, so a button keeps its size for the thumb on any shape of screen. Each element
// hangs on its parent's box by its anchor (ui.h): HUD pieces anchored to a corner stay in that
// corner, a dialog anchored to the centre stays centred. An element directly on a canvas that is
// larger than the safe area shrinks, with everything on it, to fit. Both the window and the
// script's `click` use this, so a click reaches the button a player sees under the pointer.
#include <vector>

#include "engine/engine.h"
#include "engine/ui.h"
#include "engine/ui_text.h"

namespace eng {

// Pixels from the screen's top-left corner, y down.
struct ScreenBox {
  float x = 0, y = 0, w = 0, h = 0;
  bool contains(float px, float py) const { return px >= x && px < x + w && py >= y && py < y + h; }
  bool overlaps(const ScreenBox& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
};

// The screen's edges that the game may not draw pressable things under (a notch, rounded
// corners, the system's gesture bar), in pixels.
struct Insets {
  float left = 0, top = 0, right = 0, bottom = 0;
};

struct Screen {
  Screen() = default;
  Screen(int w, int h, Insets insets = {}) : width(w), height(h), safe(insets) {}
  int width = 1280, height = 720;
  Insets safe;
  bool portrait() const { return height > width; }
};

struct PlacedElement {
  Object* object;
  ScreenBox box;
  float scale;  // pixels per canvas unit (texts scale by it)
  // How much of what was drawn before it is darkened (0 … 1) before it is drawn: a panel that
  // stands for a screen dims the game behind it, so the player sees what is in front.
  float veil = 0;
};

// How a label's text is laid out on its placed element: in the element's box, in canvas units
// (sizes times `scale` are pixels). The window draws these lines, centred on the box, and the
// layout checks measure the same ones.
TextLayout layOutLabel(const PlacedElement& p, const Label& label);

// The dimming behind a panel that stands for a screen and does not fill it.
constexpr float kScreenVeil = 0.55f;

// The active elements of every active canvas, in drawing order: parents before their children,
// earlier siblings before later ones (later ones cover earlier ones), and the panels that stand
// for a screen after everything else of every canvas.
std::vector<PlacedElement> layOutUi(const Engine& e, const Screen& screen);

// Whether an element takes a touch that lands on it: a visible image, a button, a slider or an
// on-screen control.
bool takesTouches(const Object& o);

// What a touch at (x, y) lands on: the topmost element under the point that takes touches.
// `taken` says whether the UI keeps the touch: it also holds for a touch beside a panel that
// stands for a screen, which reaches nothing behind the panel (`element` is then null).
struct TouchHit {
  const PlacedElement* element = nullptr;
  bool taken = false;
};
TouchHit touchAt(const std::vector<PlacedElement>& placed, float x, float y);

// The button a touch at (x, y) presses: the nearest button up the tree from what the touch
// lands on. Null when it lands on a panel, an image that is not on a button, or nothing.
Button* buttonAt(const std::vector<PlacedElement>& placed, float x, float y);
Button* buttonAt(const Engine& e, const Screen& screen, float x, float y);

// Whether a player can touch the button `b` where it is laid out: a point of its box where a
// touch presses it (its centre when that does), or else what takes the touch in its place: a
// panel or picture over it, or the panel that stands for a screen while the button is beside it
// (null when the button is on no active canvas, so not on the screen at all).
struct ButtonReach {
  bool reached = false;
  float x = 0, y = 0;
  const Object* inTheWay = nullptr;
};
ButtonReach reachOf(const std::vector<PlacedElement>& placed, const Button& b);

// A slider's knob on screen: it travels inside the slider's box, so a touch reaches all of it
// at either end; the value follows the touch's x along that travel.
struct SliderKnob {
  float x, y, radius;
};
SliderKnob sliderKnob(const Slider& s, const ScreenBox& box);
float sliderValueAt(const Slider& s, const ScreenBox& box, float x);

}  // namespace eng
