/*
 * Draws the laid-out UI into ImGui's background list and turns pointer touches into slider,
 * touch-control and button actions. Drawing, pressing and releasing a button work from a fresh
 * layout, while pointer moves use the box saved at the press. A press stores its target in a
 * handle, moves act on the held slider or control, and the release clears the handles, so the
 * calls belong in the order down, moved, up. The last touch position also places the stick's knob
 * when drawing.
 */
#include "screen_ui.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ui_text.h"

namespace window {

namespace {

// Dimming scales red, green and blue but leaves alpha alone. The clamp matters for factors above
// 1: 0.95 * 1.12 is 1.064, which becomes 255 instead of spilling into the neighbouring channel's
// bits.
ImU32 colourOf(eng::Color c, float dim = 1) {
  auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  return IM_COL32(byte(c.r * dim), byte(c.g * dim), byte(c.b * dim), byte(c.a));
}

// The search starts at the object itself, so the nearest owner wins and a touch on a slider's
// child picture still finds the slider.
template <class C>
C* upTree(eng::Object* o) {
  for (; o; o = o->parent())
    if (C* c = o->get<C>()) return c;
  return nullptr;
}

// Matches by address. An object that was not placed gives a default box, and pointerMoved tests
// the sizes before dividing by them.
eng::ScreenBox boxOf(const std::vector<eng::PlacedElement>& placed, const eng::Object& o) {
  for (const auto& p : placed)
    if (p.object == &o) return p.box;
  return {};
}

void drawLabel(ImDrawList& list, ImFont* font, const eng::PlacedElement& p, const eng::Label& label) {
  if (label.text.empty()) return;
  const eng::TextLayout text = eng::layOutLabel(p, label);
  const float size = text.size * std::max(p.scale, 0.01f);
  // The rim grows with the text but stays at least a pixel wide: size 36 gives 2, anything under
  // 18 gives 1.
  const float o = std::max(1.0f, size / 18);
  // Centres the whole block of lines: two lines of 20 in a box 100 high start 30 below its top.
  // Text taller than the box sticks out equally above and below.
  float y = p.box.y + (p.box.h - size * static_cast<float>(text.lines.size())) / 2;
  for (const std::string& line : text.lines) {
    const float w = font->CalcTextSizeA(size, FLT_MAX, 0, line.c_str()).x;
    const ImVec2 at{p.box.x + (p.box.w - w) / 2, y};
    // A dark rim keeps white text readable on the bright panels and buttons.
    for (ImVec2 d : {ImVec2{-o, 0}, ImVec2{o, 0}, ImVec2{0, -o}, ImVec2{0, o}})
      list.AddText(font, size, ImVec2{at.x + d.x, at.y + d.y}, IM_COL32(20, 30, 50, 200), line.c_str());
    list.AddText(font, size, at, colourOf(label.color), line.c_str());
    y += size;
  }
}

}  // namespace

void ScreenUi::draw(const eng::Engine& e, const eng::Screen& screen, float pointerX, float pointerY) {
  ++frame_;
  ImDrawList& list = *ImGui::GetBackgroundDrawList();
  const std::vector<eng::PlacedElement> placed = eng::layOutUi(e, screen);
  const eng::Button* hovered = eng::buttonAt(placed, pointerX, pointerY);
  for (const eng::PlacedElement& p : placed) {
    const eng::Object& o = *p.object;
    // The veil covers the full screen before its own element is drawn, so it darkens what came
    // earlier in the list and leaves this element bright.
    if (p.veil > 0)
      list.AddRectFilled({0, 0}, {static_cast<float>(screen.width), static_cast<float>(screen.height)},
                         IM_COL32(0, 0, 0, static_cast<int>(std::lround(p.veil * 255))));
    const ImVec2 a{p.box.x, p.box.y}, b{p.box.x + p.box.w, p.box.y + p.box.h};
    const eng::Button* button = o.get<eng::Button>();
    const bool live = button && button->activeAndEnabled() && button->interactable;
    const float rounding = button ? std::min(p.box.h, p.box.w) * 0.18f : 0;
    if (const eng::Image* image = o.get<eng::Image>(); image && image->enabled()) {
      // The hover brightening is reached only by a live button; one that is disabled or not
      // interactable stays at 0.55 even under the pointer.
      float dim = !button ? 1 : !live ? 0.55f : button == hovered ? 1.12f : 1;
      auto drawn = cameraPictures.find(&o);
      if (drawn != cameraPictures.end()) {
        // A framebuffer's rows run bottom-up.
        list.AddImage(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(drawn->second)), a, b, ImVec2{0, 1},
                      ImVec2{1, 0}, colourOf(image->color));
      } else if (GLuint tex = textures_.of(image->picture, frame_)) {
        list.AddImage(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(tex)), a, b, ImVec2{0, 0}, ImVec2{1, 1},
                      colourOf(image->color, dim));
      } else {
        list.AddRectFilled(a, b, colourOf(image->color, dim), rounding);
      }
      if (button) list.AddRect(a, b, IM_COL32(40, 40, 60, 160), rounding, 0, std::max(1.0f, p.scale * 2));
    }
    if (const eng::Slider* s = o.get<eng::Slider>(); s && s->enabled()) {
      const eng::SliderKnob knob = eng::sliderKnob(*s, p.box);
      // Half the bar's thickness, so a box 50 high gets a bar 20 high. It doubles as the corner
      // rounding, which makes the ends round.
      const float half = p.box.h * 0.2f;
      list.AddRectFilled({a.x, knob.y - half}, {b.x, knob.y + half}, IM_COL32(30, 40, 70, 200), half);
      list.AddRectFilled({a.x, knob.y - half}, {knob.x, knob.y + half}, IM_COL32(255, 200, 40, 255), half);
      list.AddCircleFilled({knob.x, knob.y}, knob.radius, IM_COL32(250, 250, 250, 255));
    }
    if (const eng::TouchControl* c = o.get<eng::TouchControl>(); c && c->stick && c == holding_.get()) {
      const float r = std::min(p.box.w, p.box.h) / 2;
      // Clamping keeps the knob on the box's edge when the finger slides outside it.
      const float kx = std::clamp(touchX_, p.box.x, p.box.x + p.box.w);
      const float ky = std::clamp(touchY_, p.box.y, p.box.y + p.box.h);
      list.AddCircleFilled({kx, ky}, r * 0.35f, IM_COL32(255, 255, 255, 200));
    }
    if (const eng::Label* label = o.get<eng::Label>(); label && label->enabled())
      drawLabel(list, font ? font : ImGui::GetFont(), p, *label);
  }
  // Pictures of images that went away are let go after a while.
  textures_.forgetUnused(frame_, 600);
}

