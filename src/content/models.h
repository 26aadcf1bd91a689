#pragma once
// The park's models, made of solids in code. Each fills the unit box about its origin (a
// renderer's size or its object's scale gives it its measure) unless it says otherwise, so it
// takes the place of the box it replaces. Vertex colours darken or tint parts under the
// material's colour: tyres, trunks, cushions. Every model is built once and shared.
#include <memory>
#include <vector>

#include "engine/math.h"
#include "engine/render.h"

namespace content::models {

using MeshRef = std::shared_ptr<const eng::Mesh>;

// The models below are made for the measure they are shown at, so round parts stay round.
MeshRef tree();                                 // a trunk under a crown of leaves, standing on its base
MeshRef bumperCar(eng::Vec3 measure);           // a low tub in a rubber ring, a seat, a wheel, a pole
MeshRef car(eng::Vec3 measure);                 // a small open car on four wheels
MeshRef boat(eng::Vec3 measure);                // an open boat with benches
MeshRef swingBoat(eng::Vec3 measure);           // a pirate-ship hull along x
MeshRef gondola(eng::Vec3 measure);             // a round tub seat with a back
MeshRef chair(eng::Vec3 measure);               // a seat with a back and arm rests, facing +z
MeshRef horse(eng::Vec3 measure);               // a carousel steed along z
MeshRef animal(eng::Vec3 measure, bool trunk);  // a ride-on animal along z (an elephant with its trunk)
MeshRef aFrame(float height, float spread);     // in metres: two legs spread along x meeting at the top
MeshRef canopy();                               // a cone roof over a short round skirt
MeshRef cabinFrame();                           // posts, floor and roof of a lift cabin, in the unit box
MeshRef door(eng::Vec3 measure);                // a panel with a window and a handle, facing z
MeshRef lamp();                                 // a post with a lantern on top, standing on its base
MeshRef bench();                                // slats on two legs, standing on its base
MeshRef coin();                                 // a disc with a raised rim
// A slide tube by its kind ("Ring", "Banana", "Fish", "Double"), in metres: `size` is the box
// it fills.
MeshRef tube(const char* kind, eng::Vec3 size);
// A half-pipe of `radius` swept along `path` (metres, in the axes the path is given in), with
// its lip and a shell beneath; the path runs along the bottom of the channel.
MeshRef halfPipe(const std::vector<eng::Vec3>& path, float radius);

}  // namespace content::models
