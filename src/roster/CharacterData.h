#pragma once
// Marks a skin variant of the walking model and names the head point that the root's
// head-look uses while this variant is worn.
#include "engine/behaviour.h"

class CharacterData : public eng::Behaviour {
 public:
  eng::Handle<eng::Object> HeadTrackObj;
};
