#pragma once
// A figure's parts as one mesh in their bones' axes, each vertex with its bone's number, kept
// per figure model; and posing such a mesh into a frame's figure stream, each vertex placed
// by its bone, so all the figures of a frame are one draw.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/figure.h"
#include "engine/frame_record.h"
#include "engine/mat4.h"

namespace eng {

struct FigureMesh {
  std::vector<Mesh::Vertex> vertices;
  std::vector<uint8_t> bones;
  std::vector<uint32_t> indices;  // the closed parts' first
  size_t closedIndices = 0;
  void build(const std::vector<FigurePart>& parts);
  // Appends this mesh, posed and placed by `owner`, to the stream.
  void poseInto(FigureStream& stream, const Mat4& owner, const Pose& pose) const;
};

struct FigureShapes {
  std::weak_ptr<const FigureModel> owner;
  FigureMesh near, far;  // the far one: the model's coarser parts, if it has them
  const FigureMesh& distant() const { return far.indices.empty() ? near : far; }
  float reach = 0;  // how far any part may lie from the hips, whatever the pose
  uint64_t lastPass = 0;
};

class FigureMeshes {
 public:
  const FigureShapes& of(const std::shared_ptr<const FigureModel>& model, uint64_t pass);
  // Drops the shapes of models gone, or not asked for since `pass`.
  void forgetUnused(uint64_t since);

 private:
  std::unordered_map<const FigureModel*, FigureShapes> shapes_;
};

}  // namespace eng
