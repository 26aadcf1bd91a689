/*
 * Paints the game's pictures in code: coin, park map, frames, signs, icons and small views of 3D
 * models. A public function wraps a drawing routine in a picture, and the routine runs on a fresh
 * canvas when the pixels are first asked for, so a painter must own or copy whatever it uses.
 * Fixed designs are kept in function-local statics and shared between callers, while app icons and
 * model views are made anew for each call. Shapes are given as signed distances in pixels, with y
 * running down, and later shapes cover earlier ones, so the order of drawing calls matters.
 */
#include "content/pictures.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "content/park_layout.h"
#include "content/park_content.h"

namespace content {

namespace {

// Components run from 0 to 1. Opacity is passed separately, and the canvas converts to bytes.
struct Rgb {
  float r, g, b;
};

// A picture to paint on, with shapes whose edges blend over a pixel.
class Canvas {
 public:
  // Four bytes per pixel, red, green, blue and alpha, starting at zero: fully transparent, so
  // corners left unpainted stay see-through.
  Canvas(int w, int h) : width_(w), height_(h), rgba_(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0) {}
  int width() const { return width_; }
  int height() const { return height_; }
  // Paints every pixel by how far inside a shape it is: `inside(x, y)` gives the signed
  // distance in pixels (positive inside) from the shape's edge.
  // Only the pixels within `reach` of (cx, cy) are looked at.
  template <class F>
  void paint(Rgb c, float alpha, F inside, float cx = 0, float cy = 0, float reach = 1e9f) {
    // The range is clipped to the canvas because at() does no bounds check. The default reach of
    // 1e9 covers the whole picture and still fits an int, so the casts stay defined; a much larger
    // value would not.
    const int x0 = std::max(0, static_cast<int>(cx - reach - 2)),
              x1 = std::min(width_, static_cast<int>(cx + reach + 2));
    const int y0 = std::max(0, static_cast<int>(cy - reach - 2)),
              y1 = std::min(height_, static_cast<int>(cy + reach + 2));
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        // Sampled at the pixel's centre. A distance of 0 gives half cover, 0.5 or more inside
        // gives full cover and 0.5 or more outside gives none, which is the one-pixel soft edge.
        // With alpha 0.5, a pixel right on the edge gets 0.25.
        const float cover =
            std::clamp(inside(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f) + 0.5f, 0.0f, 1.0f) * alpha;
        if (cover <= 0) continue;
        unsigned char* p = at(x, y);
        const float a0 = static_cast<float>(p[3]) / 255;
        // Ordinary "over" blending with colours not multiplied by alpha. On a clear pixel with
        // cover 0.5, a becomes 0.5 and the colour is v x 0.5 / 0.5 = v, so soft edges keep their
        // full colour and show no dark fringe.
        const float a = cover + a0 * (1 - cover);
        auto mix = [&](unsigned char old, float v) {
          const float o = static_cast<float>(old) / 255;
          return static_cast<unsigned char>(
              std::clamp((v * cover + o * a0 * (1 - cover)) / std::max(a, 1e-6f), 0.0f, 1.0f) * 255 + 0.5f);
        };
        p[0] = mix(p[0], c.r);
        p[1] = mix(p[1], c.g);
        p[2] = mix(p[2], c.b);
        p[3] = static_cast<unsigned char>(a * 255 + 0.5f);
      }
  }
  void disc(float cx, float cy, float r, Rgb c, float alpha = 1) {
    paint(
        c, alpha, [=](float x, float y) { return r - std::hypot(x - cx, y - cy); }, cx, cy, r);
  }
  // r is the middle of the band, which reaches thick / 2 to either side: r = 44 and thick = 3
  // paint from 42.5 to 45.5.
  void ring(float cx, float cy, float r, float thick, Rgb c) {
    paint(
        c, 1, [=](float x, float y) { return thick / 2 - std::abs(std::hypot(x - cx, y - cy) - r); }, cx, cy,
        r + thick);
  }
  // A rectangle of half-sizes hw, hh about (cx, cy), turned by `turn` radians, corners rounded by `round`.
  void box(float cx, float cy, float hw, float hh, float turn, Rgb c, float round = 0, float alpha = 1) {
    // The pixel's offset is turned back into the box's own axes. As y runs down, a positive turn
    // looks clockwise.
    const float cs = std::cos(turn), sn = std::sin(turn);
    paint(
        c, alpha,
        [=](float x, float y) {
          const float dx = x - cx, dy = y - cy;
          // Measured from an inner rectangle shrunk by the rounding. With hw 10, hh 5 and round 2,
          // the point (10, 0) gives u = 2, v = -3, outside = 2 and a result of 0: exactly on the
          // edge. Keep round no larger than the smaller half-size, or the shape falls short of its
          // sides.
          const float u = std::abs(dx * cs + dy * sn) - (hw - round), v = std::abs(-dx * sn + dy * cs) - (hh - round);
          const float outside = std::hypot(std::max(u, 0.0f), std::max(v, 0.0f)) + std::min(std::max(u, v), 0.0f);
          return round - outside;
        },
        cx, cy, std::hypot(hw, hh));
  }
  // The outline of a rectangle of half-sizes hw, hh about (cx, cy), `thick` wide, corners
  // rounded by `round`; its middle stays clear.
  void frame(float cx, float cy, float hw, float hh, float thick, Rgb c, float round) {
    // Unlike ring(), the band lies wholly within the given rectangle, so a frame with the canvas's
    // own half-sizes is not cut off.
    paint(
        c, 1,
        [=](float x, float y) {
          const float u = std::abs(x - cx) - (hw - round), v = std::abs(y - cy) - (hh - round);
          const float edge = std::hypot(std::max(u, 0.0f), std::max(v, 0.0f)) + std::min(std::max(u, v), 0.0f) - round;
          // edge is 0 on the outline and negative inside, so the band runs from the outline to
          // thick pixels inwards.
          return thick / 2 - std::abs(edge + thick / 2);
        },
        cx, cy, std::hypot(hw, hh));
  }
  // A box lengthened by half its thickness at both ends and fully rounded, so its caps are centred
  // on the two points and strokes that share a point join without a notch. Equal end points give a
  // dot.
  void bar(float ax, float ay, float bx, float by, float thick, Rgb c) {
    const float len = std::hypot(bx - ax, by - ay);
    box((ax + bx) / 2, (ay + by) / 2, len / 2 + thick / 2, thick / 2, std::atan2(by - ay, bx - ax), c, thick / 2);
  }
  // Texture rows count up from a face's foot (v = 0), where a screen's picture starts at its
  // top: a picture laid on a solid's face as a material's texture is turned over.
  void turnOver() {
    // Call this after the last shape, since anything painted later would end up upside down on the
    // face. Rows are swapped in pairs from the outside in, and an odd middle row stays where it
    // is.
    const size_t row = static_cast<size_t>(width_) * 4;
    for (int y = 0; y < height_ / 2; ++y)
      std::swap_ranges(rgba_.begin() + static_cast<long>(row * static_cast<size_t>(y)),
                       rgba_.begin() + static_cast<long>(row * static_cast<size_t>(y + 1)),
                       rgba_.begin() + static_cast<long>(row * static_cast<size_t>(height_ - 1 - y)));
  }
  // Points at the pixel's four bytes. x and y must lie within the canvas.
  unsigned char* at(int x, int y) {
    return &rgba_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
  }
  // Moves the pixels out, so the canvas must not be painted on afterwards.
  std::vector<unsigned char> take() { return std::move(rgba_); }

