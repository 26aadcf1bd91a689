#include "engine/ui_layout.h"

#include <algorithm>

namespace eng {

namespace {

struct Layout {
  std::vector<PlacedElement> out;
  float scale;  // pixels per canvas unit
  float stretchX, stretchY;
  float refW, refH;
};

bool isCanvas(const Object& o) { return !o.parent() && !o.isTemplate() && o.get<UiRect>(); }

// Places `o` (a descendant of a canvas) with its parent's centre at (cx, cy).
void place(Layout& l, Object& o, float cx, float cy, bool canvasChild) {
  if (!o.activeSelf()) return;
  const UiRect* rect = o.get<UiRect>();
  float w = rect ? rect->width : 0, h = rect ? rect->height : 0;
  float x, y, pw, ph;
  if (canvasChild) {
    x = cx + o.localPosition->x * l.stretchX;
    y = cy - o.localPosition->y * l.stretchY;
    bool fills = w >= l.refW && h >= l.refH;
    pw = fills ? w * l.stretchX : w * l.scale;
    ph = fills ? h * l.stretchY : h * l.scale;
  } else {
    x = cx + o.localPosition->x * l.scale;
    y = cy - o.localPosition->y * l.scale;
    pw = w * l.scale;
    ph = h * l.scale;
  }
  if (rect) l.out.push_back({&o, {x - pw / 2, y - ph / 2, pw, ph}, l.scale});
  for (Object* child : o.children()) place(l, *child, x, y, false);
}

}  // namespace

std::vector<PlacedElement> layOutUi(const Engine& e, int width, int height) {
  Layout l;
  for (const auto& obj : e.objects()) {
    Object& canvas = *obj;
    if (!isCanvas(canvas) || !canvas.activeSelf()) continue;
    const UiRect& ref = *canvas.get<UiRect>();
    l.refW = std::max(ref.width, 1.0f);
    l.refH = std::max(ref.height, 1.0f);
    l.stretchX = static_cast<float>(width) / l.refW;
    l.stretchY = static_cast<float>(height) / l.refH;
    l.scale = std::min(l.stretchX, l.stretchY);
    for (Object* child : canvas.children()) place(l, *child, width / 2.0f, height / 2.0f, true);
  }
  return std::move(l.out);
}

Button* buttonAt(const Engine& e, int width, int height, float x, float y) {
  std::vector<PlacedElement> placed = layOutUi(e, width, height);
  for (auto it = placed.rbegin(); it != placed.rend(); ++it) {
    if (!it->box.contains(x, y)) continue;
    const Image* image = it->object->get<Image>();
    const Button* button = it->object->get<Button>();
    if (!(image && image->enabled()) && !(button && button->enabled())) continue;
    for (Object* o = it->object; o; o = o->parent())
      if (Button* b = o->get<Button>()) return b;
    return nullptr;
  }
  return nullptr;
}

}  // namespace eng
