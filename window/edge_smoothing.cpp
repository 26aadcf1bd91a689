#include "edge_smoothing.h"

#include <string>

#include "shaders.h"

namespace window {

namespace {

// One triangle that covers the screen, its corners worked out from their numbers.
const char* kVertexShader = R"(
out vec2 at;
void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  at = corner;
  gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kFragmentShader = R"(
precision highp float;
uniform sampler2D picture;
uniform vec2 texel;
in vec2 at;
out vec4 result;
float brightness(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
// The neighbours are whole pixels away: read as they are, without filtering.
vec3 pixel(ivec2 p, ivec2 last) { return texelFetch(picture, clamp(p, ivec2(0), last), 0).rgb; }
void main() {
  ivec2 p = ivec2(gl_FragCoord.xy);
  ivec2 last = textureSize(picture, 0) - 1;
  vec3 middle = pixel(p, last);
  float m = brightness(middle);
  float e = brightness(pixel(p + ivec2(1, 0), last));
  float n = brightness(pixel(p + ivec2(0, 1), last));
  // Most of a picture has no step beside it: it is left as it is after three lookups.
  float lo = min(m, min(e, n)), hi = max(m, max(e, n));
  if (hi - lo < max(0.05, hi * 0.15)) {
    result = vec4(middle, 1.0);
    return;
  }
  float nw = brightness(pixel(p + ivec2(-1, 1), last));
  float ne = brightness(pixel(p + ivec2(1, 1), last));
  float sw = brightness(pixel(p + ivec2(-1, -1), last));
  float se = brightness(pixel(p + ivec2(1, -1), last));
  lo = min(lo, min(min(nw, ne), min(sw, se)));
  hi = max(hi, max(max(nw, ne), max(sw, se)));
  // Across the step is where the brightness changes most; the edge runs at right angles to it,
  // and a shallow one is followed a few pixels along, where its staircase steps.
  vec2 along = vec2((sw + se) - (nw + ne), (nw + sw) - (ne + se));
  float soften = max((nw + ne + sw + se) * 0.03, 1.0 / 128.0);
  along = clamp(along / (min(abs(along.x), abs(along.y)) + soften), vec2(-6.0), vec2(6.0)) * texel;
  vec3 near = 0.5 * (texture(picture, at - along / 6.0).rgb + texture(picture, at + along / 6.0).rgb);
  vec3 far = 0.5 * near + 0.25 * (texture(picture, at - along * 0.5).rgb + texture(picture, at + along * 0.5).rgb);
  float f = brightness(far);
  // Reaching past the edge's own range means the far lookups crossed another edge.
  result = vec4(f < lo || f > hi ? near : far, 1.0);
}
)";

}  // namespace

EdgeSmoothing::EdgeSmoothing() {
  program_ = linkProgram(std::string(kShaderVersion) + kVertexShader, std::string(kShaderVersion) + kFragmentShader);
  texel_ = glGetUniformLocation(program_, "texel");
  glUseProgram(program_);
  glUniform1i(glGetUniformLocation(program_, "picture"), 0);
  glGenVertexArrays(1, &empty_);
}

EdgeSmoothing::~EdgeSmoothing() {
  glDeleteVertexArrays(1, &empty_);
  glDeleteProgram(program_);
}

void EdgeSmoothing::apply(GLuint picture, int width, int height) {
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glUseProgram(program_);
  glUniform2f(texel_, 1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, picture);
  glBindVertexArray(empty_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
}

}  // namespace window
