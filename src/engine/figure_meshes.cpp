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
    if (!indicesInRange(mesh)) continue;
    const auto first = static_cast<uint32_t>(vertices.size());
    vertices.insert(vertices.end(), mesh.vertices.begin(), mesh.vertices.end());
    bones.insert(bones.end(), mesh.vertices.size(), static_cast<uint8_t>(boneIndex(part.bone)));
    std::vector<uint32_t>& into = closedSolid(mesh) ? indices : open;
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
  const auto first = static_cast<uint32_t>(stream.vertices.size());
  for (size_t i = 0; i < vertices.size(); ++i) {
    Mesh::Vertex v = vertices[i];
    const size_t b = bones[i];
    v.position = transformPoint(place[b], v.position);
    v.normal = turnNormal(turn[b], v.normal);
    stream.vertices.push_back(v);
  }
  const bool mirrored = determinant(owner) < 0;
  for (size_t i = 0; i < indices.size(); i += 3)
    appendTriangle(i < closedIndices ? stream.closed : stream.open, first, &indices[i], mirrored);
}

const FigureShapes& FigureMeshes::of(const std::shared_ptr<const FigureModel>& model, uint64_t pass) {
  FigureShapes& f = shapes_[model.get()];
  f.lastPass = pass;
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
    return entry.second.owner.expired() || entry.second.lastPass < since;
  });
}

}  // namespace eng
