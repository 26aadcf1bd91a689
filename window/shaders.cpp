/*
 * Builds the scene's OpenGL programs from the shader texts and sets the uniforms that hold for a
 * whole pass. A surface variant is linked when first asked for and kept until the destructor,
 * while the depth program is built in the constructor. Callers fetch a program with variant, then
 * pass it to use before setting the per-draw uniforms through its stored locations. Building,
 * using and deleting all need the GL context to be current.
 */
#include "shaders.h"

#include <stdexcept>
#include <string>

namespace window {

namespace {

// The attribute locations 0 to 3 are a contract with the vertex arrays that feed this shader.
// Normals get their own matrix because the model matrix would tilt them off the surface under
// uneven scaling; the fragment shader brings them back to unit length.
const char* kVertexShader = R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec2 uv;
layout(location = 3) in vec4 tint;
uniform mat4 viewProj;
uniform mat4 model;
uniform mat3 normalMatrix;
out vec3 worldNormal;
out vec3 worldPos;
out vec2 texCoord;
out vec4 vertexColour;
void main() {
  vec4 p = model * vec4(position, 1.0);
  worldPos = p.xyz;
  worldNormal = normalMatrix * normal;
  texCoord = uv;
  vertexColour = tint;
  gl_Position = viewProj * p;
}
)";

// The fragment shader comes in variants, chosen by the defines put before it: SHADOW_TAPS (0:
// no shadows, 1: one lookup, 4: four around), WATER and GLOWS. A software renderer runs every
// branch of a shader for every pixel whichever way it goes, so what a surface does not need is
// left out of its variant rather than skipped at run time.
const char* kFragmentShader = R"(
in vec3 worldNormal;
in vec3 worldPos;
in vec2 texCoord;
in vec4 vertexColour;
uniform mat4 lightViewProj;
uniform vec4 colour;
uniform sampler2D albedo;
uniform sampler2DShadow shadowMap;  // what moves near the eye, drawn every frame
uniform sampler2DShadow otherMap;   // what moves farther away, drawn every other frame
uniform sampler2DShadow stillMap;   // the still scenery, drawn when it or the map's place changes
uniform float shadowTexel;
uniform bool followsWorld;
uniform float tile;
uniform float shine;
uniform float time;
uniform vec3 sun;           // the way the sunlight travels
uniform vec3 sky;
uniform vec3 eye;
uniform float fogFrom;
uniform float fogTo;
out vec4 result;

float sunlight(vec3 n) {
#if SHADOW_TAPS == 0
  return 1.0;
#else
  // Worked out here rather than handed down from the vertices: every value handed down costs
  // each triangle's set-up, and the sun's view is flat, so the division is by one.
  vec3 p = (lightViewProj * vec4(worldPos, 1.0)).xyz * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float bias = 0.0008 + 0.0015 * (1.0 - abs(dot(n, sun)));
#if SHADOW_TAPS == 1
  // One lookup already blends the four nearest texels.
  vec3 q = vec3(p.xy, p.z - bias);
  return min(min(texture(shadowMap, q), texture(otherMap, q)), texture(stillMap, q));
#else
  // Softer shadows take four lookups around.
  float sum = 0.0;
  for (int i = 0; i < 4; ++i) {
    vec2 o = vec2(i == 0 ? 1.0 : (i == 1 ? -1.0 : 0.0), i == 2 ? 1.0 : (i == 3 ? -1.0 : 0.0));
    vec3 q = vec3(p.xy + o * shadowTexel * 1.2, p.z - bias);
    sum += min(min(texture(shadowMap, q), texture(otherMap, q)), texture(stillMap, q));
  }
  return sum * 0.25;
#endif
#endif
}

void main() {
  vec3 n = normalize(worldNormal);
  vec3 toEye = eye - worldPos;
  float dist = length(toEye);
  vec3 v = toEye / max(dist, 1e-4);
  // Surfaces show both faces: the one seen is lit as the side that faces the eye.
  if (dot(n, v) < 0.0) n = -n;
  vec2 uv = texCoord;
  if (followsWorld) {
    vec3 a = abs(n);
    uv = (a.y >= a.x && a.y >= a.z ? worldPos.xz : (a.x >= a.z ? worldPos.zy : worldPos.xy)) / tile;
  }
#if WATER
  vec2 q = worldPos.xz;
  vec2 slope = vec2(sin(q.x * 1.7 + time * 1.9) + 0.6 * sin(q.x * 0.6 + q.y * 1.3 + time * 1.2),
                    cos(q.y * 1.5 + time * 1.6) + 0.6 * cos(q.x * 1.1 - q.y * 0.7 - time * 1.4));
  n = normalize(n + vec3(slope.x, 0.0, slope.y) * 0.07);
  uv += vec2(0.02, 0.013) * time + slope * 0.01;
#endif
  vec4 base = colour * vertexColour * texture(albedo, uv);
#if GLOWS
  result = vec4(mix(base.rgb, sky, smoothstep(fogFrom, fogTo, dist)), base.a);
#else
  float lit = sunlight(n);
  float direct = max(dot(n, -sun), 0.0) * lit;
  vec3 ambient = mix(vec3(0.36, 0.34, 0.30), vec3(0.50, 0.58, 0.68), 0.5 + 0.5 * n.y);
  vec3 c = base.rgb * (ambient + vec3(1.0, 0.96, 0.88) * 0.75 * direct);
  vec3 h = normalize(v - sun);
  float alpha = base.a;
#if WATER
  c += vec3(1.0, 0.97, 0.9) * shine * pow(max(dot(n, h), 0.0), 90.0) * lit;
  alpha = min(alpha, 0.72);
  float glance = pow(1.0 - max(dot(n, v), 0.0), 3.0);
  c = mix(c, sky, glance * 0.6);
  alpha = mix(alpha, 1.0, glance);
#else
  c += vec3(1.0, 0.97, 0.9) * shine * pow(max(dot(n, h), 0.0), 40.0) * lit;
#endif
  result = vec4(mix(c, sky, smoothstep(fogFrom, fogTo, dist)), alpha);
#endif
}
)";

