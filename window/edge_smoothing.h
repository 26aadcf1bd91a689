#pragma once
// Softens the jagged edges of a finished picture in one pass over it, where many samples a
// pixel would cost a software renderer twice the drawing: a pixel beside a step in brightness
// is blended with the picture either way along the edge, further along a shallow one, from five
// lookups in all.
#include "gl.h"

namespace window {

class EdgeSmoothing {
 public:
  EdgeSmoothing();
  ~EdgeSmoothing();
  EdgeSmoothing(const EdgeSmoothing&) = delete;
  EdgeSmoothing& operator=(const EdgeSmoothing&) = delete;

  // Draws `picture` (a texture of width x height) into the bound framebuffer, smoothed.
  void apply(GLuint picture, int width, int height);

 private:
  GLuint program_ = 0;
  GLuint empty_ = 0;  // a vertex array with nothing in it: the corners come from their numbers
  GLint texel_ = -1;
};

}  // namespace window
