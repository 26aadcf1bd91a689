#pragma once
// Marks a skin variant of the walking model and names the head point that the root's
// head-look uses while this variant is worn.
#include "engine/behaviour.h"
#include "engine/inspect.h"

class CharacterData : public eng::Behaviour {
 public:
  eng::Handle<eng::Object> HeadTrackObj;

  void inspect(eng::Inspector& in) const override { in.field("HeadTrackObj", HeadTrackObj); }
};
