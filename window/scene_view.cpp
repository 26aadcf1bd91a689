#include "scene_view.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <stdexcept>

#include "engine/figure.h"
#include "platform/display.h"

namespace window {

Mat4 Mat4::identity() {
  Mat4 r;
  r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1;
  return r;
}

Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 r;
  for (int c = 0; c < 4; ++c)
    for (int rr = 0; rr < 4; ++rr) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += at(rr, k) * o.at(k, c);
      r.at(rr, c) = s;
    }
  return r;
}

namespace {

Mat4 translation(eng::Vec3 t) {
  Mat4 r = Mat4::identity();
  r.at(0, 3) = t.x;
  r.at(1, 3) = t.y;
  r.at(2, 3) = t.z;
  return r;
}

Mat4 scaling(eng::Vec3 s) {
  Mat4 r = Mat4::identity();
  r.at(0, 0) = s.x;
  r.at(1, 1) = s.y;
  r.at(2, 2) = s.z;
  return r;
}

// Translation, rotation and scale in one, without the general products.
Mat4 placement(eng::Vec3 t, const eng::Quat& q, eng::Vec3 s) {
  Mat4 r = Mat4::identity();
  const eng::Vec3 axes[3] = {q * eng::Vec3{s.x, 0, 0}, q * eng::Vec3{0, s.y, 0}, q * eng::Vec3{0, 0, s.z}};
  for (int c = 0; c < 3; ++c) {
    r.at(0, c) = axes[c].x;
    r.at(1, c) = axes[c].y;
    r.at(2, c) = axes[c].z;
  }
  r.at(0, 3) = t.x;
  r.at(1, 3) = t.y;
  r.at(2, 3) = t.z;
  return r;
}

eng::Vec3 transformPoint(const Mat4& m, eng::Vec3 p) {
  return {m.at(0, 0) * p.x + m.at(0, 1) * p.y + m.at(0, 2) * p.z + m.at(0, 3),
          m.at(1, 0) * p.x + m.at(1, 1) * p.y + m.at(1, 2) * p.z + m.at(1, 3),
          m.at(2, 0) * p.x + m.at(2, 1) * p.y + m.at(2, 2) * p.z + m.at(2, 3)};
}

// Whether every index names a vertex: a mesh with one past its vertices would read beyond them.
bool indicesInRange(const eng::Mesh& mesh) {
  const size_t n = mesh.vertices.size();
  return std::all_of(mesh.indices.begin(), mesh.indices.end(), [n](uint32_t i) { return i < n; });
}

// A normal through a normal matrix (columns, as `normalMatrix` gives it).
eng::Vec3 turnNormal(const float t[9], eng::Vec3 q) {
  return {t[0] * q.x + t[3] * q.y + t[6] * q.z, t[1] * q.x + t[4] * q.y + t[7] * q.z,
          t[2] * q.x + t[5] * q.y + t[8] * q.z};
}

// Appends a triangle whose corners are numbered from `first`; a mirroring placement turns the
// faces inside out, so its corners are taken the other way.
void appendTriangle(std::vector<uint32_t>& into, uint32_t first, const uint32_t* corners, bool mirrored) {
  into.push_back(first + corners[0]);
  into.push_back(first + corners[mirrored ? 2 : 1]);
  into.push_back(first + corners[mirrored ? 1 : 2]);
}

float determinant(const Mat4& m) {
  return m.at(0, 0) * (m.at(1, 1) * m.at(2, 2) - m.at(1, 2) * m.at(2, 1)) -
         m.at(0, 1) * (m.at(1, 0) * m.at(2, 2) - m.at(1, 2) * m.at(2, 0)) +
         m.at(0, 2) * (m.at(1, 0) * m.at(2, 1) - m.at(1, 1) * m.at(2, 0));
}

float largestAxis(const Mat4& m) {
  float best = 0;
  for (int c = 0; c < 3; ++c)
    best = std::max(best, m.at(0, c) * m.at(0, c) + m.at(1, c) * m.at(1, c) + m.at(2, c) * m.at(2, c));
  return std::sqrt(best);
}

}  // namespace

// The world matrix: the local transforms up the tree (exact, where the engine's lossy scale
// would drop a skew), and the same from the anchor down. Worked out once a pass; the entries
// stay from pass to pass, so a frame allocates nothing for them.
const SceneView::World& SceneView::worldOf(const eng::Object& o) {
  World& w = worlds_[&o];
  if (w.pass == pass_) return w;
  const eng::Quat& turn = o.localRotation.get();
  const bool kept = w.pass + 1 == pass_ && w.position == o.localPosition.get() && w.scale == o.localScale.get() &&
                    w.rotation.x == turn.x && w.rotation.y == turn.y && w.rotation.z == turn.z &&
                    w.rotation.w == turn.w;
  w.steady = kept ? std::min(w.steady + 1, kStillPasses) : 0;
  w.position = o.localPosition;
  w.rotation = o.localRotation;
  w.scale = o.localScale;
  w.pass = pass_;
  const Mat4 local = placement(o.localPosition, o.localRotation, o.localScale);
  const World* up = o.parent() ? &worldOf(*o.parent()) : nullptr;
  w.matrix = up ? up->matrix * local : local;
  if (w.steady < kStillPasses) {
    w.anchor = &o;
    w.anchored = Mat4::identity();
  } else {
    w.anchor = up ? up->anchor : nullptr;
    w.anchored = up ? up->anchored * local : local;
  }
  return w;
}