 private:
  int width_, height_;
  std::vector<unsigned char> rgba_;
};

// Takes 0xRRGGBB: 0xff7a00 becomes 1, 0.478 and 0.
Rgb hexColour(int hex) {
  return {static_cast<float>(hex >> 16 & 0xff) / 255, static_cast<float>(hex >> 8 & 0xff) / 255,
          static_cast<float>(hex & 0xff) / 255};
}

// A look that is not listed gets the pale colour at the end, so a new kind of ground shows on the
// map before it has a colour of its own. look must not be null.
Rgb lookColour(const char* look) {
  const std::string_view l(look);
  if (l == "Boardwalk") return hexColour(0xa8794a);
  if (l == "Gravel") return hexColour(0xb3a58c);
  if (l == "Water") return hexColour(0x2f8fd8);
  return hexColour(0xd9d2c3);
}

// A picture of w x h, painted by `draw` on a clear canvas when its pixels are first read.
template <class Draw>
eng::Picture painted(int w, int h, std::string source, Draw draw) {
  // Size and painter are captured by value, because this call has long returned when the pixels
  // are read.
  return {w, h, std::move(source), [w, h, draw] {
            Canvas c(w, h);
            draw(c);
            return c.take();
          }};
}
template <class Draw>
std::shared_ptr<const eng::Picture> shared(int w, int h, const char* source, Draw draw) {
  // For designs that do not change: callers keep the result in a static, so the picture is painted
  // at most once for all its users.
  return std::make_shared<const eng::Picture>(painted(w, h, source, std::move(draw)));
}

// Capital letters as strokes on a grid 4 wide and 6 high (y down), enough for the signs.
struct Stroke {
  float ax, ay, bx, by;
};
// Covers the letters of "BUMPER CARS". Any other character, the space included, has no strokes and
// leaves a gap of one letter, so new wording may need new tables and cases here.
const std::vector<Stroke>& letterStrokes(char letter) {
  static const std::vector<Stroke> kNone;
  static const std::vector<Stroke> kB = {{0, 0, 0, 6}, {0, 0, 3, 0}, {3, 0, 4, 1}, {4, 1, 4, 2}, {4, 2, 3, 3},
                                         {0, 3, 3, 3}, {3, 3, 4, 4}, {4, 4, 4, 5}, {4, 5, 3, 6}, {3, 6, 0, 6}};
  static const std::vector<Stroke> kU = {{0, 0, 0, 5}, {0, 5, 1, 6}, {1, 6, 3, 6}, {3, 6, 4, 5}, {4, 5, 4, 0}};
  static const std::vector<Stroke> kM = {{0, 6, 0, 0}, {0, 0, 2, 3}, {2, 3, 4, 0}, {4, 0, 4, 6}};
  static const std::vector<Stroke> kP = {{0, 6, 0, 0}, {0, 0, 3, 0}, {3, 0, 4, 1}, {4, 1, 4, 2}, {4, 2, 3, 3}, {3, 3, 0, 3}};
  static const std::vector<Stroke> kE = {{4, 0, 0, 0}, {0, 0, 0, 6}, {0, 6, 4, 6}, {0, 3, 3, 3}};
  static const std::vector<Stroke> kR = {{0, 6, 0, 0}, {0, 0, 3, 0}, {3, 0, 4, 1}, {4, 1, 4, 2},
                                         {4, 2, 3, 3}, {3, 3, 0, 3}, {2, 3, 4, 6}};
  static const std::vector<Stroke> kC = {{4, 1, 3, 0}, {3, 0, 1, 0}, {1, 0, 0, 1}, {0, 1, 0, 5},
                                         {0, 5, 1, 6}, {1, 6, 3, 6}, {3, 6, 4, 5}};
  static const std::vector<Stroke> kA = {{0, 6, 2, 0}, {2, 0, 4, 6}, {1, 4, 3, 4}};
  static const std::vector<Stroke> kS = {{4, 1, 3, 0}, {3, 0, 1, 0}, {1, 0, 0, 1}, {0, 1, 0, 2}, {0, 2, 1, 3}, {1, 3, 3, 3},
                                         {3, 3, 4, 4}, {4, 4, 4, 5}, {4, 5, 3, 6}, {3, 6, 1, 6}, {1, 6, 0, 5}};
  switch (letter) {
    case 'A': return kA;
    case 'B': return kB;
    case 'C': return kC;
    case 'E': return kE;
    case 'M': return kM;
    case 'P': return kP;
    case 'R': return kR;
    case 'S': return kS;
    case 'U': return kU;
    default: return kNone;
  }
}

// `text` centred on (cx, cy), each letter `unit` pixels to a grid step.
void letters(Canvas& c, const char* text, float cx, float cy, float unit, Rgb colour) {
  // A letter takes 4 grid steps and a gap of 2, with no gap after the last. "BUMPER CARS" has 11
  // characters, so at 8.5 pixels a step it is (66 - 2) x 8.5 = 544 wide and, centred on 384, runs
  // from 112 to 656.
  const float advance = 6 * unit, width = (static_cast<float>(std::string_view(text).size()) * 6 - 2) * unit;
  float x = cx - width / 2;
  for (const char* p = text; *p; ++p, x += advance)
    for (const Stroke& s : letterStrokes(*p))
      c.bar(x + s.ax * unit, cy - 3 * unit + s.ay * unit, x + s.bx * unit, cy - 3 * unit + s.by * unit, unit * 1.1f,
            colour);
}

// A bumper car from the side, facing right, its body `w` pixels long, standing on (cx, base).
void bumperCar(Canvas& c, float cx, float base, float w, Rgb body) {
  // Heights are subtracted from base because y runs down. The parts go on from the ring upwards,
  // so the body overlaps the ring.
  const float h = w * 0.34f;
  c.box(cx, base - h * 0.35f, w * 0.5f, h * 0.3f, 0, hexColour(0x22252a), h * 0.28f);  // the rubber ring
  c.box(cx, base - h * 0.75f, w * 0.44f, h * 0.32f, 0, body, h * 0.2f);
  c.box(cx - w * 0.12f, base - h * 1.15f, w * 0.16f, h * 0.2f, 0, hexColour(0x2d2d2d), h * 0.08f);  // the seat's back
  c.bar(cx - w * 0.3f, base - h * 1.0f, cx - w * 0.3f, base - h * 2.6f, w * 0.035f, hexColour(0x8e9aa6));  // the pole
  c.disc(cx - w * 0.3f, base - h * 2.65f, w * 0.07f, hexColour(0xfff1a8));  // its spark
  c.disc(cx + w * 0.2f, base - h * 1.1f, w * 0.06f, hexColour(0x2d2d2d));  // the wheel
}

// A sign board: the picture's rectangle in `face`, rimmed in `rim`.
void signBoard(Canvas& c, Rgb face, Rgb rim) {
  // The rim is painted as a full rectangle and the face laid over it, inset by 7% of the height:
  // about 18 pixels on a board 256 high.
  const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
  c.box(w / 2, h / 2, w / 2, h / 2, 0, rim);
  c.box(w / 2, h / 2, w / 2 - h * 0.07f, h / 2 - h * 0.07f, 0, face, h * 0.06f);
}

}  // namespace

