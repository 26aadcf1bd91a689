#pragma once
// Pictures the screens show, drawn by code: the coin, the park seen from above for the
// start-point screen, and the app icon the offline stand-in answers for a picture.
#include <cstdint>
#include <memory>

#include "engine/render.h"
#include "engine/ui.h"

namespace content {

// A gold coin with a rim and a star, on a clear ground; made once and shared.
std::shared_ptr<const eng::Picture> coinPicture();
// The park from above, north at the top: grass, the walks, the plaza, the lake, the fun fair
// and the water park with its pool; made once and shared. The start points are marked on it
// by the screen.
std::shared_ptr<const eng::Picture> parkMapPicture();
// A picture of `mesh`, `size` pixels square: seen from the front, a little from the side and from
// above, lit by a sun over the viewer's shoulder, in its vertices' colours times `tint`, on a
// pale round card. The same mesh gives the same pixels; they are painted when first read, and
// the picture keeps the mesh till then.
eng::Picture modelPicture(std::shared_ptr<const eng::Mesh> mesh, eng::Color tint, int size);
// A bright outline with a clear middle, laid over a chosen button so its caption stays readable.
std::shared_ptr<const eng::Picture> choiceFramePicture();
// The radar's frame: a dark rim with a light inner line and a red mark at the top, clear inside.
std::shared_ptr<const eng::Picture> radarFramePicture();
// A round orange pin with a white rim, marking a place on a map.
std::shared_ptr<const eng::Picture> mapPinPicture();
// The promotion panel's card while no app's icon is there: a pale tile with a faint wheel.
constexpr int kPromoPlaceholderSize = 120;
std::shared_ptr<const eng::Picture> promoPlaceholderPicture();
// Signs in the park, laid as a material's texture on a box's face (upright seen from the face's
// side of the box).
// The bumper-car arena's sign: "BUMPER CARS" between two bumper cars, on a yellow board with a
// red rim; made once and shared.
std::shared_ptr<const eng::Picture> bumperCarSignPicture();
// The sign on the fence round the fair's show of bumper cars by the gate: a bumper car and an
// arrow on to the arena where they are driven; made once and shared.
std::shared_ptr<const eng::Picture> bumperCarsThisWayPicture();
// An app icon of `width` x `height`: a rounded tile in a colour of `seed` with a wheel on it.
// The same seed and size give the same pixels.
eng::Picture appIcon(int width, int height, uint32_t seed);

}  // namespace content