namespace {

// The camera's view: the inverse of its placement, with z turned round because the engine's
// axes are left-handed and OpenGL looks down its negative z.
Mat4 viewMatrix(eng::Vec3 eye, const eng::Quat& q) {
  Mat4 inv = Mat4::identity();
  const eng::Vec3 axes[3] = {q * eng::Vec3::right(), q * eng::Vec3::up(), q * eng::Vec3::forward()};
  for (int r = 0; r < 3; ++r) {
    const float sign = r == 2 ? -1.0f : 1.0f;
    inv.at(r, 0) = sign * axes[r].x;
    inv.at(r, 1) = sign * axes[r].y;
    inv.at(r, 2) = sign * axes[r].z;
    inv.at(r, 3) = -sign * eng::dot(axes[r], eye);
  }
  return inv;
}

Mat4 perspective(float fovDegrees, float aspect, float n, float f) {
  const float t = 1.0f / std::tan(fovDegrees * eng::kDegToRad / 2);
  Mat4 r;
  r.at(0, 0) = t / aspect;
  r.at(1, 1) = t;
  r.at(2, 2) = (f + n) / (n - f);
  r.at(2, 3) = 2 * f * n / (n - f);
  r.at(3, 2) = -1;
  return r;
}

Mat4 orthographic(float halfWidth, float halfHeight, float n, float f) {
  Mat4 r = Mat4::identity();
  r.at(0, 0) = 1 / halfWidth;
  r.at(1, 1) = 1 / halfHeight;
  r.at(2, 2) = -2 / (f - n);
  r.at(2, 3) = -(f + n) / (f - n);
  return r;
}

// The inverse transpose of the model matrix's turning part, for normals (columns, as OpenGL
// reads it); a flattened axis leaves the normals as they are.
void normalMatrix(const Mat4& m, float out[9]) {
  const float a = m.at(0, 0), b = m.at(0, 1), c = m.at(0, 2);
  const float d = m.at(1, 0), e = m.at(1, 1), f = m.at(1, 2);
  const float g = m.at(2, 0), h = m.at(2, 1), i = m.at(2, 2);
  const float co[9] = {e * i - f * h,    -(d * i - f * g), d * h - e * g,    -(b * i - c * h), a * i - c * g,
                       -(a * h - b * g), b * f - c * e,    -(a * f - c * d), a * e - b * d};
  const float det = a * co[0] + b * co[1] + c * co[2];
  if (std::abs(det) < 1e-12f) {
    const float same[9] = {a, d, g, b, e, h, c, f, i};
    std::copy(same, same + 9, out);
    return;
  }
  // The inverse's transpose is the cofactor matrix over the determinant; row r of it is
  // column r in OpenGL's order.
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) out[col * 3 + row] = co[row * 3 + col] / det;
}

}  // namespace

// Each plane (a, b, c, d) with a point inside where ax+by+cz+d >= 0.
struct Frustum {
  float planes[6][4];
  explicit Frustum(const Mat4& vp) {
    for (int i = 0; i < 3; ++i)
      for (int sign = 0; sign < 2; ++sign) {
        float* p = planes[i * 2 + sign];
        const float s = sign ? -1.0f : 1.0f;
        for (int c = 0; c < 4; ++c) p[c] = vp.at(3, c) + s * vp.at(i, c);
        const float len = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
        if (len > 0)
          for (int c = 0; c < 4; ++c) p[c] /= len;
      }
  }
  bool touches(eng::Vec3 c, float r) const {
    for (const auto& p : planes)
      if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -r) return false;
    return true;
  }
};

namespace {

constexpr eng::Color kSky{0.56f, 0.79f, 0.96f, 1};
const eng::Vec3 kSunTravels = eng::Vec3{-0.35f, -1, 0.45f}.normalized();
const std::string kGlow = "_Illum";
// A solid farther away than this many times its radius is a speck on the screen.
constexpr float kSpeckFar = 500;
constexpr float kSpeckShadowFar = 120;
// What moves within this many metres of the eye (and every figure) casts into the moving map
// drawn every frame; what moves farther away into the one drawn every other frame, where a
// shadow a frame old does not show.
constexpr float kNearShadows = 30;
constexpr eng::Color kNoMaterial{0.8f, 0.8f, 0.8f, 1};

const char* kVertexShader = R"(#version 330 core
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
const char* kDepthVertexShader = R"(#version 330 core
layout(location = 0) in vec3 position;
uniform mat4 modelViewProj;
void main() { gl_Position = modelViewProj * vec4(position, 1.0); }
)";

const char* kDepthFragmentShader = R"(#version 330 core
void main() {}
)";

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
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) throw std::runtime_error("the scene's shaders do not link");
  return program;
}

}  // namespace

SceneView::SceneView() {
  // The plain variant without shadows is made at once, so a driver that cannot take the
  // shaders fails here rather than in a frame.
  program(Kind::Solid, 0);
  depth_ = link(kDepthVertexShader, kDepthFragmentShader);
  depthPlace_ = glGetUniformLocation(depth_, "modelViewProj");
  const unsigned char white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
}

SceneView::~SceneView() {
  for (auto& [key, m] : meshes_) release(m);
  for (auto& [key, b] : batches_) release(b.gpu);
  release(seenFigures_.gpu);
  release(shadowFigures_.gpu);
  for (auto& [key, t] : textures_) glDeleteTextures(1, &t.id);
  auto drop = [](Target& t) {
    glDeleteFramebuffers(1, &t.fbo);
    if (t.texture)
      glDeleteTextures(1, &t.colour);
    else
      glDeleteRenderbuffers(1, &t.colour);
    glDeleteRenderbuffers(1, &t.depth);
  };
  for (auto& [camera, t] : targets_) drop(t);
  drop(smooth_);
  for (ShadowMap* m : {&moving_[0], &moving_[1], &still_}) {
    glDeleteFramebuffers(1, &m->fbo);
    glDeleteTextures(1, &m->texture);
  }
  glDeleteTextures(1, &white_);
  for (auto& kind : programs_)
    for (Program& p : kind) glDeleteProgram(p.id);
  glDeleteProgram(depth_);
}

