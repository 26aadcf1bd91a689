#pragma once
// The older family's target set on an attraction: hand and foot points for IKScript.
#include "engine/behaviour.h"
#include "engine/inspect.h"

class IKPoints : public eng::Behaviour {
 public:
  eng::Handle<eng::Object> leftPoint;
  eng::Handle<eng::Object> rightPoint;
  eng::Handle<eng::Object> LeftFootPoint;
  eng::Handle<eng::Object> RightFootPoint;

  void inspect(eng::Inspector& in) const override {
    in.field("leftPoint", leftPoint);
    in.field("rightPoint", rightPoint);
    in.field("LeftFootPoint", LeftFootPoint);
    in.field("RightFootPoint", RightFootPoint);
  }
};