std::shared_ptr<const eng::Picture> coinPicture() {
  static const auto kCoin = shared(128, 128, "coin", [](Canvas& c) {
    const float m = static_cast<float>(c.width()) / 2;
    // Painted first and shifted down and to the right, so that just a sliver shows past the coin.
    c.disc(m + 3, m + 4, m - 6, {0, 0, 0}, 0.25f);  // its shadow
    c.disc(m, m, m - 6, hexColour(0xc98a12));
    c.disc(m, m, m - 14, hexColour(0xffc83d));
    c.ring(m, m, m - 20, 3, hexColour(0xe0a020));
    // A five-pointed star in the middle.
    const float outer = m * 0.42f, inner = outer * 0.45f;
    c.paint(hexColour(0xfff1a8), 1, [=](float x, float y) {
      const float dx = x - m, dy = y - m;
      // The angle is 0 straight up and grows clockwise, which puts one point of the star at the
      // top.
      const float a = std::atan2(dx, -dy), r = std::hypot(dx, dy);
      const float sector = 2 * eng::kPi / 5;
      // Adding a full turn keeps fmod's argument positive, as atan2 goes down to -pi. The half
      // sector places a point's tip at f = 0.5.
      const float f = std::fmod(a + 2 * eng::kPi + sector / 2, sector) / sector;  // 0 … 1 across a point
      // Works out as inner plus (outer - inner) x (1 - |1 - 2f|): at f = 0.5 the edge lies at
      // outer, about 26.9 pixels, and at f = 0 or 1 at inner, about 12.1.
      const float edge = inner + (outer - inner) * std::abs(1 - 2 * f) * -1 + (outer - inner);
      // The gap along the radius is longer than the true distance to a slanted side, so it is
      // scaled down.
      return (edge - r) * 0.8f;
    });
    c.disc(m - m * 0.3f, m - m * 0.35f, m * 0.16f, {1, 1, 1}, 0.45f);  // a glint
  });
  return kCoin;
}