// The sun's view and the model's placement come multiplied: a product in the shader would be
// worked out again for every vertex.
const char* kDepthVertexShader = R"(
layout(location = 0) in vec3 position;
uniform mat4 modelViewProj;
void main() { gl_Position = modelViewProj * vec4(position, 1.0); }
)";

// Nothing is written here because the depth value comes from the rasteriser, and the shadow maps
// need no colour.
const char* kDepthFragmentShader = R"(
void main() {}
)";

// Returns a shader the caller must delete, or throws with the driver's log. A log longer than the
// buffer arrives cut but still terminated.
GLuint compile(GLenum kind, const std::string& text) {
  GLuint s = glCreateShader(kind);
  const char* source = text.c_str();
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    // The log has to be read before this, since deleting the shader takes its log along.
    glDeleteShader(s);
    throw std::runtime_error(std::string("shader: ") + log);
  }
  return s;
}

GLuint link(const std::string& vertex, const std::string& fragment) {
  GLuint vs = compile(GL_VERTEX_SHADER, vertex), fs = compile(GL_FRAGMENT_SHADER, fragment);
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // A shader deleted while attached is only marked, and goes away with the program, so the program
  // alone needs looking after from here on.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) throw std::runtime_error("the scene's shaders do not link");
  return program;
}

// Counts of 2 and more share the last slot, in line with the shader, where a count above 1 takes
// the four-lookup branch.
int tapsIndex(int taps) { return taps <= 0 ? 0 : (taps == 1 ? 1 : 2); }

}  // namespace

GLuint linkProgram(const std::string& vertex, const std::string& fragment) { return link(vertex, fragment); }

ScenePrograms::ScenePrograms() {
  // The plain variant without shadows is made at once, so a driver that cannot take the
  // shaders fails here rather than in a frame.
  variant(eng::SurfaceVariant::Solid, 0);
  // The version line must come before everything else in a GLSL text, so it is put in front of
  // each of the two.
  depth_ = link(std::string(kShaderVersion) + kDepthVertexShader, std::string(kShaderVersion) + kDepthFragmentShader);
  depthPlace_ = glGetUniformLocation(depth_, "modelViewProj");
}

