#pragma once
// Cycles a material's main and self-illumination textures through a list of frames.
#include <memory>
#include <vector>

#include "engine/behaviour.h"
#include "engine/render.h"

class LightAnimator : public eng::Behaviour {
 public:
  float speed = 1;  // frames per second; a negative speed still steps forwards
  std::shared_ptr<eng::Material> material;
  std::vector<std::shared_ptr<const eng::Picture>> textures;

  void everyFrame() override;
  void inspect(eng::Inspector& in) const override;

 private:
  float frameTime = 0;
};
