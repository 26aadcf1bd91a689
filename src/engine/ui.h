#pragma once
// UI elements: text labels, images, sliders, rectangles and buttons bound to operations by name.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/behaviour.h"

namespace eng {

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
};

class Label : public Component {
 public:
  std::string text;
  Color color;
  // The largest font size, in canvas units, for a text that must leave room beside it on its
  // box; 0 lets the box's height decide.
  float maxSize = 0;
  void inspect(Inspector& in) const override;
};

// A picture made from an image, as UI images and materials show it. Its size, pivot and
// source are known from the start; a picture made with a painter is painted the first time its
// pixels are read, so a run without a screen, which reads none, paints none. Pixels are read on
// one thread (the display's, or a test's), so that first paint is unguarded.
class Picture {
 public:
  // Paints width * height * 4 bytes, RGBA, the top row first.
  using Paint = std::function<std::vector<unsigned char>()>;

  int width = 0;
  int height = 0;
  float pixelsPerUnit = 100;
  float pivotX = 0.5f, pivotY = 0.5f;
  std::string source;  // where it came from, for display

  Picture() = default;
  Picture(int w, int h, std::string from, Paint paint)
      : width(w), height(h), source(std::move(from)), paint_(std::move(paint)) {}

  // The pixels, width * height * 4 bytes RGBA (fewer if it was made wrong), painted now if
  // they are not yet.
  const std::vector<unsigned char>& pixels() const {
    if (paint_) paintNow();
    return pixels_;
  }
  // Bytes already at hand (a decoded file, a screenshot); they take the place of any painting.
  void setPixels(std::vector<unsigned char> rgba) {
    pixels_ = std::move(rgba);
    paint_ = nullptr;
  }
  bool painted() const { return !paint_; }

 private:
  void paintNow() const;
  mutable std::vector<unsigned char> pixels_;
  mutable Paint paint_;
};

class Image : public Component {
 public:
  std::shared_ptr<const Picture> picture;
  Color color;
};

// Where an element hangs on its parent: a point of the parent's box given in fractions of it
// (0 left or bottom, 1 right or top), from which its local x and y count in canvas units, y up.
struct UiAnchor {
  float x = 0.5f, y = 0.5f;
  static constexpr UiAnchor centre() { return {}; }
  static constexpr UiAnchor topLeft() { return {0, 1}; }
  static constexpr UiAnchor top() { return {0.5f, 1}; }
  static constexpr UiAnchor topRight() { return {1, 1}; }
  static constexpr UiAnchor left() { return {0, 0.5f}; }
  static constexpr UiAnchor right() { return {1, 0.5f}; }
  static constexpr UiAnchor bottomLeft() { return {0, 0}; }
  static constexpr UiAnchor bottom() { return {0.5f, 0}; }
  static constexpr UiAnchor bottomRight() { return {1, 0}; }
};

// An element's box. A canvas's own box is the screen's safe area; an element below it hangs on
// its parent's box by its anchor.
class UiRect : public Component {
 public:
  float width = 100, height = 30;  // canvas units
  UiAnchor anchor;
  // Covers its parent's whole box whatever its shape (backdrops, overlays); a canvas's children
  // that fill cover the whole screen, safe area or not.
  bool fill = false;
  // Stands for a screen of its own (settings, a dialog, the pause dialog): drawn above its
  // siblings, and while it shows it takes every touch, on it or beside it.
  bool screen = false;
  // Where it goes on a screen taller than wide, when the landscape place does not serve there.
  struct Place {
    UiAnchor anchor;
    float x = 0, y = 0;
  };
  std::optional<Place> portrait;
  void inspect(Inspector& in) const override;
};

// One action of a button or slider: an operation of a behaviour, by name, with an optional number.
struct Binding {
  Handle<Behaviour> target;
  std::string op;
  bool hasArg = false;
  int arg = 0;
};

class Button : public Component {
 public:
  std::vector<Binding> onPress;
  // Actions added by code at run time (cleared with the button).
  std::vector<std::function<void()>> onPressCode;
  void bind(Behaviour& target, const std::string& op) { onPress.push_back({&target, op, false, 0}); }
  void bind(Behaviour& target, const std::string& op, int arg) { onPress.push_back({&target, op, true, arg}); }
  // What a touch on the button does: it becomes the selected UI object, then its actions run.
  // Inactive or disabled buttons ignore the touch; the result says whether it was taken.
  bool press();
  bool interactable = true;
  void inspect(Inspector& in) const override;
};

class Slider : public Component {
 public:
  float value = 1, minValue = 0, maxValue = 1;
  // Called with the slider as argument when the value changes.
  std::vector<std::function<void(Slider&)>> onChange;
  void setValue(float v);
};

// An on-screen control that a touch holds: a pedal holds its axis at `value` while touched; a
// stick holds `axis` at the touch's offset to the right of its centre and `axisY` at its offset
// upwards, each -1 … 1 over half the stick's size. Let go, the axes go back to 0. They are the
// axes a script holds (and the on-screen controls' readers fall back to them).
class TouchControl : public Component {
 public:
  std::string axis = "Horizontal";
  std::string axisY;  // sticks only
  float value = 1;    // pedals only
  bool stick = false;
  // Offsets in -1 … 1 (pedals ignore them).
  void hold(float right, float up);
  void letGo();
};

// The UI state of the engine: which UI object is selected (the button last pressed).
struct UiState {
  Handle<Object> selected;
};
UiState& ui();

// How many pictures have been painted in this process: painting is the costly part of making
// one, so a run that shows none can be checked to paint none.
size_t paintedPictures();

}  // namespace eng
