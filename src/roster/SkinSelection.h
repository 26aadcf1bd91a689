#pragma once
// On the seated model: keeps only the stored skin and hands that variant to the park manager
// as the display figure shown on rides, lifts and tubes.
#include <vector>

#include "engine/behaviour.h"

class SkinSelection : public eng::Behaviour {
 public:
  std::vector<eng::Handle<eng::Object>> CharactersSkins;  // seated variants, slots 0 … 3

  static int selectedHatNum;
  static eng::Handle<eng::Object> SelectedHat;

  void whenStarted() override;
  void inspect(eng::Inspector& in) const override;
};
