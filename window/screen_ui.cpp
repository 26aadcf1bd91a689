#include "screen_ui.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace window {

namespace {

ImU32 colourOf(eng::Color c, float dim = 1) {
  auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  return IM_COL32(byte(c.r * dim), byte(c.g * dim), byte(c.b * dim), byte(c.a));
}

// The topmost placed element under the point that takes touches (an image, button or slider).
const eng::PlacedElement* touchedAt(const std::vector<eng::PlacedElement>& placed, float x, float y) {
  for (auto it = placed.rbegin(); it != placed.rend(); ++it) {
    if (!it->box.contains(x, y)) continue;
    const eng::Object& o = *it->object;
    const eng::Image* image = o.get<eng::Image>();
    const eng::Button* button = o.get<eng::Button>();
    const eng::Slider* slider = o.get<eng::Slider>();
    if ((image && image->enabled()) || (button && button->enabled()) || (slider && slider->enabled())) return &*it;
  }
  return nullptr;
}

template <class C>
C* upTree(eng::Object* o) {
  for (; o; o = o->parent())
    if (C* c = o->get<C>()) return c;
  return nullptr;
}

eng::ScreenBox boxOf(const std::vector<eng::PlacedElement>& placed, const eng::Object& o) {
  for (const auto& p : placed)
    if (p.object == &o) return p.box;
  return {};
}

void drawLabel(ImDrawList& list, ImFont* font, const eng::PlacedElement& p, const eng::Label& label) {
  if (label.text.empty()) return;
  const float canvasUnits = std::clamp(p.box.h / std::max(p.scale, 0.01f) * 0.5f, 12.0f, 56.0f);
  float size = canvasUnits * p.scale;
  const char* text = label.text.c_str();
  const float wrap = std::max(p.box.w, 1.0f);
  // A caption a little too long for its box shrinks onto one line before it wraps.
  const float oneLine = font->CalcTextSizeA(size, FLT_MAX, 0, text).x;
  if (oneLine > wrap * 0.92f) size *= std::max(0.6f, wrap * 0.92f / oneLine);
  ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, wrap, text);
  // Long texts shrink to fit their box rather than spill out of it.
  if (extent.y > p.box.h && extent.y > 0) {
    size *= std::max(0.5f, p.box.h / extent.y);
    extent = font->CalcTextSizeA(size, FLT_MAX, wrap, text);
  }
  const ImVec2 at{p.box.x + (p.box.w - extent.x) / 2, p.box.y + (p.box.h - extent.y) / 2};
  const float o = std::max(1.0f, size / 18);
  // A dark rim keeps white text readable on the bright panels and buttons.
  for (ImVec2 d : {ImVec2{-o, 0}, ImVec2{o, 0}, ImVec2{0, -o}, ImVec2{0, o}})
    list.AddText(font, size, ImVec2{at.x + d.x, at.y + d.y}, IM_COL32(20, 30, 50, 200), text, nullptr, wrap);
  list.AddText(font, size, at, colourOf(label.color), text, nullptr, wrap);
}

}  // namespace

ScreenUi::~ScreenUi() {
  for (auto& [p, t] : textures_) glDeleteTextures(1, &t.id);
}

GLuint ScreenUi::textureOf(const std::shared_ptr<const eng::Picture>& p) {
  if (!p || p->width <= 0 || p->height <= 0 ||
      p->rgba.size() < static_cast<size_t>(p->width) * static_cast<size_t>(p->height) * 4)
    return 0;
  Texture& t = textures_[p.get()];
  t.lastFrame = frame_;
  if (t.id) return t.id;
  t.picture = p;
  glGenTextures(1, &t.id);
  glBindTexture(GL_TEXTURE_2D, t.id);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, p->width, p->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, p->rgba.data());
  return t.id;
}