void SceneView::release(GpuMesh& m) {
  glDeleteBuffers(1, &m.vertices);
  glDeleteBuffers(1, &m.indices);
  glDeleteVertexArrays(1, &m.vao);
  m = GpuMesh{};
}

// A vertex array with its two buffers, the vertices' layout read from the first: the buffers'
// contents may be given and given again later, the layout stays.
void SceneView::makeArrays(GpuMesh& m) {
  static_assert(sizeof(eng::Mesh::Vertex) == 12 * sizeof(float), "vertices are read as twelve floats");
  glGenVertexArrays(1, &m.vao);
  glGenBuffers(1, &m.vertices);
  glGenBuffers(1, &m.indices);
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
  const auto stride = static_cast<GLsizei>(sizeof(eng::Mesh::Vertex));
  auto at = [](size_t offset) { return reinterpret_cast<const void*>(offset); };
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(eng::Mesh::Vertex, position)));
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(eng::Mesh::Vertex, normal)));
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(eng::Mesh::Vertex, u)));
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(eng::Mesh::Vertex, color)));
  for (GLuint i = 0; i < 4; ++i) glEnableVertexAttribArray(i);
  glBindVertexArray(0);
}

void SceneView::upload(GpuMesh& m, const eng::Mesh& mesh, bool askClosed) {
  if (!m.vao) makeArrays(m);
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(eng::Mesh::Vertex)),
               mesh.vertices.data(), GL_STATIC_DRAW);
  // An index past the vertices would read beyond the buffer: such a mesh draws nothing.
  const size_t n = mesh.vertices.size();
  const bool sound = indicesInRange(mesh);
  m.count = sound ? static_cast<GLsizei>(mesh.indices.size() / 3 * 3) : 0;
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.count) * static_cast<GLsizeiptr>(sizeof(uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
  m.revision = mesh.revision;
  eng::Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
  for (const eng::Mesh::Vertex& v : mesh.vertices) {
    lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
    hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
  }
  m.middle = n ? (lo + hi) * 0.5f : eng::Vec3{};
  m.radius = n ? eng::distance(lo, hi) * 0.5f : 0;
  m.closed = askClosed && sound && eng::closedSolid(mesh);
}

const SceneView::GpuMesh& SceneView::meshOf(const std::shared_ptr<const eng::Mesh>& mesh) {
  GpuMesh& m = meshes_[mesh.get()];
  // The same address may hold a new mesh once the old one is gone.
  if (!m.vao || m.owner.lock() != mesh || m.revision != mesh->revision) {
    m.owner = mesh;
    upload(m, *mesh);
  }
  m.lastFrame = frame_;
  return m;
}

// The parts one after another, in their bones' axes, each vertex with its bone's number.
void SceneView::FigureMesh::build(const std::vector<eng::FigurePart>& parts) {
  vertices.clear();
  bones.clear();
  indices.clear();
  std::vector<uint32_t> open;
  for (const eng::FigurePart& part : parts) {
    if (!part.mesh) continue;
    const eng::Mesh& mesh = *part.mesh;
    if (!indicesInRange(mesh)) continue;
    const auto first = static_cast<uint32_t>(vertices.size());
    vertices.insert(vertices.end(), mesh.vertices.begin(), mesh.vertices.end());
    bones.insert(bones.end(), mesh.vertices.size(), static_cast<uint8_t>(eng::boneIndex(part.bone)));
    std::vector<uint32_t>& into = eng::closedSolid(mesh) ? indices : open;
    for (size_t i = 0; i < mesh.indices.size() / 3 * 3; ++i) into.push_back(first + mesh.indices[i]);
  }
  closedIndices = indices.size();
  indices.insert(indices.end(), open.begin(), open.end());
}

const SceneView::FigureMeshes& SceneView::figureOf(const std::shared_ptr<const eng::FigureModel>& model) {
  FigureMeshes& f = figures_[model.get()];
  f.lastFrame = frame_;
  if (f.owner.lock() == model) return f;
  f.owner = model;
  f.near.build(model->parts);
  f.far.build(model->farParts);
  // How far the parts reach from the hips at rest, with a margin for a limb that swings out.
  eng::Pose rest;
  rest.rest();
  rest.place(model->skeleton);
  const eng::Vec3 hips = rest.position[static_cast<size_t>(eng::boneIndex(eng::Bone::Hips))];
  float farthest = 0;
  for (size_t i = 0; i < f.near.vertices.size(); ++i) {
    const size_t b = f.near.bones[i];
    farthest =
        std::max(farthest, eng::distance(rest.position[b] + rest.rotation[b] * f.near.vertices[i].position, hips));
  }
  f.reach = farthest * 1.3f;
  return f;
}

// Appends a figure's mesh, each vertex placed by its bone, to this pass's stream of figures.
void SceneView::FigureStream::add(const FigureMesh& m, const Mat4& owner, const eng::Pose& pose) {
  Mat4 place[eng::kBoneCount];
  float turn[eng::kBoneCount][9];
  for (size_t b = 0; b < static_cast<size_t>(eng::kBoneCount); ++b) {
    place[b] = owner * placement(pose.position[b], pose.rotation[b], eng::Vec3::one());
    normalMatrix(place[b], turn[b]);
  }
  const auto first = static_cast<uint32_t>(vertices.size());
  for (size_t i = 0; i < m.vertices.size(); ++i) {
    eng::Mesh::Vertex v = m.vertices[i];
    const size_t b = m.bones[i];
    v.position = transformPoint(place[b], v.position);
    v.normal = turnNormal(turn[b], v.normal);
    vertices.push_back(v);
  }
  const bool mirrored = determinant(owner) < 0;
  for (size_t i = 0; i < m.indices.size(); i += 3)
    appendTriangle(i < m.closedIndices ? closed : open, first, &m.indices[i], mirrored);
}

// The stream's vertices to its buffers, grown as needed and otherwise written over.
void SceneView::FigureStream::send() {
  if (!gpu.vao) makeArrays(gpu);
  glBindVertexArray(gpu.vao);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(eng::Mesh::Vertex)), vertices.data(),
               GL_STREAM_DRAW);
  const auto closedBytes = static_cast<GLsizeiptr>(closed.size() * sizeof(uint32_t));
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, closedBytes + static_cast<GLsizeiptr>(open.size() * sizeof(uint32_t)), nullptr,
               GL_STREAM_DRAW);
  glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, closedBytes, closed.data());
  glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, closedBytes, static_cast<GLsizeiptr>(open.size() * sizeof(uint32_t)),
                  open.data());
  glBindVertexArray(0);
  gpu.count = static_cast<GLsizei>(closed.size() + open.size());
}

