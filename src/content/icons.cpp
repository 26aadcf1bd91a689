/*
 * Paints the game's control and status symbols in code, as square RGBA pictures, and keeps each
 * one for the rest of the run. A request goes through a cache; on a miss it builds a picture
 * around a callback that runs the drawing for that symbol. The drawing composes simple shapes,
 * each a point test with a bounding box, onto one canvas that blends them by coverage. Paint order
 * matters throughout, since later shapes hide earlier ones.
 */
#include "content/icons.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

namespace content {

namespace {

constexpr int kSize = 96;
constexpr int kSamples = 4;  // per pixel and axis, for smooth edges

// Colour channels are straight, not multiplied by alpha; fill divides by the resulting alpha to
// keep them so.
struct Rgba {
  float r, g, b, a;
};

// A shape: the test of a point, and the box it lies within (so a fill looks at no pixel
// beyond it, where no sample could be inside).
struct Shape {
  // Must be false everywhere outside the box below, or the shape is cut off at the box's edge.
  std::function<bool(float, float)> inside;
  float x0 = 0, y0 = 0, x1 = 1, y1 = 1;
};

// A picture painted shape by shape in coordinates 0 … 1, y down; each shape covers what came
// before it.
class Painter {
 public:
  Painter() : pixels_(static_cast<size_t>(kSize) * kSize, Rgba{0, 0, 0, 0}) {}

  // Blends the shape over the canvas. Each pixel is tested at 16 points, and the share that falls
  // inside scales the colour's alpha, so an opaque shape hitting 8 of them covers the pixel by
  // half.
  void fill(const Shape& shape, Rgba c) {
    // A pixel to either side of the box, for the rounding of its edges.
    auto first = [](float v) { return std::clamp(static_cast<int>(std::floor(v * kSize)) - 1, 0, kSize); };
    // One past the last pixel to visit; the clamp to kSize lets a shape reach over the picture's
    // edge without writing outside pixels_.
    auto last = [](float v) { return std::clamp(static_cast<int>(std::ceil(v * kSize)) + 1, 0, kSize); };
    const std::function<bool(float, float)>& inside = shape.inside;
    for (int y = first(shape.y0); y < last(shape.y1); ++y)
      for (int x = first(shape.x0); x < last(shape.x1); ++x) {
        int hits = 0;
        for (int sy = 0; sy < kSamples; ++sy)
          for (int sx = 0; sx < kSamples; ++sx)
            if (inside((static_cast<float>(x) + (sx + 0.5f) / kSamples) / kSize,
                       (static_cast<float>(y) + (sy + 0.5f) / kSamples) / kSize))
              ++hits;
        if (hits == 0) continue;
        const float cover = c.a * static_cast<float>(hits) / (kSamples * kSamples);
        Rgba& p = pixels_[static_cast<size_t>(y) * kSize + static_cast<size_t>(x)];
        // The usual "over" blend. The rim (0.85) fully covering the plate (0.55) gives 0.85 + 0.55
        // * 0.15 = 0.9325. The test for a > 0 in mix avoids dividing by zero when a fully
        // transparent colour lands on an empty pixel.
        const float a = cover + p.a * (1 - cover);
        auto mix = [&](float top, float under) { return a > 0 ? (top * cover + under * p.a * (1 - cover)) / a : 0; };
        p = {mix(c.r, p.r), mix(c.g, p.g), mix(c.b, p.b), a};
      }
  }