std::shared_ptr<const eng::Picture> parkMapPicture() {
  // 300 m across, one pixel a metre and a bit: the map's image is 440 canvas units square.
  static const auto kMap = shared(384, 384, "park map", [](Canvas& c) {
    const int n = c.width();
    // 384 / 300 = 1.28 pixels a metre. The fun fair's middle at (80, -70) lands on x = 230 x 1.28
    // = 294.4 and y = 220 x 1.28 = 281.6.
    const float scale = static_cast<float>(n) / 300;
    auto px = [&](float x) { return (x + 150) * scale; };
    auto py = [&](float z) { return (150 - z) * scale; };  // north (+z) at the top
    c.box(n / 2.0f, n / 2.0f, n / 2.0f, n / 2.0f, 0, hexColour(0x5fae3e), 18);
    // The fun fair (south-east) and the water park (north-west) quarters.
    c.box(px(80), py(-70), 60 * scale, 70 * scale, 0, hexColour(0xf2d16b), 10 * scale, 0.55f);
    c.box(px(-80), py(70), 60 * scale, 70 * scale, 0, hexColour(0x9fd8f0), 10 * scale, 0.6f);
    c.box(px(-75), py(85), 50 * scale, 15 * scale, 0, hexColour(0x35c4e8), 3 * scale);  // the pool
    // Drawn in the order they are laid, so crossings look as they do on the ground. With z flipped
    // and y running down, a yaw carries over without a change of sign.
    for (const GroundPatch& w : parkWalks())
      c.box(px(w.position.x), py(w.position.z), w.size.x / 2 * scale, w.size.z / 2 * scale, w.yaw * eng::kDegToRad,
            lookColour(w.look), 1);
    // Comes after the walks, so the water covers any walk that reaches into it.
    const GroundPatch& lake = parkLake();
    c.box(px(lake.position.x), py(lake.position.z), lake.size.x / 2 * scale, lake.size.z / 2 * scale, 0,
          lookColour(lake.look), 12 * scale);
    c.disc(px(0), py(0), 3 * scale + 1, hexColour(0x9a9a96));  // the fountain
    // The slide towers, the rides' rings and the arena, as marks a child can find again.
    for (float x : {-120.0f, -80.0f, -40.0f}) c.box(px(x), py(115), 3 * scale, 3 * scale, 0, hexColour(0xff7a1a), 1);
    // Seven rings, at x = 30, 46 and so on to 126. The marks from the towers down to the lake at
    // the fair are written out here and not read from the layout, so a moved attraction has to be
    // moved here as well.
    for (float x = 30; x <= 126; x += 16) c.disc(px(x), py(-12), 5 * scale, hexColour(0xe84393));
    c.disc(px(40), py(-62), 5 * scale, hexColour(0xf4d03f));
    c.box(px(52), py(-108), 15 * scale, 15 * scale, 0, hexColour(0x3b3d40), 6 * scale);
    c.box(px(120), py(-72), 14 * scale, 14 * scale, 0, hexColour(0xf28c28), 2 * scale);
    c.box(px(112), py(-118), 20 * scale, 15 * scale, 0, hexColour(0x2a7fc8), 8 * scale);
    // Radius 189 plus half the thickness ends at 191, just inside the picture's half-width of 192.
    c.ring(n / 2.0f, n / 2.0f, n / 2.0f - 3, 4, hexColour(0xf0e6d2));
  });
  return kMap;
}

