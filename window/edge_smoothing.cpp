/*
 * Runs a full-screen shader pass that reads one texture and writes its smoothed copy to whatever
 * framebuffer the caller has bound. The constructor builds the program and fixes its sampler to
 * texture unit 0, and each apply() binds the picture there and draws one triangle. Depth test,
 * blending and culling stay off afterwards, so later drawing must turn on what it needs.
 */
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

// For m = 0, e = 1, n = 0, across is (1, 0) and along becomes (0, 4) texels after the clamp, so
// the lookups lie two pixels up and down, at the top weight of 0.6. A strength of 0.04 or less
// leaves the pixel unchanged.
const char* kFragmentShader = R"(
uniform sampler2D picture;
uniform vec2 texel;
in vec2 at;
out vec4 result;
float brightness(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
  // The neighbours are whole pixels away: read as they are, without filtering (the last row and
  // column read themselves).
  ivec2 p = ivec2(gl_FragCoord.xy);
  ivec2 last = textureSize(picture, 0) - 1;
  vec3 middle = texelFetch(picture, p, 0).rgb;
  float m = brightness(middle);
  float e = brightness(texelFetch(picture, min(p + ivec2(1, 0), last), 0).rgb);
  float n = brightness(texelFetch(picture, min(p + ivec2(0, 1), last), 0).rgb);
  // The brightness climbs across an edge; along it, at right angles, a step's pixel is blended
  // with the picture either way on the edge, which evens out its staircase. Where
  // nothing steps the blend weighs nothing, with no branch for the software renderer to run
  // both ways of.
  vec2 across = vec2(e - m, n - m);
  float strength = length(across);
  // A shallow edge's steps are long: the blend reaches further along it, up to two pixels.
  vec2 along = vec2(-across.y, across.x);
  along = clamp(along / (min(abs(along.x), abs(along.y)) + 0.02), vec2(-4.0), vec2(4.0)) * texel;
  vec3 blended = 0.5 * (texture(picture, at + along * 0.5).rgb + texture(picture, at - along * 0.5).rgb);
  result = vec4(mix(middle, blended, clamp((strength - 0.04) * 3.0, 0.0, 0.6)), 1.0);
}
)";

}  // namespace

EdgeSmoothing::EdgeSmoothing() {
  program_ = linkProgram(std::string(kShaderVersion) + kVertexShader, std::string(kShaderVersion) + kFragmentShader);
  texel_ = glGetUniformLocation(program_, "texel");
  // glUniform1i writes to the program in use, so this must come first.
  glUseProgram(program_);
  glUniform1i(glGetUniformLocation(program_, "picture"), 0);
  glGenVertexArrays(1, &empty_);
}

EdgeSmoothing::~EdgeSmoothing() {
  glDeleteVertexArrays(1, &empty_);
  glDeleteProgram(program_);
}

void EdgeSmoothing::apply(GLuint picture, int width, int height) {
  // The shader takes gl_FragCoord as the texel to read, so the viewport must start at 0, 0 and
  // match the picture's size.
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
  // glClear obeys the depth mask too: left off, the next depth clear would do nothing.
  glDepthMask(GL_TRUE);
}

}  // namespace window
