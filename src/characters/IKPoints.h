#pragma once
// The older family's target set on an attraction: hand and foot points for IKScript.
#include "engine/behaviour.h"

class IKPoints : public eng::Behaviour {
 public:
  eng::Handle<eng::Object> leftPoint;
  eng::Handle<eng::Object> rightPoint;
  eng::Handle<eng::Object> LeftFootPoint;
  eng::Handle<eng::Object> RightFootPoint;
};