GLuint SceneView::textureOf(const std::shared_ptr<const eng::Picture>& p) {
  if (!p || p->width < 1 || p->height < 1 ||
      p->rgba.size() < static_cast<size_t>(p->width) * static_cast<size_t>(p->height) * 4)
    return white_;
  GpuTexture& t = textures_[p.get()];
  t.lastFrame = frame_;
  if (t.id) return t.id;
  t.picture = p;
  glGenTextures(1, &t.id);
  glBindTexture(GL_TEXTURE_2D, t.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, p->width, p->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, p->rgba.data());
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  return t.id;
}

void SceneView::forgetUnused() {
  // Objects gone since leave their entries behind.
  std::erase_if(worlds_, [this](const auto& entry) { return entry.second.pass != pass_; });
  // Only those not drawn in this pass, which no batch holds any more.
  std::erase_if(stills_, [this](const auto& entry) { return entry.second.pass != pass_; });
  for (auto it = meshes_.begin(); it != meshes_.end();)
    if (it->second.owner.expired() || frame_ - it->second.lastFrame > kKeepUnusedFrames) {
      release(it->second);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  for (auto it = figures_.begin(); it != figures_.end();)
    if (it->second.owner.expired() || frame_ - it->second.lastFrame > kKeepUnusedFrames) {
      it = figures_.erase(it);
    } else {
      ++it;
    }
  for (auto it = textures_.begin(); it != textures_.end();)
    if (frame_ - it->second.lastFrame > kKeepUnusedFrames) {
      glDeleteTextures(1, &it->second.id);
      it = textures_.erase(it);
    } else {
      ++it;
    }
}

bool SceneView::BatchKey::operator==(const BatchKey& o) const {
  return anchor == o.anchor && closed == o.closed && surface == o.surface && texture == o.texture && glows == o.glows &&
         layer == o.layer && ground == o.ground && cellX == o.cellX && cellZ == o.cellZ;
}

size_t SceneView::BatchKeyHash::operator()(const BatchKey& k) const {
  size_t h = std::hash<const void*>()(k.surface) ^ std::hash<const void*>()(k.anchor) * 31;
  for (size_t part : {std::hash<const void*>()(k.texture), static_cast<size_t>(k.glows), static_cast<size_t>(k.layer),
                      static_cast<size_t>(k.ground) * 2 + static_cast<size_t>(k.closed), static_cast<size_t>(k.cellX),
                      static_cast<size_t>(k.cellZ)})
    h = h * 1000003u ^ part;
  return h;
}

// Books what a solid looks like this pass; one that stood still long enough joins the batch
// of its look and square, and one that changed leaves its batch. True when a batch draws it.
bool SceneView::drawnInBatch(const eng::Object& o, const eng::MeshRenderer& r,
                             const std::shared_ptr<const eng::Mesh>& mesh, const GpuMesh& m, const World& w,
                             const Mat4& model, eng::Color colour, const content::Surface* surface) {
  // The ground itself shades nothing that stands on it (as drawn one by one).
  const bool ground = !w.anchor && surface->followsWorld && transformPoint(model, m.middle).y < 0.5f;
  // The see-through ones are drawn one by one, far to near.
  const bool mergeable = colour.a >= 1 && !surface->water;
  Still& s = stills_[&o];
  const eng::Material* mat = r.material.get();
  const std::shared_ptr<const eng::Picture> none;
  const std::shared_ptr<const eng::Picture>& texture = mat ? mat->mainTexture : none;
  const bool glows = mat && mat->textures.count(kGlow) > 0;
  const bool same = s.pass != 0 && s.mesh == mesh && s.revision == mesh->revision && s.material == mat &&
                    s.texture == texture && s.glows == glows && s.surface == surface && s.layer == o.layer &&
                    s.colour.r == colour.r && s.colour.g == colour.g && s.colour.b == colour.b &&
                    s.colour.a == colour.a && s.anchor == w.anchor && std::equal(s.model.m, s.model.m + 16, model.m);
  s.pass = pass_;
  if (!same) {
    if (s.batch) {
      std::erase(s.batch->members, &o);
      s.batch->dirty = true;
      s.batch = nullptr;
    }
    s.model = model;
    s.anchor = w.anchor;
    s.mesh = mesh;
    s.revision = mesh->revision;
    s.material = mat;
    s.texture = texture;
    s.glows = glows;
    s.surface = surface;
    s.colour = colour;
    s.layer = o.layer;
    s.passes = 0;
    return false;
  }
  if (s.passes < kStillPasses) ++s.passes;
  if (!s.batch && mergeable && s.passes >= kStillPasses) {
    // In the world's axes merged by square of the ground; in an anchor's, all together.
    const eng::Vec3 at = w.anchor ? eng::Vec3{} : transformPoint(model, eng::Vec3{});
    const BatchKey key{w.anchor,
                       surface,
                       texture.get(),
                       glows,
                       o.layer,
                       ground,
                       m.closed,
                       static_cast<int>(std::floor(at.x / kBatchCell)),
                       static_cast<int>(std::floor(at.z / kBatchCell))};
    Batch& b = batches_[key];
    if (b.members.empty()) {
      b.look.name = mat ? mat->name : std::string();
      b.look.color = eng::Color{1, 1, 1, 1};
      b.look.mainTexture = texture;
      b.look.textures.clear();
      if (glows) b.look.textures[kGlow] = nullptr;
    }
    b.members.push_back(&o);
    b.dirty = true;
    ++b.seen;
    s.batch = &b;
    return true;
  }
  if (s.batch) ++s.batch->seen;
  return s.batch != nullptr;
}

// A member not met in this pass was switched off or is gone: its batch is drawn without it.
void SceneView::settleBatches() {
  for (auto it = batches_.begin(); it != batches_.end();) {
    Batch& b = it->second;
    if (b.seen != b.members.size()) {
      std::erase_if(b.members, [this](const eng::Object* o) {
        auto found = stills_.find(o);
        if (found == stills_.end() || found->second.pass == pass_) return false;
        found->second.batch = nullptr;
        found->second.passes = 0;
        return true;
      });
      b.dirty = true;
    }
    b.seen = 0;
    if (b.members.empty()) {
      if (!it->first.anchor) ++stillRevision_;
      release(b.gpu);
      it = batches_.erase(it);
      continue;
    }
    if (b.dirty) {
      rebuild(b);
      if (!it->first.anchor) ++stillRevision_;
    }
    ++it;
  }
}

// The members' meshes in world axes, one after another, each vertex tinted with its material's
// colour, since the members' colours differ.
void SceneView::rebuild(Batch& b) {
  eng::Mesh merged;
  for (const eng::Object* o : b.members) {
    const Still& s = stills_.at(o);
    const eng::Mesh& mesh = *s.mesh;
    if (!indicesInRange(mesh)) continue;
    float normals[9];
    normalMatrix(s.model, normals);
    const auto first = static_cast<uint32_t>(merged.vertices.size());
    for (eng::Mesh::Vertex v : mesh.vertices) {
      v.position = transformPoint(s.model, v.position);
      v.color = {v.color.r * s.colour.r, v.color.g * s.colour.g, v.color.b * s.colour.b, v.color.a * s.colour.a};
      v.normal = turnNormal(normals, v.normal);
      merged.vertices.push_back(v);
    }
    const bool mirrored = determinant(s.model) < 0;
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
      appendTriangle(merged.indices, first, &mesh.indices[i], mirrored);
  }
  upload(b.gpu, merged, false);  // its key tells whether its members are closed
  b.dirty = false;
}

void SceneView::collectBatches(const eng::Camera* camera, eng::Vec3 eye, float reach, const Frustum& view,
                               const Frustum& light, bool shadows) {
  for (auto& [key, b] : batches_) {
    if (b.gpu.count == 0 || (camera && !camera->sees(key.layer))) continue;
    Item item;
    item.model = Mat4::identity();
    if (key.anchor) {
      // Every member was met in this pass, so the anchor above them was worked out in it too.
      auto found = worlds_.find(key.anchor);
      if (found == worlds_.end() || found->second.pass != pass_) continue;
      item.model = found->second.matrix;
    }
    normalMatrix(item.model, item.normals);
    item.mesh = &b.gpu;
    item.culled = key.closed ? b.gpu.count : 0;
    item.mirrored = determinant(item.model) < 0;
    item.material = &b.look;
    item.colour = b.look.color;
    item.surface = key.surface;
    const eng::Vec3 middle = transformPoint(item.model, b.gpu.middle);
    const float radius = b.gpu.radius * largestAxis(item.model);
    item.distance = eng::distance(middle, eye);
    // What moves with an anchor is small enough to be a speck far away, as single solids are;
    // a square of still scenery is not.
    const bool speck = key.anchor && radius * kSpeckFar <= item.distance;
    const bool shadowSpeck = key.anchor && radius * kSpeckShadowFar <= item.distance;
    const bool seen = !speck && item.distance - radius < reach && view.touches(middle, radius);
    const bool castsShadow = shadows && !key.ground && !shadowSpeck && light.touches(middle, radius);
    item.half = item.distance - radius < kNearShadows ? 0 : 1;
    if (castsShadow) (key.anchor ? casters_ : stillCasters_).push_back(item);
    if (seen) opaque_.push_back(item);
  }
}

void SceneView::collect(const eng::Engine& e, const eng::Camera* camera, eng::Vec3 eye, const Mat4& viewProj,
                        float reach, const Mat4* lightViewProj) {
  opaque_.clear();
  seeThrough_.clear();
  casters_.clear();
  stillCasters_.clear();
  ++pass_;
  const Frustum view(viewProj);
  const Frustum light(lightViewProj ? *lightViewProj : viewProj);
  auto add = [&](const GpuMesh& m, const Mat4& model, const eng::Material* material, eng::Color c,
                 const content::Surface* surface) {
    Item item;
    item.model = model;
    const eng::Vec3 middle = transformPoint(item.model, m.middle);
    const float radius = m.radius * largestAxis(item.model);
    item.distance = eng::distance(middle, eye);
    item.half = item.distance - radius < kNearShadows ? 0 : 1;
    // What would cover a pixel or two at its distance is left out; its shadow, smaller still
    // on the map, even sooner.
    const bool seen =
        item.distance - radius < reach && radius * kSpeckFar > item.distance && view.touches(middle, radius);
    item.surface = surface;
    // The ground itself shades nothing that stands on it: leaving it out of the shadow map
    // spares filling the whole map every frame.
    const bool ground = item.surface->followsWorld && middle.y < 0.5f;
    const bool castsShadow = lightViewProj && c.a >= 1 && !item.surface->water && !ground &&
                             radius * kSpeckShadowFar > item.distance && light.touches(middle, radius);
    if (!seen && !castsShadow) return;
    normalMatrix(item.model, item.normals);
    item.mesh = &m;
    item.culled = m.closed ? m.count : 0;
    item.mirrored = determinant(model) < 0;
    item.material = material;
    item.colour = c;
    if (castsShadow) casters_.push_back(item);
    if (seen) (c.a < 1 || item.surface->water ? seeThrough_ : opaque_).push_back(item);
  };
  seenFigures_.clear();
  shadowFigures_.clear();
  float nearestFigure = 1e30f;
  for (const auto& obj : e.objects()) {
    const eng::Object& o = *obj;
    if (!o.activeInHierarchy()) continue;
    // Still scenery is booked whatever the camera shows, so that a view of fewer layers does
    // not take it out of its batch.
    const bool shown = !camera || camera->sees(o.layer);
    if (const auto* r = o.get<eng::MeshRenderer>(); r && r->enabled()) {
      const std::shared_ptr<const eng::Mesh>& mesh = r->mesh ? r->mesh : eng::shapeMesh(r->shape);
      const GpuMesh& m = meshOf(mesh);
      if (m.count == 0) continue;
      const eng::Color c = r->material ? r->material->color : kNoMaterial;
      const World& w = worldOf(o);
      const Mat4 shift = translation(r->center) * scaling(r->size);
      const content::Surface* surface =
          &content::surfaceOf(r->material ? std::string_view(r->material->name) : std::string_view());
      if (!drawnInBatch(o, *r, mesh, m, w, w.anchored * shift, c, surface) && shown)
        add(m, w.matrix * shift, r->material.get(), c, surface);
    }
    if (!shown) continue;
    if (const auto* f = o.get<eng::Figure>(); f && f->enabled() && f->model)
      addFigure(*f, eye, reach, view, light, lightViewProj != nullptr, nearestFigure);
  }
  settleBatches();
  collectBatches(camera, eye, reach, view, light, lightViewProj != nullptr);
  auto addStream = [&](FigureStream& stream, std::vector<Item>& into, float distance) {
    if (stream.closed.empty() && stream.open.empty()) return;
    stream.send();
    Item item;
    item.model = Mat4::identity();
    normalMatrix(item.model, item.normals);
    item.mesh = &stream.gpu;
    item.material = nullptr;
    item.surface = &content::surfaceOf(std::string_view());
    item.colour = eng::Color{1, 1, 1, 1};
    item.distance = distance;
    item.culled = static_cast<GLsizei>(stream.closed.size());
    into.push_back(item);
  };
  addStream(seenFigures_, opaque_, nearestFigure);
  addStream(shadowFigures_, casters_, 0);
  // The solids from near to far, so what hides behind them is not shaded at all; the
  // see-through ones from far to near, so each blends over what lies behind it.
  std::sort(opaque_.begin(), opaque_.end(), [](const Item& a, const Item& b) { return a.distance < b.distance; });
  std::sort(seeThrough_.begin(), seeThrough_.end(),
            [](const Item& a, const Item& b) { return a.distance > b.distance; });
}

// A figure's parts where the pose puts their bones, into the pass's streams of figures (their
// colours are the vertices'): all the figures seen are one draw, and their shadows another.
void SceneView::addFigure(const eng::Figure& f, eng::Vec3 eye, float reach, const Frustum& view, const Frustum& light,
                          bool shadows, float& nearest) {
  const FigureMeshes& g = figureOf(f.model);
  if (g.near.indices.empty()) return;
  eng::Pose rest;
  const eng::FigurePlacement at = f.placement(rest);
  const Mat4& owner = worldMatrix(*at.owner);
  const eng::Vec3 middle =
      transformPoint(owner, at.pose->position[static_cast<size_t>(eng::boneIndex(eng::Bone::Hips))]);
  const float radius = g.reach * largestAxis(owner);
  const float distance = eng::distance(middle, eye);
  const bool seen = distance - radius < reach && radius * kSpeckFar > distance && view.touches(middle, radius);
  const bool castsShadow = shadows && radius * kSpeckShadowFar > distance && light.touches(middle, radius);
  if (seen) {
    const float pixels = radius * pixelsPerUnit_ / (flatView_ ? 1 : std::max(distance, 1e-3f));
    seenFigures_.add(pixels < kFarFigurePixels ? g.distant() : g.near, owner, *at.pose);
    nearest = std::min(nearest, distance);
  }
  // The sun's map has too few texels for faces: shadows come from the far parts.
  if (castsShadow) shadowFigures_.add(g.distant(), owner, *at.pose);
}

void SceneView::shapeShadowMap(ShadowMap& m, int size) {
  if (m.size == size) return;
  if (!m.fbo) {
    glGenFramebuffers(1, &m.fbo);
    glGenTextures(1, &m.texture);
  }
  m.size = size;
  m.drawn = false;
  glBindTexture(GL_TEXTURE_2D, m.texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindFramebuffer(GL_FRAMEBUFFER, m.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m.texture, 0);
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
}

// Draws the item's mesh: its closed solids without their back faces (which a solid's front
// hides), the rest with both. `faces` is what the culling is set to: 0 off, 1 on, 2 on for a
// mirrored placement.
void SceneView::drawMesh(const Item& item, int& faces) {
  glBindVertexArray(item.mesh->vao);
  const GLsizei all = item.mesh->count, culled = std::min(item.culled, all);
  auto cull = [&faces](int to) {
    if (faces == to) return;
    if (to == 0)
      glDisable(GL_CULL_FACE);
    else if (faces == 0)
      glEnable(GL_CULL_FACE);
    if (to != 0) glFrontFace(to == 2 ? GL_CW : GL_CCW);
    faces = to;
  };
  if (culled > 0) {
    cull(item.mirrored ? 2 : 1);
    glDrawElements(GL_TRIANGLES, culled, GL_UNSIGNED_INT, nullptr);
    ++stats_.drawCalls;
  }
  if (culled < all) {
    cull(0);
    glDrawElements(GL_TRIANGLES, all - culled, GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<size_t>(culled) * sizeof(uint32_t)));
    ++stats_.drawCalls;
  }
  stats_.triangles += all / 3;
}

void SceneView::drawShadows(ShadowMap& m, const std::vector<Item>& casters, const Mat4& lightViewProj) {
  glBindFramebuffer(GL_FRAMEBUFFER, m.fbo);
  glViewport(0, 0, m.size, m.size);
  glClear(GL_DEPTH_BUFFER_BIT);
  glUseProgram(depth_);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 3.0f);
  int faces = 0;
  for (const Item& item : casters) {
    glUniformMatrix4fv(depthPlace_, 1, GL_FALSE, (lightViewProj * item.model).m);
    drawMesh(item, faces);
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  m.drawn = true;
}

SceneView::Program& SceneView::program(Kind kind, int taps) {
  static constexpr int kTaps[3] = {0, 1, 4};
  Program& p = programs_[static_cast<int>(kind)][taps];
  if (p.id) return p;
  const std::string defines = "#version 330 core\n#define SHADOW_TAPS " + std::to_string(kTaps[taps]) +
                              "\n#define WATER " + (kind == Kind::Water ? "1" : "0") + "\n#define GLOWS " +
                              (kind == Kind::Glows ? "1" : "0") + "\n";
  p.id = link(kVertexShader, defines + kFragmentShader);
  auto at = [&p](const char* name) { return glGetUniformLocation(p.id, name); };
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
  glUseProgram(p.id);
  glUniform1i(at("albedo"), 0);
  glUniform1i(at("shadowMap"), 1);
  glUniform1i(at("stillMap"), 2);
  glUniform1i(at("otherMap"), 3);
  glUseProgram(0);
  return p;
}

// A program's settings for the whole pass, the first time the pass uses it.
void SceneView::useProgram(Program& p) {
  glUseProgram(p.id);
  if (p.pass == pass_) return;
  p.pass = pass_;
  const PassSettings& f = passSettings_;
  glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, f.viewProj.m);
  glUniformMatrix4fv(p.lightViewProj, 1, GL_FALSE, f.lightViewProj.m);
  glUniform1f(p.shadowTexel, f.shadowTexel);
  glUniform3f(p.sun, kSunTravels.x, kSunTravels.y, kSunTravels.z);
  glUniform3f(p.sky, f.sky.r, f.sky.g, f.sky.b);
  glUniform3f(p.eye, f.eye.x, f.eye.y, f.eye.z);
  glUniform1f(p.time, f.time);
  glUniform1f(p.fogFrom, f.fogFrom);
  glUniform1f(p.fogTo, f.fogTo);
}

