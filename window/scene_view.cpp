/*
 * Builds a frame record for a camera and has the record drawer draw it, either for the screen or
 * into a texture per camera. The drawer draws into whatever framebuffer is bound, so each path
 * here notes the caller's binding, binds its own target, draws and then puts the binding back.
 * Targets keep their storage between frames and are shaped again when their size or sample count
 * changes. The screen and the cameras' textures share one builder and one drawer but have separate
 * records.
 */
#include "scene_view.h"

#include <algorithm>

#include "platform/display.h"

namespace window {

SceneView::SceneView() { glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_); }

SceneView::~SceneView() {
  for (auto& [camera, t] : targets_) drop(t);
  drop(smooth_);
  drop(plain_);
}

// Colour was made as either a texture or a renderbuffer, and each kind has its own delete call.
// Targets never shaped hold zeros, which GL ignores.
void SceneView::drop(Target& t) {
  glDeleteFramebuffers(1, &t.fbo);
  if (t.texture)
    glDeleteTextures(1, &t.colour);
  else
    glDeleteRenderbuffers(1, &t.colour);
  glDeleteRenderbuffers(1, &t.depth);
}

// Makes the GL objects once and gives them new storage on later calls, so their ids survive a
// resize. A target must keep the same `texture` choice for life, since the colour object is made
// only the first time. It leaves the target's framebuffer bound, so callers read the old binding
// first.
void SceneView::shape(Target& t, int width, int height, int samples, bool texture) {
  if (!t.fbo) {
    glGenFramebuffers(1, &t.fbo);
    glGenRenderbuffers(1, &t.depth);
    if (texture)
      glGenTextures(1, &t.colour);
    else
      glGenRenderbuffers(1, &t.colour);
  }
  t.width = width;
  t.height = height;
  t.samples = samples;
  t.texture = texture;
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  if (texture) {
    glBindTexture(GL_TEXTURE_2D, t.colour);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.colour, 0);
  } else {
    glBindRenderbuffer(GL_RENDERBUFFER, t.colour);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.colour);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
  // Both attachments need the same sample count, and a colour texture here has a single sample.
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, texture ? 0 : samples, GL_DEPTH_COMPONENT24, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
}

void SceneView::draw(const eng::Engine& e, const eng::Camera* camera, int width, int height) {
  if (width < 1 || height < 1) return;
  const eng::RenderQuality q = eng::renderQuality(eng::display().qualityLevel);
  builder_.build(screen_, e, camera, width, height, q);
  // The device's limit wins: 8 asked for with 4 allowed gives 4. From 2 up the picture is resolved
  // from many samples; below that it is edge smoothed or drawn directly.
  const int samples = std::min(q.antiAliasSamples, maxSamples_);
  if (samples < 2 && q.smoothEdges) {
    // Drawn into a picture off screen, then smoothed into the bound one.
    GLint into = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &into);
    if (!plain_.fbo || plain_.width != width || plain_.height != height) shape(plain_, width, height, 0, true);
    glBindFramebuffer(GL_FRAMEBUFFER, plain_.fbo);
    drawer_.draw(screen_);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(into));
    if (!smoothing_) smoothing_ = std::make_unique<EdgeSmoothing>();
    smoothing_->apply(plain_.colour, width, height);
    return;
  }
  if (samples < 2) {
    drawer_.draw(screen_);
    return;
  }
  // Drawn with many samples a pixel off screen, then resolved into the bound picture.
  GLint into = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &into);
  if (!smooth_.fbo || smooth_.width != width || smooth_.height != height || smooth_.samples != samples)
    shape(smooth_, width, height, samples, false);
  glBindFramebuffer(GL_FRAMEBUFFER, smooth_.fbo);
  drawer_.draw(screen_);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, smooth_.fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(into));
  // Copying from a many-sample framebuffer to a single-sample one averages the samples; both
  // rectangles must then have the same size. Depth is not copied.
  glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(into));
}

void SceneView::drawUiCameras(const eng::Engine& e, const std::vector<eng::PlacedElement>& placed, float density,
                              std::unordered_map<const eng::Object*, GLuint>& pictures) {
  // Emptied first, so a camera that was switched off leaves no old picture behind.
  pictures.clear();
  for (eng::Camera* c : e.findAll<eng::Camera>()) {
    eng::Image* target = c->target.get();
    if (!c->enabled() || !target || !target->activeAndEnabled()) continue;
    // The size is cut to whole pixels: a width of 100.5 at density 1.5 gives 150. A place under
    // one pixel returns 0 and gets no entry.
    for (const eng::PlacedElement& p : placed)
      if (p.object == &target->object())
        if (GLuint tex = drawToTexture(e, *c, static_cast<int>(p.box.w * density), static_cast<int>(p.box.h * density)))
          pictures[p.object] = tex;
  }
}

// The texture stays owned by this view and is drawn over by the camera's next call, so the caller
// must not delete it.
GLuint SceneView::drawToTexture(const eng::Engine& e, const eng::Camera& camera, int width, int height) {
  if (width < 1 || height < 1) return 0;
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  Target& t = targets_[&camera];
  if (!t.fbo || t.width != width || t.height != height) shape(t, width, height, 0, true);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  // A record of its own keeps record() showing the screen's last picture.
  builder_.build(toTexture_, e, &camera, width, height, eng::renderQuality(0));
  drawer_.draw(toTexture_);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  return t.colour;
}

}  // namespace window