namespace {

// Draws the mesh without the renderer: vertices are turned into view space and fitted to the
// picture, triangles are filled against a depth buffer with one flat shade apiece, and the result
// is averaged down onto a round card. An empty mesh leaves the bare card.
std::vector<unsigned char> paintModel(const eng::Mesh& mesh, eng::Color tint, int n) {
  const int big = 2 * n;  // drawn at twice the size, then each 2 x 2 block averaged: smooth edges
  // Seen from the front, a little to the side and from above.
  const eng::Quat view = eng::Quat::euler(28, 145, 0);
  std::vector<eng::Vec3> at(mesh.vertices.size());
  // Starts inside out, so the first vertex sets both corners.
  eng::Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
  for (size_t i = 0; i < at.size(); ++i) {
    at[i] = view * mesh.vertices[i].position;
    lo = {std::min(lo.x, at[i].x), std::min(lo.y, at[i].y), std::min(lo.z, at[i].z)};
    hi = {std::max(hi.x, at[i].x), std::max(hi.y, at[i].y), std::max(hi.z, at[i].z)};
  }
  // The lower limit keeps the division below from failing on a mesh with no extent on screen. The
  // factor 0.82 leaves 9% free on either side of the longer extent.
  const float span = std::max({hi.x - lo.x, hi.y - lo.y, 1e-3f});
  const float scale = static_cast<float>(big) * 0.82f / span;
  const float cx = (lo.x + hi.x) / 2, cy = (lo.y + hi.y) / 2;
  auto px = [&](eng::Vec3 v) { return static_cast<float>(big) / 2 + (v.x - cx) * scale; };
  auto py = [&](eng::Vec3 v) { return static_cast<float>(big) / 2 - (v.y - cy) * scale; };

  const size_t pixels = static_cast<size_t>(big) * static_cast<size_t>(big);
  std::vector<float> depth(pixels, 1e9f);
  std::vector<Rgb> colour(pixels, Rgb{0, 0, 0});
  std::vector<bool> covered(pixels, false);
  const eng::Vec3 light = eng::Vec3{-0.4f, 0.8f, -0.6f}.normalized();
  // One or two indices left over at the end are ignored, and a triangle that points past the
  // vertices is skipped below.
  for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const uint32_t i0 = mesh.indices[t], i1 = mesh.indices[t + 1], i2 = mesh.indices[t + 2];
    if (std::max({i0, i1, i2}) >= at.size()) continue;
    const eng::Vec3 a = at[i0], b = at[i1], c = at[i2];
    const float ax = px(a), ay = py(a), bx = px(b), by = py(b), qx = px(c), qy = py(c);
    // Twice the signed area, whose sign follows the winding. The weights are divided by it, so
    // triangles of either winding are filled and none is dropped for facing away. One seen edge-on
    // has almost no area and is skipped before that division.
    const float area = (bx - ax) * (qy - ay) - (by - ay) * (qx - ax);
    if (std::fabs(area) < 1e-6f) continue;
    // The three normals are summed and turned with the view, so the light stays fixed to the
    // viewer, and brightness runs from 0.4 in shadow to 1.
    const eng::Vec3 normal = (view * (mesh.vertices[i0].normal + mesh.vertices[i1].normal + mesh.vertices[i2].normal)).normalized();
    const float lit = 0.4f + 0.6f * std::max(0.0f, eng::dot(normal, light));
    // The first vertex's colour stands for the whole triangle.
    const eng::Color vc = mesh.vertices[i0].color;
    const Rgb shade{tint.r * vc.r * lit, tint.g * vc.g * lit, tint.b * vc.b * lit};
    const int x0 = std::max(0, static_cast<int>(std::min({ax, bx, qx}))),
              x1 = std::min(big - 1, static_cast<int>(std::max({ax, bx, qx})));
    const int y0 = std::max(0, static_cast<int>(std::min({ay, by, qy}))),
              y1 = std::min(big - 1, static_cast<int>(std::max({ay, by, qy})));
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        const float sx = static_cast<float>(x) + 0.5f, sy = static_cast<float>(y) + 0.5f;
        // The weights of corners a, b and c add up to 1 and are all non-negative inside the
        // triangle. Zero counts as inside, so neighbouring triangles leave no crack along a shared
        // edge.
        const float w0 = ((bx - sx) * (qy - sy) - (by - sy) * (qx - sx)) / area;
        const float w1 = ((qx - sx) * (ay - sy) - (qy - sy) * (ax - sx)) / area;
        const float w2 = 1 - w0 - w1;
        if (w0 < 0 || w1 < 0 || w2 < 0) continue;
        const float z = w0 * a.z + w1 * b.z + w2 * c.z;  // nearer the viewer is smaller
        const size_t k = static_cast<size_t>(y) * static_cast<size_t>(big) + static_cast<size_t>(x);
        // At equal depth the triangle drawn first stays.
        if (z >= depth[k]) continue;
        depth[k] = z;
        colour[k] = shade;
        covered[k] = true;
      }
  }
  // A pale round card behind the model, so it stands out on the panel.
  Canvas card(n, n);
  card.disc(static_cast<float>(n) / 2, static_cast<float>(n) / 2, static_cast<float>(n) * 0.48f, hexColour(0xdff3ff));
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      float r = 0, g = 0, b = 0, cover = 0;
      for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
          const size_t k = static_cast<size_t>(2 * y + dy) * static_cast<size_t>(big) + static_cast<size_t>(2 * x + dx);
          if (!covered[k]) continue;
          // Sums over the covered samples alone; the blend below divides by their count, so empty
          // samples do not darken the model's outline.
          r += colour[k].r, g += colour[k].g, b += colour[k].b, cover += 1;
        }
      if (cover == 0) continue;
      unsigned char* q = card.at(x, y);
      // With 2 of 4 samples covered, w = 0.5: the average of those two makes up half of the pixel
      // and the card behind it the other half.
      const float w = cover / 4, a0 = static_cast<float>(q[3]) / 255;
      auto mix = [&](unsigned char old, float v) {
        const float o = static_cast<float>(old) / 255 * a0 * (1 - w);
        return static_cast<unsigned char>(std::clamp((v / cover * w + o) / std::max(w + a0 * (1 - w), 1e-6f), 0.0f, 1.0f) * 255 + 0.5f);
      };
      q[0] = mix(q[0], r), q[1] = mix(q[1], g), q[2] = mix(q[2], b);
      q[3] = static_cast<unsigned char>(std::clamp(w + a0 * (1 - w), 0.0f, 1.0f) * 255 + 0.5f);
    }
  return card.take();
}

}  // namespace

