#include "characters/LightAnimator.h"

#include <cmath>
#include <string>

#include "engine/inspect.h"
#include "engine/time.h"

namespace {
const std::string kIllum = "_Illum";
}

void LightAnimator::everyFrame() {
  if (textures.empty() || !material) return;
  frameTime += eng::deltaTime() * speed;
  // The remainder is taken before the cast, so a frame position past the integer range
  // still picks a frame instead of overflowing.
  const float n = static_cast<float>(textures.size());
  size_t i = static_cast<size_t>(std::fmod(std::fabs(frameTime), n));
  if (i >= textures.size()) i = textures.size() - 1;
  material->mainTexture = textures[i];
  material->textures[kIllum] = textures[i];
}

void LightAnimator::inspect(eng::Inspector& in) const {
  in.field("speed", speed);
  in.field("frameTime", frameTime);
  if (material && material->mainTexture) in.field("mainTexture", material->mainTexture->source);
}
