#pragma once
// The young boy and girl's target set on an attraction: hand and foot points for IKScriptYoungB_G.
#include "engine/behaviour.h"

class IKPointsYoungBoyGirl : public eng::Behaviour {
 public:
  eng::Handle<eng::Object> leftHand;
  eng::Handle<eng::Object> rightHand;
  eng::Handle<eng::Object> LeftFoot;
  eng::Handle<eng::Object> RightFoot;
};