// The painter holds the mesh's shared pointer, so the mesh lives until the picture has been
// painted. A null mesh gives the card alone, and sizes below 8 are raised to 8.
eng::Picture modelPicture(std::shared_ptr<const eng::Mesh> mesh, eng::Color tint, int size) {
  const int n = std::max(size, 8);
  return {n, n, "", [mesh = std::move(mesh), tint, n] {
            static const eng::Mesh kNone;
            return paintModel(mesh ? *mesh : kNone, tint, n);
          }};
}

std::shared_ptr<const eng::Picture> choiceFramePicture() {
  static const auto kFrame = shared(220, 60, "choice frame", [](Canvas& c) {
    // The white band is 7 wide from the picture's edge. The orange one starts 4 pixels in and is 3
    // wide, so it covers the inner part of the white and leaves 4 pixels of white outside.
    c.frame(110, 30, 110, 30, 7, {1, 1, 1}, 12);
    c.frame(110, 30, 106, 26, 3, hexColour(0xff7a00), 9);
  });
  return kFrame;
}

std::shared_ptr<const eng::Picture> radarFramePicture() {
  static const auto kFrame = shared(220, 220, "radar frame", [](Canvas& c) {
    // The middle stays clear so that the radar shows through. The pale line lies 6 to 9 pixels in,
    // within the dark band of 10.
    c.frame(110, 110, 110, 110, 10, hexColour(0x1b2a3a), 16);
    c.frame(110, 110, 104, 104, 3, hexColour(0xf2f2ee), 12);
    // North at the top.
    c.disc(110, 9, 7, hexColour(0xff5a5f));
  });
  return kFrame;
}

