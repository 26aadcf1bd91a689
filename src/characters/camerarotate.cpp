/*
 * Sums key and pointer contributions into one turn per frame: A with positive pointer motion gives
 * 180 degrees per second, while A with D cancels out.
 */
#include "characters/camerarotate.h"

#include "characters/input_names.h"
#include "engine/input.h"
#include "engine/time.h"

void camerarotate::everyFrame() {
  const eng::Input& in = eng::input();
  const float step = 90 * eng::deltaTime();
  float turn = 0;
  if (in.held(input_names::kA)) turn += step;
  if (in.held(input_names::kD)) turn -= step;
  const float mouse = in.axis(input_names::kMouseX);
  if (mouse > 0) turn += step;
  if (mouse < 0) turn -= step;
  if (turn != 0) object().rotateLocal({0, turn, 0});
}
