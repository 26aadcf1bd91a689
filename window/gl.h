#pragma once
#if defined(__EMSCRIPTEN__)
// The web build draws with WebGL 2, which is OpenGL ES 3.0.
#include <GLES3/gl3.h>
// emscripten 3.1.6 hands an upload's size on to WebGL 2 as the length to copy from its heap, and
// WebGL reads a length of 0 as "all the rest": an empty upload would send the whole heap (and
// overflow a buffer made to measure). Here an empty upload stays empty.
inline void waterparkBufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage) {
  glBufferData(target, size, size > 0 ? data : nullptr, usage);
}
inline void waterparkBufferSubData(GLenum target, GLintptr offset, GLsizeiptr size, const void* data) {
  if (size > 0) glBufferSubData(target, offset, size, data);
}
#define glBufferData waterparkBufferData
#define glBufferSubData waterparkBufferSubData
#else
// OpenGL 3.3 core entry points: the system's GL library exports them all where the window runs.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#endif