std::shared_ptr<const eng::Picture> mapPinPicture() {
  static const auto kPin = shared(64, 64, "map pin", [](Canvas& c) {
    // From the largest disc to the smallest, leaving a white rim 6 wide, an orange band 14 wide
    // and a white dot. Another order would hide the smaller ones.
    c.disc(32, 32, 30, {1, 1, 1});
    c.disc(32, 32, 24, hexColour(0xff7a00));
    c.disc(32, 32, 10, {1, 1, 1});
  });
  return kPin;
}

std::shared_ptr<const eng::Picture> promoPlaceholderPicture() {
  static const auto kCard =
      shared(kPromoPlaceholderSize, kPromoPlaceholderSize, "promotion placeholder", [](Canvas& c) {
        const int n = c.width();
        const float m = n / 2.0f;
        c.box(m, m, m, m, 0, hexColour(0xa5d8ff), n * 0.18f);
        // A darker band over the upper 62% of the card, at 0.7 opacity so that the base colour
        // tints it.
        c.box(m, m * 0.62f, m, m * 0.62f, 0, hexColour(0x8cc8f5), n * 0.18f, 0.7f);
        // A faint wheel and three dots: something is on its way.
        c.ring(m, m * 0.9f, n * 0.26f, n * 0.035f, {1, 1, 1});
        for (int i = 0; i < 6; ++i) {
          const float a = eng::kPi / 3 * static_cast<float>(i);
          // Six spokes 60 degrees apart, ending on the middle of the ring's band.
          c.bar(m, m * 0.9f, m + n * 0.26f * std::cos(a), m * 0.9f + n * 0.26f * std::sin(a), n * 0.02f, {1, 1, 1});
        }
        for (int i = -1; i <= 1; ++i) c.disc(m + static_cast<float>(i) * n * 0.14f, n * 0.82f, n * 0.045f, {1, 1, 1});
      });
  return kCard;
}