bool ScreenUi::pointerDown(const eng::Engine& e, const eng::Screen& screen, float x, float y) {
  const std::vector<eng::PlacedElement> placed = eng::layOutUi(e, screen);
  const eng::TouchHit hit = eng::touchAt(placed, x, y);
  if (!hit.element) return hit.taken;
  // The whole parent chain is searched for a slider before any touch control is considered.
  // Calling pointerMoved at once applies the touch point without waiting for a movement.
  if (eng::Slider* s = upTree<eng::Slider>(hit.element->object)) {
    dragging_ = s;
    dragBox_ = boxOf(placed, s->object());
    pointerMoved(x, y);
    return true;
  }
  if (eng::TouchControl* c = upTree<eng::TouchControl>(hit.element->object)) {
    holding_ = c;
    dragBox_ = boxOf(placed, c->object());
    pointerMoved(x, y);
    return true;
  }
  pressed_ = eng::buttonAt(placed, x, y);
  // A full-screen backdrop does not hold the pointer: dragging over it still looks around.
  const eng::ScreenBox& box = hit.element->box;
  // On a 1280 by 720 screen, a 1280 by 100 panel takes the pointer because its height falls short,
  // while a 1280 by 720 one takes it only if a button was hit.
  return pressed_.get() || box.w < static_cast<float>(screen.width) || box.h < static_cast<float>(screen.height);
}

void ScreenUi::pointerMoved(float x, float y) {
  touchX_ = x;
  touchY_ = y;
  // Maps the box to -1..1 around its centre, with y turned so that up is positive. For a box at x
  // 100 and 200 wide, x 250 gives 0.5. Touches outside the box pass values beyond 1, as nothing is
  // clamped here.
  if (eng::TouchControl* c = holding_.get(); c && dragBox_.w > 0 && dragBox_.h > 0)
    c->hold((x - dragBox_.x - dragBox_.w / 2) / (dragBox_.w / 2),
            -(y - dragBox_.y - dragBox_.h / 2) / (dragBox_.h / 2));
  eng::Slider* s = dragging_.get();
  if (!s || dragBox_.w <= 0) return;
  s->setValue(eng::sliderValueAt(*s, dragBox_, x));
}

void ScreenUi::pointerUp(const eng::Engine& e, const eng::Screen& screen, float x, float y) {
  dragging_ = {};
  if (eng::TouchControl* c = holding_.get()) c->letGo();
  holding_ = {};
  // The handle is emptied before press() runs, so the pointer state is already clear whatever the
  // press sets off. Letting go elsewhere drops the press without effect.
  eng::Button* down = pressed_.get();
  pressed_ = {};
  // A press is a touch let go on the button it began on.
  if (down && eng::buttonAt(e, screen, x, y) == down) down->press();
}

}  // namespace window
