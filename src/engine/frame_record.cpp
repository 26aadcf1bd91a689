/*
 * Packs a draw's place in the order into one 64-bit number, and answers questions about a built
 * record by walking its lists from the front. The lookups match objects by address and keep no
 * index, so each call costs a search.
 */
#include "engine/frame_record.h"

#include <algorithm>
#include <cstring>

namespace eng {

const char* culledName(Culled c) {
  switch (c) {
    case Culled::PastDrawDistance: return "past the draw distance";
    case Culled::Speck: return "a pixel or smaller";
    case Culled::OutOfView: return "out of view";
  }
  return "out of view";
}

uint64_t sortKey(DrawPass pass, SurfaceVariant variant, uint32_t material, float depth) {
  // A distance is never below 0, and the bits of floats not below 0 keep their order.
  uint32_t bits = 0;
  // NaN and negative zero fail the test too and become plain 0.
  const float d = depth > 0 ? depth : 0;
  std::memcpy(&bits, &d, sizeof bits);
  const uint64_t p = static_cast<uint64_t>(pass) & 3, v = static_cast<uint64_t>(variant) & 3;
  const uint64_t m = material & 0x0fffffffu;
  // From the top: pass, inverted depth, variant, material. Inverting sorts far before near: depth
  // 2 (0x40000000) gives 0xbfffffff, below depth 1's 0xc07fffff.
  if (pass == DrawPass::SeeThrough) return p << 62 | static_cast<uint64_t>(~bits) << 30 | v << 28 | m;
  return p << 62 | v << 60 | static_cast<uint64_t>(bits) << 28 | m;
}

DrawPass passOfKey(uint64_t key) { return static_cast<DrawPass>(key >> 62); }

const DrawItem* FrameRecord::itemOf(const Object& o) const {
  for (const DrawItem& i : items)
    if (i.object == &o) return &i;
  return nullptr;
}

const CulledRecord* FrameRecord::culledOf(const Object& o) const {
  for (const CulledRecord& c : culled)
    if (c.object == &o) return &c;
  return nullptr;
}

const FigureRecord* FrameRecord::figureOf(const Object& o) const {
  for (const FigureRecord& f : figures)
    if (f.object == &o) return &f;
  return nullptr;
}

int FrameRecord::batchOf(const Object& o) const {
  for (size_t b = 0; b < batches.size(); ++b)
    if (batches[b].members && std::find(batches[b].members->begin(), batches[b].members->end(), &o) !=
                                  batches[b].members->end())
      return static_cast<int>(b);
  return -1;
}

bool FrameRecord::castsInto(ShadowMapKind k, const Object& o) const {
  // Unmerged draws carry batch -1 as well, so without the check for 0 or more an object in no
  // batch would match any of them.
  const int batch = batchOf(o);
  for (const DrawItem& i : map(k).casters)
    if (i.object == &o || (batch >= 0 && i.batch == batch)) return true;
  return false;
}

}  // namespace eng
