#pragma once
// The screen's UI drawn with Dear ImGui where the scene lays it out (engine/ui_layout.h):
// panels and images as filled rectangles or pictures, labels as text, buttons that light up
// under the pointer and press on release, sliders that follow a drag.
#include <imgui.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/engine.h"
#include "engine/ui.h"
#include "engine/ui_layout.h"
#include "gl.h"
#include "picture_textures.h"

namespace window {

class ScreenUi {
 public:
  ScreenUi() = default;
  ScreenUi(const ScreenUi&) = delete;
  ScreenUi& operator=(const ScreenUi&) = delete;

  // Pictures that cameras drew for UI images this frame, by the image's object.
  std::unordered_map<const eng::Object*, GLuint> cameraPictures;
  // The labels' font (ImGui's own when null).
  ImFont* font = nullptr;

  // Draws the canvases onto ImGui's background, under any ImGui window.
  void draw(const eng::Engine& e, const eng::Screen& screen, float pointerX, float pointerY);

  // The pointer, between frames. Down returns whether the UI took it (a button, slider or
  // panel under it, or a screen's panel beside it), so the world does not also turn with the drag.
  bool pointerDown(const eng::Engine& e, const eng::Screen& screen, float x, float y);
  void pointerMoved(float x, float y);
  void pointerUp(const eng::Engine& e, const eng::Screen& screen, float x, float y);

 private:
  PictureTextures textures_{PictureTextures::Use::Screen};
  uint64_t frame_ = 0;
  eng::Handle<eng::Button> pressed_;
  eng::Handle<eng::Slider> dragging_;
  eng::Handle<eng::TouchControl> holding_;
  eng::ScreenBox dragBox_;  // of the slider or control under the touch
  float touchX_ = 0, touchY_ = 0;
};

}  // namespace window
