#pragma once
// The axis and key names the locomotion and camera behaviours read. Kept as strings made once,
// so asking the input for them every frame allocates nothing.
#include <string>

namespace input_names {

inline const std::string kVertical = "Vertical";
inline const std::string kHorizontal = "Horizontal";
inline const std::string kMouseX = "Mouse X";
inline const std::string kMouseY = "Mouse Y";
inline const std::string kScrollWheel = "Mouse ScrollWheel";

inline const std::string kW = "W";
inline const std::string kA = "A";
inline const std::string kS = "S";
inline const std::string kD = "D";
inline const std::string kE = "E";
inline const std::string kQ = "Q";
inline const std::string kSpace = "Space";
inline const std::string kLeftShift = "Left Shift";

}  // namespace input_names
