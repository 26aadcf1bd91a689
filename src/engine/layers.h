#pragma once
// Layers by name. An object's layer is a number; the project names a few of them, and views
// choose what they show by layer (the radar's view shows "Radar", no view shows "Invisible").
#include <string_view>

namespace eng {

// The number of the named layer, or -1 (with an error line) for a name the project lacks.
// Looked up without allocating, so per-frame code may ask by name.
int layerNamed(std::string_view name);
// The name of layer `n`, or "" for a number without one.
std::string_view layerName(int n);

}  // namespace eng
