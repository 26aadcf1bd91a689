#pragma once
// Keeps its object turned towards a target.
#include "engine/behaviour.h"

class CameraTarget : public eng::Behaviour {
 public:
  eng::Handle<eng::Object> m_TargetOffset;

  void afterFrame() override;
  void inspect(eng::Inspector& in) const override;
};
