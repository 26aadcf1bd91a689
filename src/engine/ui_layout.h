#pragma once
// Where the UI lies on a screen. A canvas is a root object with a UiRect (the reference screen
// it was laid out on, e.g. 1280 x 720); its elements are the objects below it, each placed by
// its local x and y from its parent's centre (y up) and sized by its UiRect. On a screen of
// another size the canvas scales evenly to fit, while its own children keep their distance to
// the edges in proportion (so corner buttons stay in the corners) and an element as big as the
// canvas covers the whole screen. Both the window and the script's `click` use this, so a
// click reaches the button a player sees under the pointer.
#include <vector>

#include "engine/engine.h"
#include "engine/ui.h"

namespace eng {

// Pixels from the screen's top-left corner, y down.
struct ScreenBox {
  float x = 0, y = 0, w = 0, h = 0;
  bool contains(float px, float py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

struct PlacedElement {
  Object* object;
  ScreenBox box;
  float scale;  // pixels per canvas unit (texts scale by it)
};

// The active elements of every active canvas, in drawing order: parents before their children,
// earlier siblings before later ones (later ones cover earlier ones).
std::vector<PlacedElement> layOutUi(const Engine& e, int width, int height);

// What a touch at (x, y) reaches: the topmost image or button under the point, and from it the
// nearest button up the tree. Null when the touch lands on no button (or on one that is
// covered by an image above it).
Button* buttonAt(const Engine& e, int width, int height, float x, float y);

}  // namespace eng
