/*
 * Turns the UI object tree into a flat list of pixel boxes in drawing order, then answers touches
 * from that list. layOutUi walks the active canvases depth first, parents before children, and
 * puts off the panels of screens to a second pass so that they come last. The touch functions read
 * the list backwards, so what is drawn on top is asked first. The slider functions convert between
 * a value and a place in such a box.
 */
#include "engine/ui_layout.h"

#include <algorithm>
#include <utility>

namespace eng {

namespace {

bool isCanvas(const Object& o) { return !o.parent() && !o.isTemplate() && o.get<UiRect>(); }

bool standsForScreen(const Object& o) {
  const UiRect* r = o.get<UiRect>();
  return r && r->screen;
}

// The box that an element's children hang on.
struct Frame {
  ScreenBox box;
  float scale;    // pixels per canvas unit
  bool onCanvas;  // the box is the canvas's safe area, not an element's
};

struct Layout {
  std::vector<PlacedElement> out;
  // Screens' panels met while placing the rest, placed after it (in the order met), so they
  // cover everything of every canvas however deep they sit.
  std::vector<std::pair<Object*, Frame>> screens;
  ScreenBox whole;  // the screen
  bool portrait;
};

void placeChildren(Layout& l, Object& o, const Frame& f);

// `deferred` is true only in the second pass; without it a screen's panel would be queued again
// each time it was taken up. An inactive object drops out with its whole subtree.
void place(Layout& l, Object& o, const Frame& f, bool deferred = false) {
  if (!o.activeSelf()) return;
  if (standsForScreen(o) && !deferred) {
    l.screens.emplace_back(&o, f);
    return;
  }
  const UiRect* rect = o.get<UiRect>();
  if (!rect) {
    // A group without a box of its own: its children hang on the same box.
    placeChildren(l, o, f);
    return;
  }
  ScreenBox box;
  float scale = f.scale;
  if (rect->fill) {
    box = f.onCanvas ? l.whole : f.box;
  } else {
    const bool turned = l.portrait && rect->portrait;
    const UiAnchor anchor = turned ? rect->portrait->anchor : rect->anchor;
    const float x = turned ? rect->portrait->x : o.localPosition->x;
    const float y = turned ? rect->portrait->y : o.localPosition->y;
    const float w = std::max(rect->width, 0.0f), h = std::max(rect->height, 0.0f);
    // Elements directly on a canvas shrink to fit the safe area but never grow, and their children
    // inherit the smaller scale. With a frame scale of 2 and a safe area 1000 pixels wide, a width
    // of 600 needs 1200, so the scale becomes about 1.67. Empty boxes are left out to avoid
    // dividing by zero.
    if (f.onCanvas && w > 0 && h > 0) scale *= std::min({1.0f, f.box.w / (w * f.scale), f.box.h / (h * f.scale)});
    const float cx = f.box.x + anchor.x * f.box.w + x * f.scale;
    // Local y counts up but pixels count down, hence both flips. Anchored at the top with y = -20
    // and a frame scale of 2, the centre lies 40 pixels below the parent's top edge.
    const float cy = f.box.y + (1 - anchor.y) * f.box.h - y * f.scale;
    box = {cx - w * scale / 2, cy - h * scale / 2, w * scale, h * scale};
  }
  l.out.push_back({&o, box, scale, deferred && !rect->fill ? kScreenVeil : 0.0f});
  placeChildren(l, o, {box, scale, false});
}

void placeChildren(Layout& l, Object& o, const Frame& f) {
  for (Object* child : o.children()) place(l, *child, f);
}

}  // namespace

std::vector<PlacedElement> layOutUi(const Engine& e, const Screen& screen) {
  Layout l;
  const float width = static_cast<float>(std::max(screen.width, 1));
  const float height = static_cast<float>(std::max(screen.height, 1));
  l.whole = {0, 0, width, height};
  l.portrait = screen.portrait();
  const Insets& in = screen.safe;
  // Insets larger than the screen still leave a box of one pixel, which keeps the scales above
  // zero.
  const ScreenBox safe{in.left, in.top, std::max(width - in.left - in.right, 1.0f),
                       std::max(height - in.top - in.bottom, 1.0f)};
  for (const auto& obj : e.objects()) {
    Object& canvas = *obj;
    if (!isCanvas(canvas) || !canvas.activeSelf()) continue;
    const UiRect& ref = *canvas.get<UiRect>();
    // The canvas's own size serves only as a reference for the scale, shorter side to shorter
    // side, so turning the device does not change it. A 1920 by 1080 canvas on a safe area of 540
    // by 960 gets 540 / 1080 = 0.5.
    const float shorter = std::max(std::min(ref.width, ref.height), 1.0f);
    placeChildren(l, canvas, {safe, std::min(safe.w, safe.h) / shorter, true});
  }
  // After every canvas, so that no other canvas's HUD draws over a screen.
  for (size_t i = 0; i < l.screens.size(); ++i) {
    auto [panel, frame] = l.screens[i];
    place(l, *panel, frame, true);
  }
  return std::move(l.out);
}

TextLayout layOutLabel(const PlacedElement& p, const Label& label) {
  const float scale = std::max(p.scale, 0.01f);
  return layOutText(label.text, p.box.w / scale, p.box.h / scale, label.maxSize);
}

// A button that is not interactable still takes the touch, so nothing behind it is pressed; a
// component that is not enabled lets it through.
bool takesTouches(const Object& o) {
  const Image* image = o.get<Image>();
  const Button* button = o.get<Button>();
  const Slider* slider = o.get<Slider>();
  const TouchControl* control = o.get<TouchControl>();
  return (image && image->enabled()) || (button && button->enabled()) || (slider && slider->enabled()) ||
         (control && control->enabled());
}

// The hit points into `placed`, so the list must outlive it. A screen's children come after its
// panel in the list and are therefore asked before the panel ends the search.
TouchHit touchAt(const std::vector<PlacedElement>& placed, float x, float y) {
  for (auto it = placed.rbegin(); it != placed.rend(); ++it) {
    if (it->box.contains(x, y) && takesTouches(*it->object)) return {&*it, true};
    // Everything drawn before a screen's panel is behind it.
    if (standsForScreen(*it->object)) return {nullptr, true};
  }
  return {};
}

Button* buttonAt(const std::vector<PlacedElement>& placed, float x, float y) {
  const TouchHit hit = touchAt(placed, x, y);
  if (!hit.element) return nullptr;
  // Climbs to the nearest ancestor with a button, so a touch on a picture inside a button counts
  // for that button.
  for (Object* o = hit.element->object; o; o = o->parent())
    if (Button* b = o->get<Button>()) return b;
  return nullptr;
}

namespace {
// The quarter of the width leaves the knob at least half the box to travel.
float knobRadius(const ScreenBox& box) { return std::min(box.h * 0.45f, box.w / 4); }
}  // namespace

SliderKnob sliderKnob(const Slider& s, const ScreenBox& box) {
  const float r = knobRadius(box);
  const float span = s.maxValue - s.minValue;
  const float t = span != 0 ? std::clamp((s.value - s.minValue) / span, 0.0f, 1.0f) : 0;
  return {box.x + r + (box.w - 2 * r) * t, box.y + box.h / 2, r};
}

// Inverse of sliderKnob. In a box at x = 0, 200 by 40, the radius is 18 and the travel 164, so x =
// 100 gives (100 - 18) / 164 = 0.5, the middle of the range.
float sliderValueAt(const Slider& s, const ScreenBox& box, float x) {
  const float r = knobRadius(box);
  const float t = std::clamp((x - box.x - r) / std::max(box.w - 2 * r, 1.0f), 0.0f, 1.0f);
  return s.minValue + t * (s.maxValue - s.minValue);
}

Button* buttonAt(const Engine& e, const Screen& screen, float x, float y) {
  return buttonAt(layOutUi(e, screen), x, y);
}

ButtonReach reachOf(const std::vector<PlacedElement>& placed, const Button& b) {
  const PlacedElement* own = nullptr;
  for (const PlacedElement& p : placed)
    if (p.object == &b.object()) own = &p;
  if (!own) return {};
  // The centre first, then a grid over the box: a button partly covered is still pressed where
  // it shows.
  const ScreenBox& box = own->box;
  constexpr int kSteps = 5;
  // Step -1 is the centre; the others are the middles of a 5 by 5 grid. Step 7 is column 2, row 1,
  // so it tries 0.5 across and 0.3 down.
  for (int i = -1; i < kSteps * kSteps; ++i) {
    const float fx = i < 0 ? 0.5f : (static_cast<float>(i % kSteps) + 0.5f) / kSteps;
    const float fy = i < 0 ? 0.5f : (static_cast<float>(i / kSteps) + 0.5f) / kSteps;
    const float x = box.x + box.w * fx, y = box.y + box.h * fy;
    if (buttonAt(placed, x, y) == &b) return {true, x, y, nullptr};
  }
  const float cx = box.x + box.w / 2, cy = box.y + box.h / 2;
  // No point reached the button, so the result names what stops a touch at its centre: the element
  // hit, or else the topmost screen.
  const TouchHit hit = touchAt(placed, cx, cy);
  if (hit.element) return {false, cx, cy, hit.element->object};
  for (auto it = placed.rbegin(); it != placed.rend(); ++it)
    if (standsForScreen(*it->object)) return {false, cx, cy, it->object};
  return {false, cx, cy, nullptr};
}

}  // namespace eng