void SceneView::drawItems(const std::vector<Item>& items) {
  // Only what differs from the draw before is set again: each change costs the driver a copy of
  // the program's settings.
  struct Settings {
    int followsWorld = -1;
    float tile = -1, shine = -1;
    GLuint texture = 0;
    eng::Color colour{-1, -1, -1, -1};
  } now;
  const Program* current = nullptr;
  int faces = 0;
  auto change = [](auto& held, auto value) {
    if (held == value) return false;
    held = value;
    return true;
  };
  for (const Item& item : items) {
    const content::Surface& s = *item.surface;
    const eng::Material* mat = item.material;
    const bool glows = mat && !mat->textures.empty() && mat->textures.count(kGlow) > 0;
    Program& p = program(glows ? Kind::Glows : (s.water ? Kind::Water : Kind::Solid), taps_);
    if (&p != current) {
      useProgram(p);
      current = &p;
      now = Settings{};  // each program keeps its own settings
    }
    const PerDraw& at = p.at;
    glUniformMatrix4fv(at.model, 1, GL_FALSE, item.model.m);
    glUniformMatrix3fv(at.normals, 1, GL_FALSE, item.normals);
    if (change(now.colour, item.colour))
      glUniform4f(at.colour, item.colour.r, item.colour.g, item.colour.b, item.colour.a);
    // A texture the game set on the material wins over the look's own.
    const bool ownTexture = mat && mat->mainTexture;
    if (change(now.texture, textureOf(ownTexture ? mat->mainTexture : s.texture)))
      glBindTexture(GL_TEXTURE_2D, now.texture);
    if (change(now.followsWorld, int{s.followsWorld && !ownTexture})) glUniform1i(at.followsWorld, now.followsWorld);
    if (change(now.tile, s.tile)) glUniform1f(at.tile, s.tile);
    if (change(now.shine, s.shine)) glUniform1f(at.shine, s.shine);
    drawMesh(item, faces);
  }
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
}

