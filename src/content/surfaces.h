#pragma once
// How the park's looks show beyond their colour: a texture made in code (grass, paving,
// gravel, boards, wood, metal, water, awning stripes), how it lies on the surface, and
// whether the surface is water. Every material carries its look's surface; the textures in it
// are made only when a display first asks, so headless runs make none.
#include <memory>
#include <string_view>

#include "engine/render.h"
#include "engine/ui.h"

namespace content {

enum class Texture { Grass, Paving, Gravel, Boards, Wood, Metal, Water, Stripes, Tiles };

// A seamless square picture of `size` texels a side, light grey to white so the material's
// colour keeps its hue under it. The same kind and size always give the same texels.
eng::Picture makeTexture(Texture kind, int size = 256);

// The surface of a look by its name (a material's): how its texture lies and whether it is
// water. The textures are made the first time a display asks for one and then shared; a
// look without one of its own gets null (the plain surface).
std::shared_ptr<const eng::Surface> surfaceOf(std::string_view look);

}  // namespace content
