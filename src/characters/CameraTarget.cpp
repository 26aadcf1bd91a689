/*
 * Turns the object after each frame to face the target's current position, and leaves it alone
 * without one.
 */
#include "characters/CameraTarget.h"

#include "engine/inspect.h"

void CameraTarget::afterFrame() {
  if (const eng::Object* t = m_TargetOffset.get()) object().lookAt(t->position());
}

void CameraTarget::inspect(eng::Inspector& in) const { in.field("m_TargetOffset", m_TargetOffset); }
