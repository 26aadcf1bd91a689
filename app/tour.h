#pragma once
// The built-in typical visit played by `waterpark tour`.
#include <cstdint>

namespace app {

// The seed the tour's checks are written for.
constexpr uint64_t kTourSeed = 1;

// The tour's script, in the command set of `run`.
const char* tourScript();

}  // namespace app
