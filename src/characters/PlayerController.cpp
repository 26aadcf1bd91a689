/*
 * Finds the physics body at the start and moves it along z on each physics step. Without a body
 * the problem is logged once and the steps do nothing.
 */
#include "characters/PlayerController.h"

#include "characters/input_names.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/time.h"

void PlayerController::whenStarted() {
  rb = object().get<eng::Body>();
  if (!rb) eng::log::error("PlayerController on \"" + object().name + "\": no physics body; it does not move");
}

void PlayerController::physicsStep() {
  eng::Body* body = rb.get();
  if (!body) return;
  const float h = eng::input().axis(input_names::kHorizontal);
  (void)eng::input().axis(input_names::kVertical);  // read as the movers always did; not used
  eng::Vec3 p = object().position();
  // At full input and a step of 0.02 seconds this adds 0.1 units.
  p.z += h * eng::deltaTime() * 5;
  body->movePosition(p);
}
