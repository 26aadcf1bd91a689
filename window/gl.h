#pragma once
#if defined(__EMSCRIPTEN__)
// The web build draws with WebGL 2, which is OpenGL ES 3.0.
#include <GLES3/gl3.h>
#else
// OpenGL 3.3 core entry points: the system's GL library exports them all where the window runs.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#endif
