#pragma once
// Input: named axes and keys, set by the program or a test between frames, and virtual axes
// fed by on-screen controls. Keys "went down this frame" is true for one frame after a press.
#include <string>

namespace eng {

struct Input {
  float axis(const std::string& name) const;        // direct axes ("Horizontal", "Mouse X", ...)
  float virtualAxis(const std::string& name) const; // on-screen controls; falls back to the direct axis
  bool held(const std::string& key) const;
  bool wentDown(const std::string& key) const;

  void setAxis(const std::string& name, float v);
  void setVirtualAxis(const std::string& name, float v);
  void press(const std::string& key);   // held from now on, and down this frame
  void release(const std::string& key);
  void clear();
};
Input& input();

}  // namespace eng
