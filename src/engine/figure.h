#pragma once
// Figures: meshes skinned to a humanoid skeleton. Each part of a figure is a mesh in the axes of
// one bone (rigid skinning: a vertex follows its bone alone), so a pose places every part by
// its bone's placement. The animator that poses a figure is on the figure's object or above it
// (the walking character keeps its animator on its root and its skins below); without one,
// or before its first pose, the figure stands in its rest pose. Headless, figures are data that
// tests read; the window draws them.
#include <memory>
#include <string>
#include <vector>

#include "engine/animation.h"
#include "engine/object.h"
#include "engine/render.h"
#include "engine/skeleton.h"

namespace eng {

struct FigurePart {
  Bone bone;
  std::shared_ptr<const Mesh> mesh;  // in the bone's own axes, its joint at the origin
};

struct FigureModel {
  std::string name;
  Skeleton skeleton;  // the body the parts were made for, posed at rest without an animator
  std::vector<FigurePart> parts;
  // The same figure for far away, on the same bones: the body's and costume's outline and
  // colours in a few hundred triangles, the face and small trinkets left out. The window draws
  // these when the figure is small on screen; when empty, `parts` is drawn at every distance.
  std::vector<FigurePart> farParts;
};

// Where each part is drawn: the object whose axes the pose is in, and the pose.
struct FigurePlacement {
  const Object* owner = nullptr;
  const Pose* pose = nullptr;
};

class Figure : public Component {
 public:
  std::shared_ptr<const FigureModel> model;
  // The enabled animator with a humanoid avatar on this object or above it, or null.
  const Animator* animator() const;
  // The pose to draw: the animator's, or the model's rest pose (kept in `rest`).
  FigurePlacement placement(Pose& rest) const;
  void inspect(Inspector& in) const override;
};

}  // namespace eng