void SceneView::drawScene(const eng::Engine& e, const eng::Camera* camera, int width, int height,
                          const eng::RenderQuality& q) {
  GLint into = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &into);
  const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1;
  eng::Vec3 eye{0, 60, -120};
  eng::Quat look = eng::Quat::lookRotation(eng::Vec3{0, 0, 0} - eye);
  float n = 0.3f, f = 1000;
  Mat4 proj = perspective(60, aspect, n, f);
  if (camera) {
    eye = camera->object().position();
    look = camera->object().rotation();
    n = std::max(camera->nearClip, 0.01f);
    f = std::max(camera->farClip, n + 1);
    const bool flat = camera->orthographicSize > 0;
    if (!flat) f = std::min(f, std::max(q.drawDistance, n + 1));
    proj = flat ? orthographic(camera->orthographicSize * aspect, camera->orthographicSize, n, f)
                : perspective(std::clamp(camera->fieldOfView, 1.0f, 170.0f), aspect, n, f);
  } else {
    f = std::max(q.drawDistance, n + 1);
    proj = perspective(60, aspect, n, f);
  }
  const bool flat = camera && camera->orthographicSize > 0;
  const float reach = flat ? f : std::min(f, q.drawDistance);
  const Mat4 viewProj = proj * viewMatrix(eye, look);
  flatView_ = flat;
  pixelsPerUnit_ = static_cast<float>(height) * 0.5f * proj.at(1, 1);

  // The shadow maps cover a square around the part of the ground the view looks at. Its middle
  // moves in steps of an eighth of the square (whole texels, so the shadows' edges stand still
  // as the view moves), and the still scenery's map is drawn again only after such a step.
  const bool shadows = q.shadowMapSize > 0 && !flat;
  Mat4 lightViewProj = Mat4::identity();
  if (shadows) {
    const eng::Quat sunTurn = eng::Quat::lookRotation(kSunTravels);
    const float step = 2 * q.shadowReach / 8;
    eng::Vec3 middle = eye + look.forward() * (q.shadowReach * 0.6f);
    const eng::Vec3 across = sunTurn * eng::Vec3::right(), upward = sunTurn * eng::Vec3::up();
    const float a = std::round(eng::dot(middle, across) / step) * step;
    const float b = std::round(eng::dot(middle, upward) / step) * step;
    const float c = std::round(eng::dot(middle, kSunTravels) / step) * step;
    middle = across * a + upward * b + kSunTravels * c;
    const float depth = 400;
    lightViewProj =
        orthographic(q.shadowReach, q.shadowReach, 1, depth) * viewMatrix(middle - kSunTravels * (depth / 2), sunTurn);
  }
  collect(e, camera, eye, viewProj, reach, shadows ? &lightViewProj : nullptr);

  glEnable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  if (shadows) {
    shapeShadowMap(still_, q.shadowMapSize);
    for (ShadowMap& m : moving_) shapeShadowMap(m, q.shadowMapSize);
    // After the sun's view moved a step or another camera became the view, every map is drawn
    // anew; otherwise the still one is kept, the near movers' is drawn every frame and the far
    // movers' every other frame.
    const bool kept =
        still_.drawn && stillDrawnFor_ == camera && std::equal(lightViewProj.m, lightViewProj.m + 16, stillLight_.m);
    if (!kept || stillRevision_ != stillDrawnRevision_) drawShadows(still_, stillCasters_, lightViewProj);
    stillDrawnFor_ = camera;
    stillDrawnRevision_ = stillRevision_;
    stillLight_ = lightViewProj;
    movingTurn_ ^= 1;
    for (int half = 0; half < 2; ++half) {
      if (half == 1 && kept && moving_[half].drawn && movingTurn_ == 1) continue;
      halfCasters_.clear();
      for (const Item& item : casters_)
        if (item.half == half) halfCasters_.push_back(item);
      drawShadows(moving_[half], halfCasters_, lightViewProj);
    }
  }

  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(into));
  glViewport(0, 0, width, height);
  const eng::Color sky = camera ? camera->background : kSky;
  glClearColor(sky.r, sky.g, sky.b, sky.a);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  taps_ = shadows ? (q.shadowSoftness > 0 ? 2 : 1) : 0;
  passSettings_.viewProj = viewProj;
  passSettings_.lightViewProj = lightViewProj;
  passSettings_.shadowTexel = shadows ? 1.0f / static_cast<float>(q.shadowMapSize) : 0;
  passSettings_.sky = sky;
  passSettings_.eye = eye;
  passSettings_.time = static_cast<float>(std::fmod(e.clock.unscaledTime, 3600.0));
  // A flat view (a map) is seen from afar on purpose: no fog there.
  passSettings_.fogFrom = flat ? 1e6f : reach * 0.45f;
  passSettings_.fogTo = flat ? 2e6f : reach;
  glActiveTexture(GL_TEXTURE3);
  glBindTexture(GL_TEXTURE_2D, shadows ? moving_[1].texture : 0);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadows ? moving_[0].texture : 0);
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_2D, shadows ? still_.texture : 0);
  glActiveTexture(GL_TEXTURE0);

  drawItems(opaque_);
  // The see-through ones over the solids, without hiding what lies behind them.
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  drawItems(seeThrough_);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
  glUseProgram(0);
  glDisable(GL_DEPTH_TEST);
  if (++frame_ % kKeepUnusedFrames == 0) forgetUnused();
}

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
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, texture ? 0 : samples, GL_DEPTH_COMPONENT24, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
}

