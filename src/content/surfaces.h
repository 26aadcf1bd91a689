#pragma once
// How the park's looks show beyond their colour: a texture made in code (grass, paving,
// gravel, boards, wood, metal, water, awning stripes), how it lies on the surface, and
// whether the surface is water. The display asks for these; the headless game never does, so
// its runs make no textures.
#include <memory>
#include <string_view>

#include "engine/ui.h"

namespace content {

enum class Texture { Grass, Paving, Gravel, Boards, Wood, Metal, Water, Stripes, Tiles };

// A seamless square picture of `size` texels a side, light grey to white so the material's
// colour keeps its hue under it. The same kind and size always give the same texels.
eng::Picture makeTexture(Texture kind, int size = 256);

struct Surface {
  std::shared_ptr<const eng::Picture> texture;  // none: the plain colour
  // Ground-like surfaces take their texture from the world's axes, `tile` metres a repeat,
  // so a long path and a small step show stones of the same size; others follow the mesh.
  bool followsWorld = false;
  float tile = 1;
  bool water = false;  // rippling, partly see-through, mirrors the sky at a glancing angle
  float shine = 0;     // 0 … 1: how much of the sun a glossy surface throws back
};

// The surface of a look by its name (a material's). Textures are made on the first ask and
// shared; a look without one of its own gets a plain surface.
const Surface& surfaceOf(std::string_view look);

}  // namespace content