void ScreenUi::draw(const eng::Engine& e, int width, int height, float pointerX, float pointerY) {
  ++frame_;
  ImDrawList& list = *ImGui::GetBackgroundDrawList();
  const std::vector<eng::PlacedElement> placed = eng::layOutUi(e, width, height);
  const eng::Button* hovered = eng::buttonAt(e, width, height, pointerX, pointerY);
  for (const eng::PlacedElement& p : placed) {
    const eng::Object& o = *p.object;
    const ImVec2 a{p.box.x, p.box.y}, b{p.box.x + p.box.w, p.box.y + p.box.h};
    const eng::Button* button = o.get<eng::Button>();
    const bool live = button && button->activeAndEnabled() && button->interactable;
    const float rounding = button ? std::min(p.box.h, p.box.w) * 0.18f : 0;
    if (const eng::Image* image = o.get<eng::Image>(); image && image->enabled()) {
      float dim = !button ? 1 : !live ? 0.55f : button == hovered ? 1.12f : 1;
      auto drawn = cameraPictures.find(&o);
      if (drawn != cameraPictures.end()) {
        // A framebuffer's rows run bottom-up.
        list.AddImage(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(drawn->second)), a, b, ImVec2{0, 1},
                      ImVec2{1, 0}, colourOf(image->color));
      } else if (GLuint tex = textureOf(image->picture)) {
        list.AddImage(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(tex)), a, b, ImVec2{0, 0}, ImVec2{1, 1},
                      colourOf(image->color, dim));
      } else {
        list.AddRectFilled(a, b, colourOf(image->color, dim), rounding);
      }
      if (button) list.AddRect(a, b, IM_COL32(40, 40, 60, 160), rounding, 0, std::max(1.0f, p.scale * 2));
    }
    if (const eng::Slider* s = o.get<eng::Slider>(); s && s->enabled()) {
      const float span = s->maxValue - s->minValue;
      const float t = span != 0 ? std::clamp((s->value - s->minValue) / span, 0.0f, 1.0f) : 0;
      const float mid = (a.y + b.y) / 2, half = p.box.h * 0.2f;
      list.AddRectFilled({a.x, mid - half}, {b.x, mid + half}, IM_COL32(30, 40, 70, 200), half);
      list.AddRectFilled({a.x, mid - half}, {a.x + p.box.w * t, mid + half}, IM_COL32(255, 200, 40, 255), half);
      list.AddCircleFilled({a.x + p.box.w * t, mid}, p.box.h * 0.45f, IM_COL32(250, 250, 250, 255));
    }
    if (const eng::TouchControl* c = o.get<eng::TouchControl>(); c && c->stick && c == holding_.get()) {
      const float r = std::min(p.box.w, p.box.h) / 2;
      const float kx = std::clamp(touchX_, p.box.x, p.box.x + p.box.w);
      const float ky = std::clamp(touchY_, p.box.y, p.box.y + p.box.h);
      list.AddCircleFilled({kx, ky}, r * 0.35f, IM_COL32(255, 255, 255, 200));
    }
    if (const eng::Label* label = o.get<eng::Label>(); label && label->enabled())
      drawLabel(list, font ? font : ImGui::GetFont(), p, *label);
  }
  // Pictures of images that went away are let go after a while.
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (frame_ - it->second.lastFrame > 600) {
      glDeleteTextures(1, &it->second.id);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

bool ScreenUi::pointerDown(const eng::Engine& e, int width, int height, float x, float y) {
  const std::vector<eng::PlacedElement> placed = eng::layOutUi(e, width, height);
  const eng::PlacedElement* hit = touchedAt(placed, x, y);
  if (!hit) return false;
  if (eng::Slider* s = upTree<eng::Slider>(hit->object)) {
    dragging_ = s;
    dragBox_ = boxOf(placed, s->object());
    pointerMoved(width, height, x, y);
    return true;
  }
  if (eng::TouchControl* c = upTree<eng::TouchControl>(hit->object)) {
    holding_ = c;
    dragBox_ = boxOf(placed, c->object());
    pointerMoved(width, height, x, y);
    return true;
  }
  pressed_ = eng::buttonAt(e, width, height, x, y);
  // A full-screen backdrop does not hold the pointer: dragging over it still looks around.
  return pressed_.get() || hit->box.w < static_cast<float>(width) || hit->box.h < static_cast<float>(height);
}

void ScreenUi::pointerMoved(int, int, float x, float y) {
  touchX_ = x;
  touchY_ = y;
  if (eng::TouchControl* c = holding_.get(); c && dragBox_.w > 0 && dragBox_.h > 0)
    c->hold((x - dragBox_.x - dragBox_.w / 2) / (dragBox_.w / 2),
            -(y - dragBox_.y - dragBox_.h / 2) / (dragBox_.h / 2));
  eng::Slider* s = dragging_.get();
  if (!s || dragBox_.w <= 0) return;
  const float t = std::clamp((x - dragBox_.x) / dragBox_.w, 0.0f, 1.0f);
  s->setValue(s->minValue + t * (s->maxValue - s->minValue));
}

void ScreenUi::pointerUp(const eng::Engine& e, int width, int height, float x, float y) {
  dragging_ = {};
  if (eng::TouchControl* c = holding_.get()) c->letGo();
  holding_ = {};
  eng::Button* down = pressed_.get();
  pressed_ = {};
  // A press is a touch let go on the button it began on.
  if (down && eng::buttonAt(e, width, height, x, y) == down) down->press();
}

}  // namespace window
