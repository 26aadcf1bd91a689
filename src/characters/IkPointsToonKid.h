#pragma once
// The toon kids' target set on an attraction: hand and foot points for IKScriptToonKid.
#include "engine/behaviour.h"
#include "engine/inspect.h"

class IkPointsToonKid : public eng::Behaviour {
 public:
  eng::Handle<eng::Object> leftHand;
  eng::Handle<eng::Object> rightHand;
  eng::Handle<eng::Object> LeftFoot;
  eng::Handle<eng::Object> RightFoot;

  void inspect(eng::Inspector& in) const override {
    in.field("leftHand", leftHand);
    in.field("rightHand", rightHand);
    in.field("LeftFoot", LeftFoot);
    in.field("RightFoot", RightFoot);
  }
};
