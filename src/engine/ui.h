#pragma once
// UI elements: text labels, images, sliders, rectangles and buttons bound to operations by name.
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
  void inspect(Inspector& in) const override;
};

// A picture made from an image, as UI images and materials show it.
struct Picture {
  int width = 0;
  int height = 0;
  float pixelsPerUnit = 100;
  float pivotX = 0.5f, pivotY = 0.5f;
  std::vector<unsigned char> rgba;  // width * height * 4 bytes
  std::string source;               // where it came from, for display
};

class Image : public Component {
 public:
  std::shared_ptr<const Picture> picture;
  Color color;
};

class UiRect : public Component {
 public:
  float width = 100, height = 30;  // size relative to the anchors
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

}  // namespace eng