// Variants that were never asked for still have id 0, which glDeleteProgram ignores.
ScenePrograms::~ScenePrograms() {
  for (auto& kind : programs_)
    for (Program& p : kind) glDeleteProgram(p.id);
  glDeleteProgram(depth_);
}

// The reference stays valid as long as this object, because the programs sit in a fixed array.
// Water with 4 taps, for instance, lives in the Water row at index 2, and later calls return that
// entry without building.
ScenePrograms::Program& ScenePrograms::variant(eng::SurfaceVariant kind, int taps) {
  Program& p = programs_[static_cast<int>(kind)][tapsIndex(taps)];
  if (p.id) return p;
  // WATER and GLOWS are always defined, as 0 or 1, because the shader tests their values with #if
  // rather than their presence. The defines follow the version line and precede the shader's own
  // text.
  const std::string defines = std::string(kShaderVersion) + "#define SHADOW_TAPS " + std::to_string(taps) +
                              "\n#define WATER " + (kind == eng::SurfaceVariant::Water ? "1" : "0") +
                              "\n#define GLOWS " + (kind == eng::SurfaceVariant::Glows ? "1" : "0") + "\n";
  p.id = link(std::string(kShaderVersion) + kVertexShader, defines + kFragmentShader);
  // A uniform that a variant does not use has location -1, as the sun has in a Glows program. GL
  // ignores writes to -1, so the same setting code serves all variants.
  auto at = [&p](const char* name) { return glGetUniformLocation(p.id, name); };
  // The order must follow the members of PerDraw, since the values are assigned by position and
  // all have the same type.
  p.at = {at("model"), at("normalMatrix"), at("colour"), at("followsWorld"), at("tile"), at("shine")};
  p.viewProj = at("viewProj");
  p.lightViewProj = at("lightViewProj");
  p.shadowTexel = at("shadowTexel");
  p.sun = at("sun");
  p.sky = at("sky");
  p.eye = at("eye");
  p.time = at("time");
  p.fogFrom = at("fogFrom");
  p.fogTo = at("fogTo");
  // glUniform calls act on the current program, so it must be bound first. The sampler units are
  // kept in the program and need setting only this once.
  glUseProgram(p.id);
  // The drawing code must bind its textures to these units: surface picture 0, near moving shadows
  // 1, still scenery 2, farther moving shadows 3.
  glUniform1i(at("albedo"), 0);
  glUniform1i(at("shadowMap"), 1);
  glUniform1i(at("stillMap"), 2);
  glUniform1i(at("otherMap"), 3);
  // Building leaves no program current, even in the middle of a pass, so a draw has to go through
  // use after fetching a variant.
  glUseProgram(0);
  return p;
}

void ScenePrograms::use(Program& p, const eng::FrameRecord& r, uint64_t pass) {
  // Binding comes before the early return because another program may have been used since this
  // one's settings were uploaded.
  glUseProgram(p.id);
  // A new Program starts with pass 0, so pass numbers must begin above 0, or the first upload
  // would be skipped. A number must also not be used again for a record with different settings.
  if (p.pass == pass) return;
  p.pass = pass;
  glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, r.viewProj.m);
  glUniformMatrix4fv(p.lightViewProj, 1, GL_FALSE, r.lightViewProj.m);
  // The size of one shadow texel in map coordinates; the four-lookup variant steps 1.2 of these to
  // each side.
  glUniform1f(p.shadowTexel, r.shadowTexel);
  // This is the direction the light travels, so the shader negates it to get the direction towards
  // the sun.
  glUniform3f(p.sun, r.sunTravels.x, r.sunTravels.y, r.sunTravels.z);
  glUniform3f(p.sky, r.sky.r, r.sky.g, r.sky.b);
  glUniform3f(p.eye, r.eye.x, r.eye.y, r.eye.z);
  glUniform1f(p.time, r.time);
  // Between these two distances surfaces fade smoothly into the sky colour. With 50 and 100, a
  // point 75 away is half sky, and beyond 100 only sky remains.
  glUniform1f(p.fogFrom, r.fogFrom);
  glUniform1f(p.fogTo, r.fogTo);
}

}  // namespace window
