/*
 * Copies the manager's rider templates onto the seats at start, pairing template and seat by
 * index. Each copy becomes a child of its seat and so moves with it.
 */
#include "rides/SwingCharacterScript.h"

#include <string>

#include "engine/engine.h"
#include "engine/inspect.h"
#include "engine/log.h"
#include "park/GameManagerScript.h"

void SwingCharacterScript::whenStarted() {
  if (TotalCharacters <= 0) return;
  GameManagerScript* gm = GameManagerScript::instance.get();
  if (!gm) {
    eng::log::error("SwingCharacterScript on " + object().name + ": no park manager in this scene");
    return;
  }
  for (int i = 0; i < TotalCharacters; ++i) {
    const size_t n = static_cast<size_t>(i);
    // An index past the end of either list counts the same as an unset entry.
    eng::Object* seat = n < characterPositions.size() ? characterPositions[n].get() : nullptr;
    eng::Object* rider = n < gm->SwingCharacters.size() ? gm->SwingCharacters[n].get() : nullptr;
    if (!seat || !rider) {
      eng::log::error("SwingCharacterScript on " + object().name + ": no " + (seat ? "rider template" : "seat") +
                      " for seat " + std::to_string(i) + "; the remaining seats stay empty");
      // The first gap ends the filling: with TotalCharacters 5 but three seats, seats 0 to 2 are
      // filled and one error names seat 3.
      return;
    }
    eng::log::info("HERE");
    eng::Object& copy = engine().copy(*rider);
    copy.setPosition(seat->position());
    copy.setRotation(seat->rotation());
    copy.setParent(seat, true);
  }
}

void SwingCharacterScript::inspect(eng::Inspector& in) const { in.field("TotalCharacters", TotalCharacters); }
