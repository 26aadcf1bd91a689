#pragma once
// The radar (mini-map). Other behaviours set the point it follows.
#include "engine/behaviour.h"

class RadarScript : public eng::Behaviour {
 public:
  // The reference point: on the walking character, or on the vehicle being driven.
  static eng::Handle<eng::Object> helpTransform;
  static eng::Handle<RadarScript> instance;
  void inspect(eng::Inspector& in) const override;
};
