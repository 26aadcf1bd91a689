/*
 * Draws textures from arithmetic and tells the renderer how each named look uses them. makeTexture
 * visits every texel, asks the function for its kind for a grey tone, tints it and packs it as
 * RGBA bytes. The pattern functions take u and v across the picture and build on one seeded hash,
 * with no state, so equal inputs give equal texels. surfaceOf looks a name up in a table built on
 * its first call; the table holds pointers to the made functions, and the picture behind one is
 * drawn and cached when that function is first called.
 */
#include "content/surfaces.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_map>

namespace content {

namespace {

// Unsigned arithmetic wraps on overflow by definition, so the large multipliers are fine here and
// the result is repeatable. The shifts fold high bits into the low ones, which random01 relies on.
uint32_t hash(uint32_t x, uint32_t y, uint32_t seed) {
  uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

// Keeps the low 24 bits and divides by 2^24: a float holds each such value exactly, so the result
// can reach 0 but not 1.
float random01(uint32_t x, uint32_t y, uint32_t seed) {
  return static_cast<float>(hash(x, y, seed) & 0xffffff) / 16777216.0f;
}

// Smooth noise in [0, 1] that repeats every `period` lattice cells, so the picture tiles.
float noise(float x, float y, int period, uint32_t seed) {
  const float fx = std::floor(x), fy = std::floor(y);
  const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  // The double remainder keeps negative cells in range: with period 4, cell -1 becomes 3 and cell
  // 4 becomes 0, so both edges read the same lattice values.
  auto at = [&](int cx, int cy) {
    return random01(static_cast<uint32_t>(((cx % period) + period) % period),
                    static_cast<uint32_t>(((cy % period) + period) % period), seed);
  };
  float tx = x - fx, ty = y - fy;
  // Eases the blend so its slope is zero at each lattice line; a plain linear blend would show
  // creases there.
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  const float a = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * tx;
  const float b = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * tx;
  return a + (b - a) * ty;
}

// Octaves of noise over the picture's [0, 1) square, starting at `cells` cells a side.
float layered(float u, float v, int cells, int octaves, uint32_t seed) {
  float sum = 0, weight = 0, w = 1;
  for (int o = 0; o < octaves; ++o) {
    // Each octave doubles the cells and passes that same count as the period, so it repeats
    // exactly once over the picture. Dividing by the summed weights (1.75 for three octaves)
    // brings the total back to the range of a single octave.
    const int c = cells << o;
    sum += w * noise(u * static_cast<float>(c), v * static_cast<float>(c), c, seed + static_cast<uint32_t>(o));
    weight += w;
    w *= 0.5f;
  }
  return sum / weight;
}

// Blades use four times as many cells across u as along v, which stretches them along v. The sum
// can reach 1.02; makeTexture clamps it.
float grass(float u, float v) {
  const float patches = layered(u, v, 4, 3, 11);
  const float blades = noise(u * 96, v * 24, 96, 12);
  return 0.72f + 0.18f * patches + 0.12f * blades;
}

float paving(float u, float v) {
  // Four slabs a side in a running bond: every other row shifted by half a slab.
  const float rows = 4, cols = 4;
  const float row = std::floor(v * rows);
  const float su = u * cols + (static_cast<int>(row) % 2 ? 0.5f : 0), sv = v * rows;
  const float cu = su - std::floor(su), cv = sv - row;
  const float edge = std::min(std::min(cu, 1 - cu), std::min(cv, 1 - cv));
  // In a shifted row the last half slab wraps round to slab 0: at u = 0.95, su is 4.3 and the slab
  // is 0, the same as at u = 0.05, so both halves share one tone.
  const auto slab = static_cast<uint32_t>(std::fmod(std::floor(su), cols));
  const float tone = 0.86f + 0.1f * random01(slab, static_cast<uint32_t>(row), 21);
  const float grit = 0.06f * layered(u, v, 32, 2, 22);
  return edge < 0.035f ? 0.6f : tone + grit;
}

float tiles(float u, float v) {
  const float su = u * 8, sv = v * 8;
  const float cu = su - std::floor(su), cv = sv - std::floor(sv);
  const float edge = std::min(std::min(cu, 1 - cu), std::min(cv, 1 - cv));
  return edge < 0.05f ? 0.72f : 0.95f + 0.05f * layered(u, v, 16, 1, 31);
}

float gravel(float u, float v) {
  // Pebbles: each texel takes the tone of the nearest of a few scattered points.
  const int cells = 24;
  const float x = u * cells, y = v * cells;
  const int cx = static_cast<int>(std::floor(x)), cy = static_cast<int>(std::floor(y));
  // Squared distances within the nine cells searched stay below 8, so 9 is always replaced.
  float best = 9, second = 9;
  uint32_t owner = 0;
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      // The wrapped cell picks the random point, while the unwrapped one places it, so distances
      // stay right across the picture's edge.
      const auto gx = static_cast<uint32_t>(((cx + dx) % cells + cells) % cells);
      const auto gy = static_cast<uint32_t>(((cy + dy) % cells + cells) % cells);
      const float px = static_cast<float>(cx + dx) + random01(gx, gy, 41);
      const float py = static_cast<float>(cy + dy) + random01(gx, gy, 42);
      const float d = (px - x) * (px - x) + (py - y) * (py - y);
      if (d < best) {
        second = best;
        best = d;
        owner = gx * 977u + gy;
      } else if (d < second) {
        second = d;
      }
    }
  // The gap is near zero where two points are equally close, which is the border between pebbles,
  // and gets the darker base.
  const float gap = std::sqrt(second) - std::sqrt(best);
  return (gap < 0.08f ? 0.62f : 0.78f) + 0.22f * random01(owner, 0, 43);
}

float wood(float u, float v, uint32_t seed) {
  const float wobble = layered(u, v, 4, 2, seed);
  // Eighteen grain lines along v, bent by the wobble, which shifts them by up to six whole cycles.
  const float grain = 0.5f + 0.5f * std::sin((v * 18 + wobble * 6) * 2 * 3.14159265f);
  return 0.74f + 0.14f * grain + 0.1f * noise(u * 64, v * 8, 64, seed + 5);
}

float boards(float u, float v) {
  // Six planks across, each with its own grain and tone, dark seams between them.
  const float s = u * 6;
  const float plank = std::floor(s), across = s - plank;
  if (across < 0.05f) return 0.45f;
  const auto p = static_cast<uint32_t>(plank);
  // Dividing by 6 returns to picture units, so the grain keeps its scale; the seed and the shift
  // in v differ by plank.
  return wood(across / 6, v + random01(p, 0, 51), 52 + p) * (0.9f + 0.1f * random01(p, 1, 53));
}

float metal(float u, float v) {
  const float brushed = noise(u * 128, v * 4, 128, 61);
  return 0.82f + 0.1f * brushed + 0.06f * layered(u, v, 8, 2, 62);
}

float water(float u, float v) {
  // Bright threads where ripples gather light.
  const float a = layered(u, v, 6, 2, 71), b = layered(u, v, 6, 2, 72);
  // Brightest where the two noises agree, gone once they differ by 0.125. A difference of 0.05
  // gives 0.6, and so a tone of 0.872.
  const float thread = 1 - std::min(1.0f, std::abs(a - b) * 8);
  return 0.8f + 0.2f * thread * thread;
}

float stripes(float u, float) {
  // Eight stripes around, softened at their edges.
  const float s = u * 16;
  const float f = s - std::floor(s);
  // Zero within 0.02 of a band's edge and full from 0.06 inwards, so odd bands fade from 1 down to
  // 0.55.
  const float edge = std::clamp((std::min(f, 1 - f) - 0.02f) / 0.04f, 0.0f, 1.0f);
  return static_cast<int>(std::floor(s)) % 2 ? 1.0f - 0.45f * edge : 1.0f;
}

float tone(Texture kind, float u, float v) {
  switch (kind) {
    case Texture::Grass: return grass(u, v);
    case Texture::Paving: return paving(u, v);
    case Texture::Gravel: return gravel(u, v);
    case Texture::Boards: return boards(u, v);
    case Texture::Wood: return wood(u, v, 81);
    case Texture::Metal: return metal(u, v);
    case Texture::Water: return water(u, v);
    case Texture::Stripes: return stripes(u, v);
    case Texture::Tiles: return tiles(u, v);
  }
  return 1;
}

// Grass leans a little yellow in its light patches, wood a little warm: a tint over the grey.
void tintFor(Texture kind, float t, float& r, float& g, float& b) {
  r = g = b = t;
  // Red overtakes green above a tone of 2/3: 0.8 gives about 0.813. Near 1 the product passes 1,
  // hence the cap.
  if (kind == Texture::Grass) r = std::min(1.0f, t * (0.92f + 0.12f * t));
  if (kind == Texture::Wood || kind == Texture::Boards) b = t * 0.92f;
}

std::shared_ptr<const eng::Picture> shared(Texture kind, const char* name) {
  auto p = std::make_shared<eng::Picture>(makeTexture(kind));
  p->source = name;
  return p;
}

// Each texture made on its first ask and kept for the run.
template <Texture kind>
const std::shared_ptr<const eng::Picture>& made() {
  // Indexed by the enum's value, so the names must stay in the order of Texture in surfaces.h.
  static const char* const kNames[] = {"grass", "paving", "gravel", "boards", "wood",
                                       "metal", "water",  "stripes", "tiles"};
  // Each kind instantiates its own static, initialised once even if several threads ask together.
  static const std::shared_ptr<const eng::Picture> kPicture = shared(kind, kNames[static_cast<int>(kind)]);
  return kPicture;
}

}  // namespace

eng::Picture makeTexture(Texture kind, int size) {
  eng::Picture p;
  // A size of zero or less becomes 1, which also keeps the division below defined.
  size = std::clamp(size, 1, 4096);
  p.width = p.height = size;
  std::vector<unsigned char> rgba(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
  const float inv = 1.0f / static_cast<float>(size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Samples at texel centres, so u and v stay strictly between 0 and 1. The clamp must come
      // before the byte conversion, as some patterns slightly exceed 1.
      const float t = std::clamp(tone(kind, (static_cast<float>(x) + 0.5f) * inv, (static_cast<float>(y) + 0.5f) * inv),
                                 0.0f, 1.0f);
      float r, g, b;
      tintFor(kind, t, r, g, b);
      unsigned char* px = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4];
      px[0] = static_cast<unsigned char>(r * 255 + 0.5f);
      px[1] = static_cast<unsigned char>(g * 255 + 0.5f);
      px[2] = static_cast<unsigned char>(b * 255 + 0.5f);
      px[3] = 255;
    }
  p.setPixels(std::move(rgba));
  return p;
}

std::shared_ptr<const eng::Surface> surfaceOf(std::string_view look) {
  using Made = const std::shared_ptr<const eng::Picture>& (*)();
  struct Table {
    // The keys are views, not copies, so they must point at text that outlives the table, as the
    // string literals below do.
    std::unordered_map<std::string_view, std::shared_ptr<const eng::Surface>> byLook;
    Table() {
      auto ground = [](Made t, float tile) {
        eng::Surface s;
        s.texture = t;
        s.followsWorld = true;
        s.tile = tile;
        return std::make_shared<const eng::Surface>(s);
      };
      // A null function means no texture, leaving just the shine.
      auto onMesh = [](Made t, float shine) {
        eng::Surface s;
        s.texture = t;
        s.shine = shine;
        return std::make_shared<const eng::Surface>(s);
      };
      // Copies the ground surface before changing it. Each water look gets its own Surface, but
      // all share one texture function.
      auto water = [&ground] {
        eng::Surface s = *ground(made<Texture::Water>, 6);
        s.water = true;
        s.shine = 1;
        return std::make_shared<const eng::Surface>(s);
      };
      byLook = {
          {"Grass", ground(made<Texture::Grass>, 3)},
          {"Paving", ground(made<Texture::Paving>, 3)},
          {"Gravel", ground(made<Texture::Gravel>, 2)},
          {"Stone", ground(made<Texture::Gravel>, 4)},
          {"Asphalt", ground(made<Texture::Gravel>, 1)},
          {"Boardwalk", ground(made<Texture::Boards>, 2.5f)},
          {"DeckBoards", ground(made<Texture::Boards>, 2.5f)},
          {"StageBoards", ground(made<Texture::Boards>, 2.5f)},
          {"ArenaFloor", ground(made<Texture::Metal>, 4)},
          {"PoolTiles", ground(made<Texture::Tiles>, 2)},
          {"PaintedWood", ground(made<Texture::Wood>, 2)},
          {"Fence", ground(made<Texture::Wood>, 2)},
          {"SwingFrame", onMesh(made<Texture::Metal>, 0.4f)},
          {"Metal", onMesh(made<Texture::Metal>, 0.5f)},
          {"TowerSteel", onMesh(made<Texture::Metal>, 0.5f)},
          {"CarouselPole", onMesh(made<Texture::Metal>, 0.6f)},
          {"CarouselCanopy", onMesh(made<Texture::Stripes>, 0.1f)},
          {"ArenaCanopy", onMesh(made<Texture::Stripes>, 0.1f)},
          {"PrizeWheel", onMesh(made<Texture::Stripes>, 0.3f)},
          {"SlideFibreglass", onMesh(nullptr, 0.6f)},
          {"TunnelPlastic", onMesh(nullptr, 0.5f)},
          {"GoldCoin", onMesh(nullptr, 0.9f)},
          {"RedCar", onMesh(nullptr, 0.7f)},
          {"BlueBoat", onMesh(nullptr, 0.5f)},
          {"LiftGlass", onMesh(nullptr, 0.8f)},
          {"Water", water()},
          {"LakeWater", water()},
          {"PoolWater", water()},
          {"WaterCurtain", water()},
      };
    }
  };
  static const Table kTable;
  // The match is exact, including case.
  const auto it = kTable.byLook.find(look);
  return it != kTable.byLook.end() ? it->second : nullptr;
}

}  // namespace content
