#pragma once
// The scene's shaders: a variant for each kind of surface and way of shadowing, made the
// first time a draw needs it, and the depth-only one the shadow maps are drawn with. The
// texts keep to what OpenGL ES 3.0 (WebGL 2) offers; only their version line differs.
#include <cstdint>
#include <string>

#include "engine/frame_record.h"
#include "gl.h"

namespace window {

// The first lines of every shader text: the language version of the device (WebGL 2's in the
// web build, with the precisions that OpenGL ES asks a fragment shader to name).
#if defined(__EMSCRIPTEN__)
inline constexpr const char* kShaderVersion =
    "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n";
#else
inline constexpr const char* kShaderVersion = "#version 330 core\n";
#endif

// A program of the two texts (each with its first line), or an exception saying why not.
GLuint linkProgram(const std::string& vertex, const std::string& fragment);

class ScenePrograms {
 public:
  // Where the uniforms set for every draw live in a program.
  struct PerDraw {
    GLint model = -1, normals = -1, colour = -1, followsWorld = -1, tile = -1, shine = -1;
  };
  struct Program {
    GLuint id = 0;
    PerDraw at;
    GLint viewProj = -1, lightViewProj = -1, shadowTexel = -1, sun = -1, sky = -1, eye = -1, time = -1, fogFrom = -1,
          fogTo = -1;
    uint64_t pass = 0;  // the pass its settings for the whole pass were set in
  };

  ScenePrograms();
  ~ScenePrograms();
  ScenePrograms(const ScenePrograms&) = delete;
  ScenePrograms& operator=(const ScenePrograms&) = delete;

  // `taps`: shadow lookups a pixel, 0, 1 or 4.
  Program& variant(eng::SurfaceVariant kind, int taps);
  // Uses the program, with the record's settings for the whole pass the first time in `pass`.
  void use(Program& p, const eng::FrameRecord& r, uint64_t pass);
  GLuint depth() const { return depth_; }
  GLint depthPlace() const { return depthPlace_; }

 private:
  Program programs_[3][3];  // by variant, and by shadow lookups: none, one, four
  GLuint depth_ = 0;
  GLint depthPlace_ = -1;
};

}  // namespace window