std::shared_ptr<const eng::Picture> bumperCarSignPicture() {
  static const auto kSign = shared(768, 256, "bumper car sign", [](Canvas& c) {
    // The board comes first because it fills the whole canvas and would hide whatever was painted
    // before it.
    signBoard(c, hexColour(0xffd400), hexColour(0xd62828));
    letters(c, "BUMPER CARS", 384, 128, 8.5f, hexColour(0xb01e1e));
    bumperCar(c, 82, 200, 110, hexColour(0x1e88e5));
    bumperCar(c, 686, 200, 110, hexColour(0x38b000));
    c.turnOver();  // a material's texture
  });
  return kSign;
}

std::shared_ptr<const eng::Picture> bumperCarsThisWayPicture() {
  static const auto kSign = shared(512, 256, "bumper cars this way", [](Canvas& c) {
    signBoard(c, {1, 1, 1}, hexColour(0x1e88e5));
    letters(c, "BUMPER CARS", 256, 62, 6.5f, hexColour(0x1e3a8a));
    bumperCar(c, 150, 222, 150, hexColour(0xe63946));
    // The arrow on to the arena.
    c.bar(300, 170, 420, 170, 26, hexColour(0x38b000));
    c.paint(hexColour(0x38b000), 1, [](float x, float y) {
      // A triangle pointing right, tip at (470, 170).
      const float d1 = (470 - x) * 0.6f - std::abs(y - 170), d2 = x - 410;
      // The smaller of the two distances keeps the overlap of both shapes. At x = 410 the
      // half-height is 60 x 0.6 = 36, so the head is 72 tall against a shaft of 26.
      return std::min(d1, d2);
    });
    c.turnOver();  // a material's texture
  });
  return kSign;
}

// The seed alone picks the tile's colour and the wheel's angle, so an equal seed and size give an
// equal icon. Seed 8 takes the third colour and a turn of 8 degrees. Sides below 1 are raised to
// 1.
eng::Picture appIcon(int width, int height, uint32_t seed) {
  return painted(std::max(width, 1), std::max(height, 1), "", [seed](Canvas& c) {
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    // Sizes follow the shorter side, so the wheel stays round and fits when the icon is not
    // square.
    const float s = std::min(w, h);
    static constexpr int kTiles[] = {0xff6b6b, 0x4dabf7, 0x51cf66, 0xfcc419, 0xcc5de8, 0xff922b};
    const Rgb tile = hexColour(kTiles[seed % 6]);
    c.box(w / 2, h / 2, w / 2, h / 2, 0, tile, s * 0.18f);
    // Shades the tile from 40% of the height down to its foot, in the same colour at 80%
    // brightness.
    c.box(w / 2, h * 0.7f, w / 2, h * 0.3f, 0, {tile.r * 0.8f, tile.g * 0.8f, tile.b * 0.8f}, s * 0.18f, 0.6f);
    // A wheel: rim, spokes and gondolas.
    const float r = s * 0.3f;
    const float turn = static_cast<float>(seed % 360) * eng::kDegToRad;
    // Rim and spokes are at least one pixel thick, or they would fade away on very small icons.
    c.ring(w / 2, h / 2, r, std::max(1.0f, s * 0.05f), {1, 1, 1});
    for (int i = 0; i < 8; ++i) {
      const float a = turn + eng::kPi / 4 * static_cast<float>(i);
      c.bar(w / 2, h / 2, w / 2 + r * std::cos(a), h / 2 + r * std::sin(a), std::max(1.0f, s * 0.02f), {1, 1, 1});
      c.disc(w / 2 + r * std::cos(a), h / 2 + r * std::sin(a), s * 0.05f, hexColour(0xffe066));
    }
    // Painted last, to cover the point where the spokes meet.
    c.disc(w / 2, h / 2, s * 0.06f, {1, 1, 1});
  });
}

}  // namespace content
