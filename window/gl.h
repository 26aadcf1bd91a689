#pragma once
// OpenGL 3.3 core entry points: the system's GL library exports them all where the window runs.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
