/*
 * Joins a model's parts into one vertex list, then on request moves each vertex by its bone and
 * appends the result to a stream that figures share. Closed parts' indices come before open ones,
 * so posing can send each run to its own list. The joined meshes are cached by model address and
 * stamped with the pass that last asked for them, which decides when they are dropped.
 */
#include "engine/figure_meshes.h"

#include <algorithm>

namespace eng {

void FigureMesh::build(const std::vector<FigurePart>& parts) {
  vertices.clear();
  bones.clear();
  indices.clear();
  std::vector<uint32_t> open;
  for (const FigurePart& part : parts) {
    if (!part.mesh) continue;
    const Mesh& mesh = *part.mesh;
    // Skipped whole before anything is appended, because posing reads through these indices
    // unchecked.
    if (!indicesInRange(mesh)) continue;
    const auto first = static_cast<uint32_t>(vertices.size());
    vertices.insert(vertices.end(), mesh.vertices.begin(), mesh.vertices.end());
    bones.insert(bones.end(), mesh.vertices.size(), static_cast<uint8_t>(boneIndex(part.bone)));
    std::vector<uint32_t>& into = closedSolid(mesh) ? indices : open;
    // Leftover indices that make no full triangle are dropped (8 become 6), as posing steps by
    // three. After a part of 100 vertices, the next part's index 5 becomes 105.
    for (size_t i = 0; i < mesh.indices.size() / 3 * 3; ++i) into.push_back(first + mesh.indices[i]);
  }
  closedIndices = indices.size();
  indices.insert(indices.end(), open.begin(), open.end());
}

void FigureMesh::poseInto(FigureStream& stream, const Mat4& owner, const Pose& pose) const {
  Mat4 place[kBoneCount];
  float turn[kBoneCount][9];
  for (size_t b = 0; b < static_cast<size_t>(kBoneCount); ++b) {
    place[b] = owner * placement(pose.position[b], pose.rotation[b], Vec3::one());
    normalMatrix(place[b], turn[b]);
  }
  // Grown once and written in place: a figure is thousands of vertices, every frame.
  const size_t first = stream.vertices.size();
  stream.vertices.resize(first + vertices.size());
  Mesh::Vertex* out = stream.vertices.data() + first;
  for (size_t i = 0; i < vertices.size(); ++i) {
    Mesh::Vertex v = vertices[i];
    const size_t b = bones[i];
    v.position = transformPoint(place[b], v.position);
    v.normal = turnNormal(turn[b], v.normal);
    out[i] = v;
  }
  // A mirroring owner turns triangles inside out, so 0, 1, 2 is written as 0, 2, 1 to keep its
  // front outside.
  const bool mirrored = determinant(owner) < 0;
  auto append = [&](std::vector<uint32_t>& into, const uint32_t* from, size_t count) {
    const size_t at = into.size();
    into.resize(at + count);
    uint32_t* to = into.data() + at;
    const auto base = static_cast<uint32_t>(first);
    for (size_t i = 0; i < count; i += 3) {
      to[i] = base + from[i];
      to[i + 1] = base + from[i + (mirrored ? 2 : 1)];
      to[i + 2] = base + from[i + (mirrored ? 1 : 2)];
    }
  };
  append(stream.closed, indices.data(), closedIndices);
  append(stream.open, indices.data() + closedIndices, indices.size() - closedIndices);
}

const FigureShapes& FigureMeshes::of(const std::shared_ptr<const FigureModel>& model, uint64_t pass) {
  FigureShapes& f = shapes_[model.get()];
  f.lastPass = pass;
  // A new model may reuse a freed one's address, so the key alone does not prove a match.
  if (f.owner.lock() == model) return f;
  f.owner = model;
  f.near.build(model->parts);
  f.far.build(model->farParts);
  // How far the parts reach from the hips at rest, with a margin for a limb that swings out.
  Pose rest;
  rest.rest();
  rest.place(model->skeleton);
  const Vec3 hips = rest.position[static_cast<size_t>(boneIndex(Bone::Hips))];
  float farthest = 0;
  for (size_t i = 0; i < f.near.vertices.size(); ++i) {
    const size_t b = f.near.bones[i];
    farthest = std::max(farthest, distance(rest.position[b] + rest.rotation[b] * f.near.vertices[i].position, hips));
  }
  f.reach = farthest * 1.3f;
  return f;
}

void FigureMeshes::forgetUnused(uint64_t since) {
  std::erase_if(shapes_, [since](const auto& entry) {
    // An entry last used in pass `since` itself stays.
    return entry.second.owner.expired() || entry.second.lastPass < since;
  });
}

}  // namespace eng
