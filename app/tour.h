#pragma once
// The built-in typical visit played by `waterpark tour`.
#include <cstdint>

namespace app {

// The seed the tour's checks are written for.
constexpr uint64_t kTourSeed = 1;

// The tour's script: app/tour.txt, in the command set of `waterpark run`, which the build
// carries inside the program. It starts from an empty store, and its comments are printed as
// it runs: the numbered ones are the steps of the visit, extended there in order as the game
// grows. A scene loaded at the end of a frame starts on the next one, so each arrival waits a
// little before touching the new screen.
const char* tourScript();

}  // namespace app
