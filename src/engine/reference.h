#pragma once
// Following a reference that the scene, or an earlier step, should have set. The engine the game
// was written for reports a missing reference as an error and ends the event there, so the
// steps after it never run (a character never brought back after a slide). Game code asks
// through need() instead: a missing target is an error line naming the operation and the
// field, and the operation skips the one step that needed it and goes on with the rest.
//
//   if (eng::Object* cam = eng::need(TubeCameraOnExit, "GameManagerScript.ActivePlayer", "TubeCameraOnExit"))
//     cam->setActive(false);
#include <string_view>

#include "engine/handle.h"

namespace eng {

// Writes the error line "<operation>: <field> is not set".
void missingReference(std::string_view operation, std::string_view field);

// The target, or null (with the error line) when the reference is unset or its target is gone.
template <class T>
T* need(const Handle<T>& ref, std::string_view operation, std::string_view field) {
  T* t = ref.get();
  if (!t) missingReference(operation, field);
  return t;
}

}  // namespace eng
