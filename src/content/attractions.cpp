#include "content/park_content.h"

namespace content {

void addAttractions(ParkContent&) {}

}  // namespace content
