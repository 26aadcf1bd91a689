/*
 * Tracks where objects stand and how solids look from pass to pass, and joins the unchanged ones
 * into merged meshes. In a pass, worldOf gives each object its matrices and anchor, book compares
 * a solid with its entry from before and may put it in a batch, and settle removes members that
 * were not booked and rebuilds the dirty batches. The pass number ties these together, so
 * beginPass must come first, settle after the last book, and forgetUnmet after settle. Stills
 * point straight at their batches, which works because unordered_map elements keep their address
 * through rehashing and node extraction.
 */
#include "engine/still_batches.h"

#include <algorithm>
#include <cmath>

#include "engine/object.h"

namespace eng {

namespace {

// Incremented before use, so the first version handed out is 1 and 0 stays free for facts never
// measured.
uint64_t gMeshVersions = 0;

bool sameColour(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

}  // namespace

uint64_t newMeshVersion() { return ++gMeshVersions; }

// The sphere is drawn around the bounding box: corners (0,0,0) and (2,4,4) give middle (1,2,2) and
// radius 3, half the diagonal of 6. The version is new on every call, even when the geometry came
// out the same.
void measureMesh(const Mesh& mesh, MeshFacts& into) {
  const size_t n = mesh.vertices.size();
  // Rounded down to whole triangles: 8 indices count as 6.
  into.count = indicesInRange(mesh) ? static_cast<uint32_t>(mesh.indices.size() / 3 * 3) : 0;
  Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
  for (const Mesh::Vertex& v : mesh.vertices) {
    lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
    hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
  }
  // Without the check for n, an empty mesh would take its radius from the 1e30 starting limits.
  into.middle = n ? (lo + hi) * 0.5f : Vec3{};
  into.radius = n ? distance(lo, hi) * 0.5f : 0;
  into.revision = mesh.revision;
  into.version = newMeshVersion();
}

// 32-bit FNV-1a over the name, relying on unsigned wrap-around. Materials with equal names share a
// number, and a null material gives 0.
uint32_t lookNumberOf(const Material* m) {
  if (!m) return 0;
  uint32_t h = 2166136261u;
  for (unsigned char c : m->name) h = (h ^ c) * 16777619u;
  return h;
}

// The first call in a pass does the work and later ones return the stored entry. A new entry has
// pass 0, so before the first beginPass it would be returned with nothing worked out.
const StillBatches::World& StillBatches::worldOf(const Object& o) {
  World& w = worlds_[&o];
  if (w.pass == pass_) return w;
  const Quat& turn = o.localRotation.get();
  // Exact comparison, and only against the pass just before: an object missed for one pass starts
  // again from 0 steady passes.
  const bool kept = w.pass + 1 == pass_ && w.position == o.localPosition.get() && w.scale == o.localScale.get() &&
                    w.rotation.x == turn.x && w.rotation.y == turn.y && w.rotation.z == turn.z &&
                    w.rotation.w == turn.w;
  w.steady = kept ? std::min(w.steady + 1, kStillPasses) : 0;
  w.position = o.localPosition;
  w.rotation = o.localRotation;
  w.scale = o.localScale;
  w.pass = pass_;
  const Mat4 local = placement(o.localPosition, o.localRotation, o.localScale);
  // Recursion may add parents to worlds_, but w stays valid, since insertion never moves the
  // elements of an unordered_map.
  const World* up = o.parent() ? &worldOf(*o.parent()) : nullptr;
  w.matrix = up ? up->matrix * local : local;
  // An object that is not steady is its own anchor, with identity as its matrix there. A steady
  // one takes its parent's anchor, so a chain that is steady to the root ends with a null anchor
  // and its world matrix in anchored.
  if (w.steady < kStillPasses) {
    w.anchor = &o;
    w.anchored = Mat4::identity();
  } else {
    w.anchor = up ? up->anchor : nullptr;
    w.anchored = up ? up->anchored * local : local;
  }
  return w;
}

const StillBatches::World* StillBatches::metThisPass(const Object* o) const {
  auto found = worlds_.find(o);
  return found != worlds_.end() && found->second.pass == pass_ ? &found->second : nullptr;
}

bool StillBatches::Key::operator==(const Key& o) const {
  return anchor == o.anchor && closed == o.closed && surface == o.surface && texture == o.texture && glows == o.glows &&
         layer == o.layer && ground == o.ground && cellX == o.cellX && cellZ == o.cellZ;
}

size_t StillBatches::KeyHash::operator()(const Key& k) const {
  // Each field that operator== compares is mixed in, and equal keys hash alike. Negative cells
  // wrap when cast to size_t, which is well defined.
  size_t h = std::hash<const void*>()(k.surface) ^ std::hash<const void*>()(k.anchor) * 31;
  for (size_t part : {std::hash<const void*>()(k.texture), static_cast<size_t>(k.glows), static_cast<size_t>(k.layer),
                      static_cast<size_t>(k.ground) * 2 + static_cast<size_t>(k.closed), static_cast<size_t>(k.cellX),
                      static_cast<size_t>(k.cellZ)})
    h = h * 1000003u ^ part;
  return h;
}

// Call once per solid and pass, since each call for a batched solid adds to the batch's seen
// count, which settle compares with the member count. An object that last moved in pass P changes
// anchor at P+30 if its parent is steady; that counts as a change here, so it joins the new batch
// at P+60 at the earliest.
bool StillBatches::book(const Object& o, const Material* mat, const std::shared_ptr<const Mesh>& mesh,
                        const MeshFacts& m, const World& w, const Mat4& model, Color colour, const Surface& surface) {
  // The ground itself shades nothing that stands on it (as drawn one by one).
  const bool ground = !w.anchor && surface.followsWorld && transformPoint(model, m.middle).y < 0.5f;
  // The see-through ones are drawn one by one, far to near.
  const bool mergeable = colour.a >= 1 && !surface.water;
  Still& s = stills_[&o];
  static const std::shared_ptr<const Picture> kNone;
  const std::shared_ptr<const Picture>& texture = mat ? mat->mainTexture : kNone;
  const bool glows = mat && mat->glows();
  // The revision catches a mesh edited in place, which the pointer comparison alone would miss.
  const bool same = s.pass != 0 && s.mesh == mesh && s.revision == mesh->revision && s.material == mat &&
                    s.texture == texture && s.glows == glows && s.surface == &surface && s.layer == o.layer &&
                    sameColour(s.colour, colour) && s.anchor == w.anchor && s.model == model;
  const bool fresh = s.pass == 0;
  s.pass = pass_;
  if (!same) {
    if (s.batch) {
      // The object leaves before it is counted as seen, so seen and the member count still agree
      // for the others.
      std::erase(s.batch->members, &o);
      s.batch->dirty = true;
      s.batch = nullptr;
    }
    if (fresh || s.material != mat) s.lookNumber = lookNumberOf(mat);
    s.model = model;
    s.anchor = w.anchor;
    s.mesh = mesh;
    s.revision = mesh->revision;
    s.material = mat;
    s.texture = texture;
    s.glows = glows;
    s.surface = &surface;
    s.colour = colour;
    s.layer = o.layer;
    s.passes = 0;
    return false;
  }
  if (s.passes < kStillPasses) ++s.passes;
  if (!s.batch && mergeable && s.passes >= kStillPasses) {
    // In the world's axes merged by square of the ground; in an anchor's, all together.
    const Vec3 at = w.anchor ? Vec3{} : transformPoint(model, Vec3{});
    const Key key{w.anchor,
                  &surface,
                  texture.get(),
                  glows,
                  o.layer,
                  ground,
                  m.closed,
                  static_cast<int>(std::floor(at.x / kCell)),
                  static_cast<int>(std::floor(at.z / kCell))};
    Batch& b = batchFor(key);
    // Also true for a batch that emptied and fills again, so the look is taken afresh from the
    // first member. Its colour is white because rebuild puts each member's colour into the
    // vertices.
    if (b.members.empty()) {
      b.look.name = mat ? mat->name : std::string();
      b.look.color = Color{1, 1, 1, 1};
      b.look.mainTexture = texture;
      b.look.surface = mat ? mat->surface : nullptr;
      if (glows && b.look.textures.empty()) b.look.textures["_Illum"] = nullptr;
      b.lookNumber = s.lookNumber;
    }
    b.members.push_back(&o);
    b.dirty = true;
    ++b.seen;
    s.batch = &b;
    return true;
  }
  if (s.batch) ++s.batch->seen;
  return s.batch != nullptr;
}

StillBatches::Batch& StillBatches::batchFor(const Key& key) {
  if (auto found = batches_.find(key); found != batches_.end()) return found->second;
  if (spare_.empty()) {
    // Room among the spares for every batch there is, so setting one aside never allocates.
    const size_t all = batches_.size() + 1;
    // With 4 batches and room for 4, a fifth asks for 8.
    if (spare_.capacity() < all) spare_.reserve(std::max(all, 2 * spare_.capacity()));
    return batches_.try_emplace(key).first->second;
  }
  // The same key's room fits it best; else the most room, which the fewest batches outgrow.
  size_t pick = 0;
  for (size_t i = 0; i < spare_.size(); ++i) {
    if (spare_[i].key() == key) {
      pick = i;
      break;
    }
    if (spare_[i].mapped().mesh->vertices.capacity() > spare_[pick].mapped().mesh->vertices.capacity()) pick = i;
  }
  Batches::node_type node = std::move(spare_[pick]);
  // The last spare fills the gap, as their order carries no meaning. When the picked one is last,
  // this would move it onto itself.
  if (pick + 1 != spare_.size()) spare_[pick] = std::move(spare_.back());
  spare_.pop_back();
  // A key may be changed only while its node is outside the map; insert then hashes the new one.
  node.key() = key;
  Batch& b = node.mapped();
  // As a new one: what it showed before goes; book() sets the rest as its first member joins.
  if (!key.glows) b.look.textures.clear();
  return batches_.insert(std::move(node)).position->second;
}

uint32_t StillBatches::lookNumber(const Object& o) const {
  auto found = stills_.find(&o);
  return found == stills_.end() ? 0 : found->second.lookNumber;
}

void StillBatches::settle() {
  for (auto it = batches_.begin(); it != batches_.end();) {
    Batch& b = it->second;
    // With 5 members and 4 booked, seen is 4 and the fifth is looked for. Its still count goes
    // back to 0, so it must stay unchanged again before it rejoins.
    if (b.seen != b.members.size()) {
      std::erase_if(b.members, [this](const Object* o) {
        auto found = stills_.find(o);
        if (found == stills_.end() || found->second.pass == pass_) return false;
        found->second.batch = nullptr;
        found->second.passes = 0;
        return true;
      });
      b.dirty = true;
    }
    b.seen = 0;
    // An empty batch keeps its room for when its look and square fill again (a ride that
    // stops and starts); forgetUnmet drops it later.
    if (b.dirty) {
      rebuild(b);
      // Batches in an anchor's axes do not count towards the revision.
      if (!it->first.anchor) ++revision_;
    }
    ++it;
  }
}

// The members' meshes in the batch's axes, one after another, each vertex tinted with its
// material's colour, since the members' colours differ.
void StillBatches::rebuild(Batch& b) {
  Mesh& merged = *b.mesh;
  merged.vertices.clear();
  merged.indices.clear();
  size_t vertices = 0, indices = 0;
  for (const Object* o : b.members) {
    // An upper bound, since members with indices out of range are counted here but skipped below.
    vertices += stills_.at(o).mesh->vertices.size();
    indices += stills_.at(o).mesh->indices.size();
  }
  // With room to spare, so members joining one by one do not each make it grow.
  if (merged.vertices.capacity() < vertices) merged.vertices.reserve(vertices + vertices / 2);
  if (merged.indices.capacity() < indices) merged.indices.reserve(indices + indices / 2);
  for (const Object* o : b.members) {
    const Still& s = stills_.at(o);
    const Mesh& mesh = *s.mesh;
    // Once merged, an index beyond its own mesh could name another member's vertex.
    if (!indicesInRange(mesh)) continue;
    float normals[9];
    normalMatrix(s.model, normals);
    // Where this member's vertices begin: 24 after a single member of 24 vertices.
    const auto first = static_cast<uint32_t>(merged.vertices.size());
    for (Mesh::Vertex v : mesh.vertices) {
      v.position = transformPoint(s.model, v.position);
      v.color = {v.color.r * s.colour.r, v.color.g * s.colour.g, v.color.b * s.colour.b, v.color.a * s.colour.a};
      v.normal = turnNormal(normals, v.normal);
      merged.vertices.push_back(v);
    }
    // A negative determinant means the placement mirrors the mesh, which reverses the winding of
    // its triangles.
    const bool mirrored = determinant(s.model) < 0;
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
      appendTriangle(merged.indices, first, &mesh.indices[i], mirrored);
  }
  // Raised before measuring, because measureMesh copies the revision into the facts.
  ++merged.revision;
  measureMesh(merged, b.facts);
  b.dirty = false;
}

// Before settle, this would erase entries of members still listed in a batch, and the at() calls
// in rebuild would throw.
void StillBatches::forgetUnmet() {
  // Objects gone since leave their entries behind.
  std::erase_if(worlds_, [this](const auto& entry) { return entry.second.pass != pass_; });
  // Only those not met in this pass, which no batch holds any more.
  std::erase_if(stills_, [this](const auto& entry) { return entry.second.pass != pass_; });
  for (auto it = batches_.begin(); it != batches_.end();) {
    // Taken before extract, after which the iterator no longer belongs to this map.
    const auto next = std::next(it);
    if (it->second.members.empty()) spare_.push_back(batches_.extract(it));
    it = next;
  }
}

}  // namespace eng