void SceneView::draw(const eng::Engine& e, const eng::Camera* camera, int width, int height) {
  if (width < 1 || height < 1) return;
  const eng::RenderQuality q = eng::renderQuality(eng::display().qualityLevel);
  const int samples = std::min(q.antiAliasSamples, maxSamples_);
  if (samples < 2) {
    drawScene(e, camera, width, height, q);
  } else {
    // Drawn with many samples a pixel off screen, then resolved into the bound picture.
    GLint into = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &into);
    if (!smooth_.fbo || smooth_.width != width || smooth_.height != height || smooth_.samples != samples)
      shape(smooth_, width, height, samples, false);
    glBindFramebuffer(GL_FRAMEBUFFER, smooth_.fbo);
    drawScene(e, camera, width, height, q);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, smooth_.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(into));
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(into));
  }
}

SceneView::Target& SceneView::cameraTarget(const eng::Camera& camera, int width, int height) {
  Target& t = targets_[&camera];
  if (!t.fbo || t.width != width || t.height != height) shape(t, width, height, 0, true);
  return t;
}

GLuint SceneView::drawToTexture(const eng::Engine& e, const eng::Camera& camera, int width, int height) {
  if (width < 1 || height < 1) return 0;
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  Target& t = cameraTarget(camera, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  drawScene(e, &camera, width, height, eng::renderQuality(0));
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  return t.colour;
}

}  // namespace window
