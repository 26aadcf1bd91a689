#include "engine/frame_builder.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/figure.h"

namespace eng {

namespace {

constexpr Color kSky{0.56f, 0.79f, 0.96f, 1};
constexpr Color kNoMaterial{0.8f, 0.8f, 0.8f, 1};
const Vec3 kSunTravels = Vec3{-0.35f, -1, 0.45f}.normalized();
// Entries for meshes and figures not drawn for this many passes are dropped.
constexpr uint64_t kKeepUnusedPasses = 600;

SurfaceVariant variantOf(const Material* m, const Surface& s) {
  if (m && m->glows()) return SurfaceVariant::Glows;
  return s.water ? SurfaceVariant::Water : SurfaceVariant::Solid;
}

// Why something that is not seen is left out, the nearest reason first.
Culled whyCulled(float distance, float radius, float reach, bool speck) {
  if (distance - radius >= reach) return Culled::PastDrawDistance;
  return speck ? Culled::Speck : Culled::OutOfView;
}

}  // namespace

const MeshFacts& FrameBuilder::factsOf(const std::shared_ptr<const Mesh>& mesh) {
  MeshFacts& m = meshes_[mesh.get()];
  // The same address may hold a new mesh once the old one is gone.
  if (m.version == 0 || m.owner.lock() != mesh || m.revision != mesh->revision) {
    m.owner = mesh;
    measureMesh(*mesh, m);
    m.closed = m.count > 0 && closedSolid(*mesh);
  }
  m.lastPass = stills_.pass();
  return m;
}

void FrameBuilder::setView(FrameRecord& r, const Engine& e, const Camera* camera, int width, int height,
                           const RenderQuality& q) {
  const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1;
  r.camera = camera;
  r.width = width;
  r.height = height;
  r.quality = q;
  r.eye = {0, 60, -120};
  r.look = Quat::lookRotation(Vec3{0, 0, 0} - r.eye);
  float n = 0.3f, f = std::max(q.drawDistance, n + 1);
  r.flat = camera && camera->orthographicSize > 0;
  r.projection = perspective(60, aspect, n, f);
  if (camera) {
    r.eye = camera->object().position();
    r.look = camera->object().rotation();
    n = std::max(camera->nearClip, 0.01f);
    f = std::max(camera->farClip, n + 1);
    if (!r.flat) f = std::min(f, std::max(q.drawDistance, n + 1));
    r.projection = r.flat ? orthographic(camera->orthographicSize * aspect, camera->orthographicSize, n, f)
                          : perspective(std::clamp(camera->fieldOfView, 1.0f, 170.0f), aspect, n, f);
  }
  r.nearClip = n;
  r.farClip = f;
  r.reach = r.flat ? f : std::min(f, q.drawDistance);
  r.view = viewMatrix(r.eye, r.look);
  r.viewProj = r.projection * r.view;
  pixelsPerUnit_ = static_cast<float>(height) * 0.5f * r.projection.at(1, 1);
  r.sky = camera ? camera->background : kSky;
  r.time = static_cast<float>(std::fmod(e.clock.unscaledTime, 3600.0));
  // A flat view (a map) is seen from afar on purpose: no fog there.
  r.fogFrom = r.flat ? 1e6f : r.reach * 0.45f;
  r.fogTo = r.flat ? 2e6f : r.reach;

  // The shadow maps cover a square around the part of the ground the view looks at. Its middle
  // moves in steps of an eighth of the square (whole texels, so the shadows' edges stand still
  // as the view moves), and the still scenery's map is drawn again only after such a step.
  r.shadows = q.shadowMapSize > 0 && !r.flat;
  r.shadowMapSize = r.shadows ? q.shadowMapSize : 0;
  r.shadowTaps = r.shadows ? (q.shadowSoftness > 0 ? 4 : 1) : 0;
  r.shadowTexel = r.shadows ? 1.0f / static_cast<float>(q.shadowMapSize) : 0;
  r.sunTravels = kSunTravels;
  r.lightViewProj = Mat4::identity();
  if (r.shadows) {
    const Quat sunTurn = Quat::lookRotation(kSunTravels);
    const float step = 2 * q.shadowReach / kShadowSteps;
    Vec3 middle = r.eye + r.look.forward() * (q.shadowReach * 0.6f);
    const Vec3 across = sunTurn * Vec3::right(), upward = sunTurn * Vec3::up();
    const float a = std::round(dot(middle, across) / step) * step;
    const float b = std::round(dot(middle, upward) / step) * step;
    const float c = std::round(dot(middle, kSunTravels) / step) * step;
    middle = across * a + upward * b + kSunTravels * c;
    const float depth = 400;
    r.lightViewProj =
        orthographic(q.shadowReach, q.shadowReach, 1, depth) * viewMatrix(middle - kSunTravels * (depth / 2), sunTurn);
  }
}

// Into the map it casts into: the still one for still scenery, else by its distance.
void FrameBuilder::cast(FrameRecord& r, const DrawItem& item, bool still, float nearEdge) {
  const ShadowMapKind k =
      still ? ShadowMapKind::Still : (nearEdge < kNearShadows ? ShadowMapKind::NearMovers : ShadowMapKind::FarMovers);
  r.maps[static_cast<int>(k)].casters.push_back(item);
}

void FrameBuilder::addSolid(FrameRecord& r, const Object& o, const MeshFacts& m, const Mesh& mesh, const Mat4& model,
                            const Material* material, Color c, const Surface& surface) {
  const Vec3 middle = transformPoint(model, m.middle);
  const float radius = m.radius * largestAxis(model);
  const float distance = eng::distance(middle, r.eye);
  // What would cover a pixel or two at its distance is left out; its shadow, smaller still
  // on the map, even sooner.
  const bool speck = radius * kSpeckFar <= distance;
  const bool seen = distance - radius < r.reach && !speck && view_->touches(middle, radius);
  // The ground itself shades nothing that stands on it: leaving it out of the shadow map
  // spares filling the whole map every frame.
  const bool ground = surface.followsWorld && middle.y < 0.5f;
  const bool castsShadow = r.shadows && c.a >= 1 && !surface.water && !ground &&
                           radius * kSpeckShadowFar > distance && light_->touches(middle, radius);
  if (!seen) r.culled.push_back({&o, -1, whyCulled(distance, radius, r.reach, speck)});
  if (!seen && !castsShadow) return;
  DrawItem item;
  item.model = model;
  normalMatrix(item.model, item.normals);
  item.mesh = &mesh;
  item.meshVersion = m.version;
  item.material = material;
  item.surface = &surface;
  item.colour = c;
  item.variant = variantOf(material, surface);
  item.closedIndices = m.closed ? m.count : 0;
  item.mirrored = determinant(model) < 0;
  item.distance = distance;
  item.object = &o;
  const DrawPass pass = c.a < 1 || surface.water ? DrawPass::SeeThrough : DrawPass::Opaque;
  item.key = sortKey(pass, item.variant, stills_.lookNumber(o), distance);
  if (castsShadow) cast(r, item, false, distance - radius);
  if (seen) r.items.push_back(item);
}

// A figure's parts where the pose puts their bones, into the frame's streams of figures (their
// colours are the vertices'): all the figures seen are one draw, and their shadows another.
void FrameBuilder::addFigure(FrameRecord& r, const Object& o, const Figure& f, float& nearest) {
  const FigureShapes& g = figures_.of(f.model, stills_.pass());
  if (g.near.indices.empty()) return;
  Pose rest;
  const FigurePlacement at = f.placement(rest);
  const Mat4& owner = stills_.worldOf(*at.owner).matrix;
  const Vec3 middle = transformPoint(owner, at.pose->position[static_cast<size_t>(boneIndex(Bone::Hips))]);
  const float radius = g.reach * largestAxis(owner);
  const float distance = eng::distance(middle, r.eye);
  const bool speck = radius * kSpeckFar <= distance;
  FigureRecord fr;
  fr.object = &o;
  fr.seen = distance - radius < r.reach && !speck && view_->touches(middle, radius);
  fr.castsShadow = r.shadows && radius * kSpeckShadowFar > distance && light_->touches(middle, radius);
  fr.pixels = radius * pixelsPerUnit_ / (r.flat ? 1 : std::max(distance, 1e-3f));
  fr.farParts = fr.pixels < kFarFigurePixels;
  if (fr.seen) {
    (fr.farParts ? g.distant() : g.near).poseInto(r.seenFigures, owner, *at.pose);
    nearest = std::min(nearest, distance);
  } else {
    r.culled.push_back({&o, -1, whyCulled(distance, radius, r.reach, speck)});
  }
  // The sun's map has too few texels for faces: shadows come from the far parts.
  if (fr.castsShadow) g.distant().poseInto(r.shadowFigures, owner, *at.pose);
  r.figures.push_back(fr);
}

void FrameBuilder::addBatches(FrameRecord& r) {
  for (const auto& [key, b] : stills_.batches()) {
    if (b.members.empty()) continue;
    const int index = static_cast<int>(r.batches.size());
    BatchRecord br;
    br.anchor = key.anchor;
    br.cellX = key.cellX;
    br.cellZ = key.cellZ;
    br.members = &b.members;
    br.mesh = b.mesh.get();
    if (b.facts.count == 0 || (r.camera && !r.camera->sees(key.layer))) {
      r.batches.push_back(br);
      continue;
    }
    DrawItem item;
    item.model = Mat4::identity();
    if (key.anchor) {
      // Every member was met in this pass, so the anchor above them was worked out in it too.
      const StillBatches::World* at = stills_.metThisPass(key.anchor);
      if (!at) {
        r.batches.push_back(br);
        continue;
      }
      item.model = at->matrix;
    }
    normalMatrix(item.model, item.normals);
    item.mesh = b.mesh.get();
    item.meshVersion = b.facts.version;
    item.closedIndices = key.closed ? b.facts.count : 0;
    item.mirrored = determinant(item.model) < 0;
    item.material = &b.look;
    item.surface = key.surface;
    item.colour = b.look.color;
    item.variant = key.glows ? SurfaceVariant::Glows : SurfaceVariant::Solid;
    item.batch = index;
    const Vec3 middle = transformPoint(item.model, b.facts.middle);
    const float radius = b.facts.radius * largestAxis(item.model);
    item.distance = distance(middle, r.eye);
    item.key = sortKey(DrawPass::Opaque, item.variant, b.lookNumber, item.distance);
    // What moves with an anchor is small enough to be a speck far away, as single solids are;
    // a square of still scenery is not.
    const bool speck = key.anchor && radius * kSpeckFar <= item.distance;
    const bool shadowSpeck = key.anchor && radius * kSpeckShadowFar <= item.distance;
    br.seen = !speck && item.distance - radius < r.reach && view_->touches(middle, radius);
    br.castsShadow = r.shadows && !key.ground && !shadowSpeck && light_->touches(middle, radius);
    if (br.castsShadow) cast(r, item, !key.anchor, item.distance - radius);
    if (br.seen)
      r.items.push_back(item);
    else
      r.culled.push_back({nullptr, index, whyCulled(item.distance, radius, r.reach, speck)});
    r.batches.push_back(br);
  }
}

void FrameBuilder::addStreams(FrameRecord& r, float nearestFigure) {
  auto add = [&](FigureStream& stream, bool seen) {
    if (stream.empty()) return;
    DrawItem item;
    item.model = Mat4::identity();
    normalMatrix(item.model, item.normals);
    item.stream = &stream;
    item.surface = &plainSurface();
    item.colour = Color{1, 1, 1, 1};
    item.closedIndices = static_cast<uint32_t>(stream.closed.size());
    item.distance = seen ? nearestFigure : 0;
    item.key = sortKey(DrawPass::Opaque, SurfaceVariant::Solid, 0, item.distance);
    if (seen)
      r.items.push_back(item);
    else
      r.maps[static_cast<int>(ShadowMapKind::NearMovers)].casters.push_back(item);
  };
  add(r.seenFigures, true);
  add(r.shadowFigures, false);
}

// After the sun's view moved a step, another camera became the view or the maps' size changed,
// every map is drawn anew; otherwise the still one is kept until a still batch changes, the
// near movers' is drawn every frame and the far movers' every other frame.
void FrameBuilder::decideShadowMaps(FrameRecord& r) {
  if (!r.shadows) return;
  const bool kept = drawn_.any && drawn_.size == r.shadowMapSize && drawn_.camera == r.camera &&
                    drawn_.light == r.lightViewProj;
  r.maps[static_cast<int>(ShadowMapKind::Still)].redraw = !kept || stills_.revision() != drawn_.stillRevision;
  drawn_.turn ^= 1;
  r.maps[static_cast<int>(ShadowMapKind::NearMovers)].redraw = true;
  r.maps[static_cast<int>(ShadowMapKind::FarMovers)].redraw = !(kept && drawn_.turn == 1);
  drawn_.any = true;
  drawn_.size = r.shadowMapSize;
  drawn_.camera = r.camera;
  drawn_.light = r.lightViewProj;
  drawn_.stillRevision = stills_.revision();
}

void FrameBuilder::collect(FrameRecord& r, const Engine& e) {
  float nearestFigure = 1e30f;
  for (const auto& obj : e.objects()) {
    const Object& o = *obj;
    if (!o.activeInHierarchy()) continue;
    // Still scenery is booked whatever the camera shows, so that a view of fewer layers does
    // not take it out of its batch.
    const bool shown = !r.camera || r.camera->sees(o.layer);
    if (const auto* mr = o.get<MeshRenderer>(); mr && mr->enabled()) {
      const std::shared_ptr<const Mesh>& mesh = mr->mesh ? mr->mesh : shapeMesh(mr->shape);
      const MeshFacts& m = factsOf(mesh);
      if (m.count == 0) continue;
      const Material* mat = mr->material.get();
      const Color c = mat ? mat->color : kNoMaterial;
      const Surface& surface = mat ? mat->surfaceOrPlain() : plainSurface();
      const StillBatches::World& w = stills_.worldOf(o);
      const Mat4 shift = translation(mr->center) * scaling(mr->size);
      if (!stills_.book(o, mat, mesh, m, w, w.anchored * shift, c, surface) && shown)
        addSolid(r, o, m, *mesh, w.matrix * shift, mat, c, surface);
    }
    if (!shown) continue;
    if (const auto* f = o.get<Figure>(); f && f->enabled() && f->model) addFigure(r, o, *f, nearestFigure);
  }
  stills_.settle();
  addBatches(r);
  addStreams(r, nearestFigure);
  // The keys are sorted, not the draws (each a few cache lines), which then move once.
  order_.clear();
  for (size_t i = 0; i < r.items.size(); ++i) order_.push_back({r.items[i].key, static_cast<uint32_t>(i)});
  std::sort(order_.begin(), order_.end());
  unsorted_.swap(r.items);
  r.items.clear();
  for (const auto& [key, i] : order_) r.items.push_back(unsorted_[i]);
}

void FrameBuilder::build(FrameRecord& r, const Engine& e, const Camera* camera, int width, int height,
                         const RenderQuality& q) {
  r.items.clear();
  for (ShadowMapRecord& m : r.maps) {
    m.casters.clear();
    m.redraw = false;
  }
  r.seenFigures.clear();
  r.shadowFigures.clear();
  r.figures.clear();
  r.batches.clear();
  r.culled.clear();
  stills_.beginPass();
  setView(r, e, camera, width, height, q);
  const Frustum view(r.viewProj);
  const Frustum light(r.shadows ? r.lightViewProj : r.viewProj);
  view_ = &view;
  light_ = &light;
  collect(r, e);
  decideShadowMaps(r);
  view_ = light_ = nullptr;
  if (stills_.pass() % kKeepUnusedPasses == 0) {
    stills_.forgetUnmet();
    const uint64_t since = stills_.pass() > kKeepUnusedPasses ? stills_.pass() - kKeepUnusedPasses : 0;
    figures_.forgetUnused(since);
    std::erase_if(meshes_, [since](const auto& entry) {
      return entry.second.owner.expired() || entry.second.lastPass < since;
    });
  }
}

}  // namespace eng
