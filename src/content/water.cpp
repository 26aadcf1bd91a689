#include "content/park_content.h"

namespace content {

void addWaterPark(ParkContent&) {}

}  // namespace content
