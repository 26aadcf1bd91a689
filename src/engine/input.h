#pragma once
// Input: named axes and keys, set by the program or a test between frames, and virtual axes
// fed by on-screen controls. Keys "went down this frame" is true for one frame after a press.
// The movement axes also follow their keys, as a keyboard's do: "Horizontal" reads −1 for A or
// Left and 1 for D or Right, "Vertical" −1 for S or Down and 1 for W or Up; whichever of the
// held value and the keys is further from 0 wins. Key names: letters as capitals ("W"),
// "Space", "Left Shift", "Left", "Right", "Up", "Down". Every axis but the pointer's and the
// wheel's ("Mouse X", "Mouse Y", "Mouse ScrollWheel": amounts moved) reads within -1 … 1,
// whatever was set.
#include <string>
#include <string_view>

namespace eng {

struct Input {
  float axis(const std::string& name) const;  // direct axes ("Horizontal", "Mouse X", ...)
  // On-screen controls; the direct axis where no control was set, or where it is pushed further.
  float virtualAxis(const std::string& name) const;
  bool held(const std::string& key) const;
  bool wentDown(const std::string& key) const;

  void setAxis(const std::string& name, float v);
  void setVirtualAxis(const std::string& name, float v);
  // Adds `v` to the axis for the next frame only: the pointer's motion ("Mouse X", "Mouse Y")
  // and the scroll wheel ("Mouse ScrollWheel") are amounts per frame.
  void nudgeAxis(const std::string& name, float v);
  void press(const std::string& key);  // held from now on, and down this frame
  void release(const std::string& key);
  // Down and held for the next frame only, released as the frame after it begins.
  void tap(const std::string& key);
  void clear();
};
Input& input();

// Whether `key` names a key of the keyboard: "A" … "Z", "0" … "9", "Space", "Left Shift",
// "Right Shift", "Left Ctrl", "Right Ctrl", "Left Alt", "Right Alt", "Return", "Escape",
// "Tab", "Backspace", "Left", "Right", "Up", "Down".
bool isKeyName(std::string_view key);

}  // namespace eng
