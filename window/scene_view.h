#pragma once
// Draws the scene's 3D objects in OpenGL 3.3: each active renderer's shape in its material's
// colour, in its object's world transform, lit by one sun from above, seen through a camera.
#include <memory>
#include <unordered_map>

#include "engine/render.h"
#include "engine/engine.h"
#include "gl.h"

namespace window {

class SceneView {
 public:
  SceneView();
  ~SceneView();
  SceneView(const SceneView&) = delete;
  SceneView& operator=(const SceneView&) = delete;

  // Draws into the bound framebuffer's `width` x `height`, through `camera` or, when there is
  // none, from high above the scene's origin.
  void draw(const eng::Engine& e, const eng::Camera* camera, int width, int height);
  // Draws what `camera` sees into a texture of its own (for a camera whose target is a UI
  // image); returns the texture, or 0.
  GLuint drawToTexture(const eng::Engine& e, const eng::Camera& camera, int width, int height);

 private:
  struct GpuMesh {
    std::weak_ptr<const eng::Mesh> owner;
    GLuint vao = 0, vertices = 0, indices = 0;
    GLsizei count = 0;
    uint64_t revision = 0;
    uint64_t lastFrame = 0;
  };
  static constexpr uint64_t kKeepUnusedFrames = 600;
  struct Target {
    GLuint fbo = 0, colour = 0, depth = 0;
    int width = 0, height = 0;
  };
  void upload(GpuMesh& m, const eng::Mesh& mesh);
  static void release(GpuMesh& m);
  const GpuMesh& meshOf(const std::shared_ptr<const eng::Mesh>& mesh);
  void forgetUnused();
  Target& targetFor(const eng::Camera& camera, int width, int height);

  GLuint program_ = 0;
  GLint uViewProj_ = -1, uModel_ = -1, uNormal_ = -1, uColour_ = -1, uSun_ = -1, uFogFrom_ = -1, uSky_ = -1, uEye_ = -1;
  std::unordered_map<const eng::Mesh*, GpuMesh> meshes_;
  uint64_t frame_ = 0;
  std::unordered_map<const eng::Camera*, Target> targets_;
};

}  // namespace window
