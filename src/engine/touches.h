#pragma once
// Many fingers on the screen at once, each going where the UI's rule of the topmost touch
// (ui_layout.h) sends it when it lands: onto a button (pressed when let go over it), a slider
// (which follows it), an on-screen control (a stick or pedal, held while the finger stays), or,
// past the UI, onto the world, where one finger turns the view and two pinch to zoom. A finger
// keeps what it landed on until it lifts, so the thumb on the stick and the one dragging the
// camera never take each other's work.
#include <cstdint>
#include <vector>

#include "engine/engine.h"
#include "engine/handle.h"
#include "engine/ui.h"
#include "engine/ui_layout.h"

namespace eng {

class Touches {
 public:
  // What the world took from the fingers since the last take: the view's turn in "Mouse X" /
  // "Mouse Y" units and the zoom in "Mouse ScrollWheel" units (out is negative).
  struct Look {
    float x = 0, y = 0, zoom = 0;
  };
  // Turn per pixel dragged, and zoom per pixel the fingers' spread changes.
  float turnPerPixel = 0.1f;
  float zoomPerPixel = 0.01f;

  void down(const Engine& e, const Screen& screen, int64_t finger, float x, float y);
  void moved(int64_t finger, float x, float y);
  void up(const Engine& e, const Screen& screen, int64_t finger, float x, float y);
  // The browser or system took the finger away (a gesture of its own): nothing is pressed.
  void cancel(int64_t finger);
  // Every finger lifts, pressing nothing (the page was hidden, the scene changed under them).
  void cancelAll();
  Look takeLook();

  // For drawing: where a finger holding a stick is, with the stick's box.
  struct Held {
    const TouchControl* control;
    ScreenBox box;
    float x, y;
  };
  std::vector<Held> held() const;
  size_t count() const { return fingers_.size(); }

 private:
  enum class Role { Nothing, Button, Slider, Control, World };
  struct Finger {
    int64_t id = 0;
    Role role = Role::Nothing;
    Handle<Button> button;
    Handle<Slider> slider;
    Handle<TouchControl> control;
    ScreenBox box;  // of the slider or control
    float x = 0, y = 0;
  };
  Finger* find(int64_t id);
  void release(Finger& f);
  // The spread of the first two fingers on the world, or 0 when fewer than two are.
  float spread() const;

  std::vector<Finger> fingers_;
  Look look_;
  float lastSpread_ = 0;
};

}  // namespace eng