  std::vector<unsigned char> rgba() const {
    std::vector<unsigned char> out;
    out.reserve(pixels_.size() * 4);
    // Rounds to the nearest step rather than cutting off, so 0.55 becomes 140 (from 140.25).
    auto byte = [](float v) { return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    for (const Rgba& p : pixels_)
      for (float v : {p.r, p.g, p.b, p.a}) out.push_back(byte(v));
    return out;
  }

 private:
  std::vector<Rgba> pixels_;
};

Shape disc(float cx, float cy, float r) {
  return {[=](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; }, cx - r, cy - r, cx + r,
          cy + r};
}
// The band grows inward from r, so the bounding box is that of the full disc: r 0.22 with width
// 0.08 covers distances 0.14 to 0.22.
Shape ring(float cx, float cy, float r, float width) {
  return {[=](float x, float y) {
            const float d = std::hypot(x - cx, y - cy);
            return d <= r && d >= r - width;
          },
          cx - r, cy - r, cx + r, cy + r};
}
Shape box(float x0, float y0, float x1, float y1, float round = 0) {
  return {[=](float x, float y) {
            // How far the point lies beyond the inner rectangle, which is the box shrunk by
            // `round` on each side. Only near a corner are both above zero, and there the test
            // cuts a quarter circle. With round 0 both are zero inside, and the corners stay
            // square.
            const float dx = std::max({x0 + round - x, 0.0f, x - (x1 - round)});
            const float dy = std::max({y0 + round - y, 0.0f, y - (y1 - round)});
            return x >= x0 && x <= x1 && y >= y0 && y <= y1 && dx * dx + dy * dy <= round * round;
          },
          x0, y0, x1, y1};
}
// A stroke from (ax, ay) to (bx, by) with round ends.
Shape stroke(float ax, float ay, float bx, float by, float width) {
  const float h = width / 2;
  return {[=](float x, float y) {
            const float vx = bx - ax, vy = by - ay;
            // The nearest point of the segment, as a fraction from a to b; clamping it to the ends
            // is what makes them round. The 1e-6 floor keeps a stroke of no length from dividing
            // by zero, leaving a disc about a.
            const float t =
                std::clamp(((x - ax) * vx + (y - ay) * vy) / std::max(vx * vx + vy * vy, 1e-6f), 0.0f, 1.0f);
            const float dx = x - (ax + t * vx), dy = y - (ay + t * vy);
            return dx * dx + dy * dy <= width * width / 4;
          },
          std::min(ax, bx) - h, std::min(ay, by) - h, std::max(ax, bx) + h, std::max(ay, by) + h};
}
// A convex polygon, corners in either order.
Shape polygon(std::vector<std::array<float, 2>> corners) {
  Shape s;
  // Starts inside out so that the corners pull it into shape. With no corners it stays so, and
  // fill visits no pixel.
  s.x0 = s.y0 = 1;
  s.x1 = s.y1 = 0;
  for (const auto& c : corners) {
    s.x0 = std::min(s.x0, c[0]);
    s.y0 = std::min(s.y0, c[1]);
    s.x1 = std::max(s.x1, c[0]);
    s.y1 = std::max(s.y1, c[1]);
  }
  // Takes the corners over by move, so the box has to be worked out before this.
  s.inside = [corners = std::move(corners)](float x, float y) {
    int sign = 0;
    for (size_t i = 0; i < corners.size(); ++i) {
      const auto& a = corners[i];
      const auto& b = corners[(i + 1) % corners.size()];
      // Its sign tells which side of the edge a-b the point is on. Inside a convex polygon all
      // signs agree, whichever way the corners run; a point exactly on an edge's line gives 0 and
      // is not held against it.
      const float cross = (b[0] - a[0]) * (y - a[1]) - (b[1] - a[1]) * (x - a[0]);
      const int s = cross > 0 ? 1 : cross < 0 ? -1 : 0;
      if (s == 0) continue;
      if (sign == 0) sign = s;
      if (s != sign) return false;
    }
    return true;
  };
  return s;
}

constexpr Rgba kPlate{0.05f, 0.12f, 0.25f, 0.55f};
constexpr Rgba kWhite{1, 1, 1, 1};
constexpr Rgba kRim{1, 1, 1, 0.85f};

// The round plate every control stands on, so its symbol reads over any part of the park.
void plate(Painter& p) {
  p.fill(disc(0.5f, 0.5f, 0.48f), kPlate);
  p.fill(ring(0.5f, 0.5f, 0.48f, 0.035f), kRim);
}

// A figure of strokes: head, body, arms and legs, for running and jumping.
void figure(Painter& p, float headX, float headY, const std::vector<std::array<float, 4>>& limbs) {
  p.fill(disc(headX, headY, 0.075f), kWhite);
  for (const auto& l : limbs) p.fill(stroke(l[0], l[1], l[2], l[3], 0.075f), kWhite);
}

std::vector<unsigned char> draw(Icon which) {
  Painter p;
  switch (which) {
    case Icon::Lock:
      p.fill(ring(0.5f, 0.42f, 0.22f, 0.08f), Rgba{0.85f, 0.87f, 0.9f, 1});
      // Starts at the height of the ring's centre and so hides its lower half, leaving the arch of
      // the shackle.
      p.fill(box(0.22f, 0.42f, 0.78f, 0.9f, 0.08f), Rgba{0.95f, 0.72f, 0.15f, 1});
      p.fill(disc(0.5f, 0.6f, 0.06f), Rgba{0.3f, 0.2f, 0.05f, 1});
      p.fill(box(0.47f, 0.6f, 0.53f, 0.76f), Rgba{0.3f, 0.2f, 0.05f, 1});
      return p.rgba();
    case Icon::Tick:
      p.fill(disc(0.5f, 0.5f, 0.46f), Rgba{0.15f, 0.7f, 0.25f, 1});
      p.fill(stroke(0.26f, 0.52f, 0.43f, 0.7f, 0.12f), kWhite);
      p.fill(stroke(0.43f, 0.7f, 0.75f, 0.3f, 0.12f), kWhite);
      return p.rgba();
    case Icon::ArrowLeft:
    case Icon::ArrowRight: {
      plate(p);
      const bool left = which == Icon::ArrowLeft;
      // Mirrors x for the left arrow, so both arrows share one set of coordinates.
      auto at = [left](float x) { return left ? 1 - x : x; };
      // Mirroring swaps the ends (0.24 and 0.56 become 0.76 and 0.44), and box needs the smaller x
      // first. The polygon below takes its corners in either order.
      p.fill(box(std::min(at(0.24f), at(0.56f)), 0.42f, std::max(at(0.24f), at(0.56f)), 0.58f, 0.03f), kWhite);
      p.fill(polygon({{at(0.5f), 0.24f}, {at(0.78f), 0.5f}, {at(0.5f), 0.76f}}), kWhite);
      return p.rgba();
    }
    case Icon::Gas:
    case Icon::Brake: {
      plate(p);
      const bool gas = which == Icon::Gas;
      const Rgba tint = gas ? Rgba{0.3f, 0.9f, 0.35f, 1} : Rgba{0.95f, 0.3f, 0.25f, 1};
      // A pedal seen from the seat: a tall plate with grip bars (the brake's is wider).
      const float half = gas ? 0.16f : 0.22f;
      p.fill(box(0.5f - half, 0.2f, 0.5f + half, 0.8f, 0.06f), tint);
      for (float y : {0.32f, 0.44f, 0.56f, 0.68f})
        p.fill(box(0.5f - half + 0.05f, y - 0.02f, 0.5f + half - 0.05f, y + 0.02f), Rgba{0.1f, 0.1f, 0.1f, 0.6f});
      return p.rgba();
    }
    case Icon::Stick:
      plate(p);
      p.fill(ring(0.5f, 0.5f, 0.2f, 0.04f), kRim);
      for (int i = 0; i < 4; ++i) {
        const float a = static_cast<float>(i) * 1.5707964f;
        const float c = std::cos(a), s = std::sin(a);
        // Turns a point by a quarter turn per step about the centre. The tip at 0.42 lands at
        // (0.92, 0.5) for i = 0 and, as y runs down, at (0.5, 0.92) for i = 1, inside the plate's
        // rim, which begins at 0.445.
        auto pt = [&](float along, float across) {
          return std::array<float, 2>{0.5f + c * along - s * across, 0.5f + s * along + c * across};
        };
        p.fill(polygon({pt(0.42f, 0), pt(0.31f, 0.08f), pt(0.31f, -0.08f)}), kWhite);
      }
      return p.rgba();
    case Icon::Run:
      plate(p);
      figure(p, 0.58f, 0.24f,
             {{0.55f, 0.34f, 0.47f, 0.56f},   // body
              {0.53f, 0.38f, 0.68f, 0.46f},   // front arm
              {0.53f, 0.38f, 0.38f, 0.44f},   // back arm
              {0.47f, 0.56f, 0.62f, 0.68f},   // front thigh
              {0.62f, 0.68f, 0.6f, 0.8f},     // front shin
              {0.47f, 0.56f, 0.36f, 0.7f},    // back leg
              {0.36f, 0.7f, 0.26f, 0.68f}});  // back foot
      return p.rgba();
    case Icon::Jump:
      plate(p);
      figure(p, 0.5f, 0.3f,
             {{0.5f, 0.4f, 0.5f, 0.6f},     // body
              {0.5f, 0.43f, 0.34f, 0.28f},  // arms up
              {0.5f, 0.43f, 0.66f, 0.28f},
              {0.5f, 0.6f, 0.4f, 0.7f},  // legs tucked
              {0.4f, 0.7f, 0.45f, 0.8f},
              {0.5f, 0.6f, 0.6f, 0.7f},
              {0.6f, 0.7f, 0.55f, 0.8f}});
      p.fill(polygon({{0.5f, 0.07f}, {0.6f, 0.17f}, {0.4f, 0.17f}}), kRim);
      return p.rgba();
  }
  // Reached only by a value without a case above: the picture is then fully transparent.
  return p.rgba();
}

const char* nameOf(Icon which) {
  switch (which) {
    case Icon::Lock: return "lock";
    case Icon::Tick: return "tick";
    case Icon::ArrowLeft: return "arrow left";
    case Icon::ArrowRight: return "arrow right";
    case Icon::Gas: return "gas";
    case Icon::Brake: return "brake";
    case Icon::Stick: return "stick";
    case Icon::Run: return "run";
    case Icon::Jump: return "jump";
  }
  return "blank";
}

}  // namespace

// The enum's value is the index into the cache, so it must stay below 9. A further icon needs a
// larger array as well as its cases in draw and nameOf.
std::shared_ptr<const eng::Picture> icon(Icon which) {
  static std::array<std::shared_ptr<const eng::Picture>, 9> made;
  auto& slot = made[static_cast<size_t>(which)];
  if (!slot)
    slot = std::make_shared<const eng::Picture>(kSize, kSize, std::string("icon ") + nameOf(which),
                                                [which] { return draw(which); });
  return slot;
}

}  // namespace content
