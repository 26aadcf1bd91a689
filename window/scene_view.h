#pragma once
// The scene's 3D picture in the window: each frame the library builds the record of what is
// drawn (engine/frame_builder.h), and the record drawer carries it out in OpenGL, for the
// screen's view and for cameras that draw into UI images. The display's quality level picks
// the record's settings; the anti-aliasing (samples a pixel, or edge smoothing) is the device's own.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/engine.h"
#include "engine/frame_builder.h"
#include "engine/frame_record.h"
#include "engine/render.h"
#include "engine/ui_layout.h"
#include "gl.h"
#include "edge_smoothing.h"
#include "record_drawer.h"

namespace window {

class SceneView {
 public:
  SceneView();
  ~SceneView();
  SceneView(const SceneView&) = delete;
  SceneView& operator=(const SceneView&) = delete;

  using Stats = RecordDrawer::Stats;

  // Draws into the bound framebuffer's `width` x `height`, through `camera` or, when there is
  // none, from high above the scene's origin, at the display's quality level.
  void draw(const eng::Engine& e, const eng::Camera* camera, int width, int height);
  // Draws what `camera` sees into a texture of its own (for a camera whose target is a UI
  // image, at the cheapest quality); returns the texture, or 0.
  GLuint drawToTexture(const eng::Engine& e, const eng::Camera& camera, int width, int height);
  // Draws every enabled camera whose target is a UI image shown in `placed` into a texture the
  // size of the image's place (`density` device pixels to a layout pixel), and sets `pictures`
  // to them, by the image's object. Done before the screen's view, whose UI shows them.
  void drawUiCameras(const eng::Engine& e, const std::vector<eng::PlacedElement>& placed, float density,
                     std::unordered_map<const eng::Object*, GLuint>& pictures);
  const Stats& stats() const { return drawer_.stats(); }
  void resetStats() { drawer_.resetStats(); }
  // The record of the last picture drawn for the screen.
  const eng::FrameRecord& record() const { return screen_; }

 private:
  struct Target {
    GLuint fbo = 0, colour = 0, depth = 0;
    int width = 0, height = 0, samples = 0;
    bool texture = false;  // colour in a texture (else in a renderbuffer)
  };
  static void shape(Target& t, int width, int height, int samples, bool texture);
  static void drop(Target& t);

  eng::FrameBuilder builder_;
  RecordDrawer drawer_;
  eng::FrameRecord screen_, toTexture_;
  Target smooth_;  // the many-sample picture that is resolved into the screen's
  Target plain_;   // the picture that edge smoothing reads
  std::unique_ptr<EdgeSmoothing> smoothing_;
  int maxSamples_ = 0;
  std::unordered_map<const eng::Camera*, Target> targets_;
};

}  // namespace window
