#include "tour.h"

namespace app {

// ======================================================================================
// THE TOUR: a typical visit, one step per line, numbered by the steps of the visit.
// It starts from an empty store. Extend it here as the game grows.
// ======================================================================================
const char* tourScript() {
  return R"(# 1. The launch scene hands over to the main menu.
wait 1
show
)";
}

}  // namespace app
