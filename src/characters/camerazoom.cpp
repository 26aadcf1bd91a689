#include "characters/camerazoom.h"

#include "characters/input_names.h"
#include "engine/input.h"

// The step is per frame, not per second.
void camerazoom::everyFrame() {
  const float scroll = eng::input().axis(input_names::kScrollWheel);
  if (scroll > 0) object().setPosition(object().position() + object().forward() * 0.25f);
  if (scroll < 0) object().setPosition(object().position() - object().forward() * 0.25f);
}
