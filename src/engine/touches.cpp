/*
 * Tracks each finger from landing to lift and turns its movement into slider values, control
 * holds, button presses or camera look. Landing lays out the UI once and fixes the finger's role,
 * and later moves act on that role without another hit test. World fingers add their turn and zoom
 * to one shared total, which builds up until it is taken and reset. The last spread must be
 * measured again whenever the set of fingers changes, or the next pinch step would jump.
 */
#include "engine/touches.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// Starts at the object itself and climbs, so a touch on a child part reaches the nearest ancestor
// that has the component.
template <class C>
C* upTree(Object* o) {
  for (; o; o = o->parent())
    if (C* c = o->get<C>()) return c;
  return nullptr;
}

// An object that was not placed gives an empty box, which callers must check before dividing by
// its size.
ScreenBox boxOf(const std::vector<PlacedElement>& placed, const Object& o) {
  for (const auto& p : placed)
    if (p.object == &o) return p.box;
  return {};
}

void holdAt(TouchControl& c, const ScreenBox& box, float x, float y) {
  if (box.w <= 0 || box.h <= 0) return;
  // Maps the box to -1..1 from its centre, with up positive: for x 100 and width 200, a touch at
  // 250 gives 0.5. A finger dragged outside the box gives values beyond 1.
  c.hold((x - box.x - box.w / 2) / (box.w / 2), -(y - box.y - box.h / 2) / (box.h / 2));
}

}  // namespace

Touches::Finger* Touches::find(int64_t id) {
  for (Finger& f : fingers_)
    if (f.id == id) return &f;
  return nullptr;
}

// Measures the first two world fingers in landing order; a third changes nothing while both stay.
float Touches::spread() const {
  const Finger* a = nullptr;
  for (const Finger& f : fingers_) {
    if (f.role != Role::World) continue;
    if (!a) {
      a = &f;
      continue;
    }
    return std::hypot(f.x - a->x, f.y - a->y);
  }
  return 0;
}

void Touches::down(const Engine& e, const Screen& screen, int64_t id, float x, float y) {
  if (Finger* old = find(id)) cancel(old->id);  // a finger that never lifted is let go first
  Finger f;
  f.id = id, f.x = x, f.y = y;
  const std::vector<PlacedElement> placed = layOutUi(e, screen);
  const TouchHit hit = touchAt(placed, x, y);
  if (hit.element) {
    if (Slider* s = upTree<Slider>(hit.element->object)) {
      f.role = Role::Slider;
      f.slider = s;
      f.box = boxOf(placed, s->object());
      if (f.box.w > 0) s->setValue(sliderValueAt(*s, f.box, x));
    } else if (TouchControl* c = upTree<TouchControl>(hit.element->object)) {
      f.role = Role::Control;
      f.control = c;
      // The box is kept from landing, so later moves are measured against it even if the layout
      // shifts.
      f.box = boxOf(placed, c->object());
      holdAt(*c, f.box, x, y);
    } else if (Button* b = buttonAt(placed, x, y)) {
      f.role = Role::Button;
      f.button = b;
    } else {
      // A full-screen backdrop does not hold the finger: dragging over it still looks around.
      const ScreenBox& box = hit.element->box;
      const bool backdrop = box.w >= static_cast<float>(screen.width) && box.h >= static_cast<float>(screen.height);
      f.role = backdrop ? Role::World : Role::Nothing;
    }
  } else {
    f.role = hit.taken ? Role::Nothing : Role::World;
  }
  fingers_.push_back(f);
  if (f.role == Role::World) lastSpread_ = spread();
}

void Touches::moved(int64_t id, float x, float y) {
  Finger* f = find(id);
  if (!f) return;
  const float dx = x - f->x, dy = y - f->y;
  f->x = x, f->y = y;
  switch (f->role) {
    case Role::Slider:
      if (Slider* s = f->slider.get(); s && f->box.w > 0) s->setValue(sliderValueAt(*s, f->box, x));
      break;
    case Role::Control:
      if (TouchControl* c = f->control.get()) holdAt(*c, f->box, x, y);
      break;
    case Role::World: {
      // The finger's new position is already stored, so this is the spread after the move.
      const float now = spread();
      if (now > 0) {
        // Two fingers on the world pinch: their spread zooms, and the view does not turn.
        look_.zoom += (now - lastSpread_) * zoomPerPixel;
        lastSpread_ = now;
      } else {
        look_.x += dx * turnPerPixel;
        look_.y -= dy * turnPerPixel;
      }
      break;
    }
    default: break;
  }
}

void Touches::release(Finger& f) {
  if (TouchControl* c = f.control.get()) c->letGo();
}

void Touches::up(const Engine& e, const Screen& screen, int64_t id, float x, float y) {
  Finger* f = find(id);
  if (!f) return;
  moved(id, x, y);
  f = find(id);
  release(*f);
  // Read before the erase below, which leaves f dangling.
  Button* b = f->role == Role::Button ? f->button.get() : nullptr;
  std::erase_if(fingers_, [&](const Finger& g) { return g.id == id; });
  lastSpread_ = spread();
  // A press is a finger let go on the button it landed on.
  if (b && buttonAt(e, screen, x, y) == b) b->press();
}

void Touches::cancel(int64_t id) {
  Finger* f = find(id);
  if (!f) return;
  release(*f);
  std::erase_if(fingers_, [&](const Finger& g) { return g.id == id; });
  lastSpread_ = spread();
}

void Touches::cancelAll() {
  while (!fingers_.empty()) cancel(fingers_.front().id);
  look_ = {};
}

Touches::Look Touches::takeLook() {
  Look l = look_;
  // Resetting here makes each drag count once.
  look_ = {};
  return l;
}

std::vector<Touches::Held> Touches::held() const {
  std::vector<Held> out;
  for (const Finger& f : fingers_)
    if (const TouchControl* c = f.control.get(); c && f.role == Role::Control) out.push_back({c, f.box, f.x, f.y});
  return out;
}

}  // namespace eng
