#include "scene_view.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace window {

namespace {

// Column-major, as OpenGL reads it.
struct Mat4 {
  std::array<float, 16> m{};
  static Mat4 identity() {
    Mat4 r;
    r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1;
    return r;
  }
  float& at(int row, int col) { return m[static_cast<size_t>(col * 4 + row)]; }
  float at(int row, int col) const { return m[static_cast<size_t>(col * 4 + row)]; }
  Mat4 operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
      for (int rr = 0; rr < 4; ++rr) {
        float s = 0;
        for (int k = 0; k < 4; ++k) s += at(rr, k) * o.at(k, c);
        r.at(rr, c) = s;
      }
    return r;
  }
};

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

Mat4 rotation(const eng::Quat& q) {
  Mat4 r = Mat4::identity();
  const eng::Vec3 axes[3] = {q * eng::Vec3::right(), q * eng::Vec3::up(), q * eng::Vec3::forward()};
  for (int c = 0; c < 3; ++c) {
    r.at(0, c) = axes[c].x;
    r.at(1, c) = axes[c].y;
    r.at(2, c) = axes[c].z;
  }
  return r;
}

Mat4 localMatrix(const eng::Object& o) {
  return translation(o.localPosition) * rotation(o.localRotation) * scaling(o.localScale);
}

// The world matrix: the local transforms up the tree (exact, where the engine's lossy scale
// would drop a skew).
Mat4 worldMatrix(const eng::Object& o, std::unordered_map<const eng::Object*, Mat4>& cache) {
  if (auto it = cache.find(&o); it != cache.end()) return it->second;
  Mat4 m = o.parent() ? worldMatrix(*o.parent(), cache) * localMatrix(o) : localMatrix(o);
  cache.emplace(&o, m);
  return m;
}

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

Mat4 orthographic(float halfHeight, float aspect, float n, float f) {
  Mat4 r = Mat4::identity();
  r.at(0, 0) = 1 / (halfHeight * aspect);
  r.at(1, 1) = 1 / halfHeight;
  r.at(2, 2) = -2 / (f - n);
  r.at(2, 3) = -(f + n) / (f - n);
  return r;
}

// The inverse transpose of the model matrix's turning part, for normals (columns, as OpenGL
// reads it); a flattened axis leaves the normals as they are.
std::array<float, 9> normalMatrix(const Mat4& m) {
  const float a = m.at(0, 0), b = m.at(0, 1), c = m.at(0, 2);
  const float d = m.at(1, 0), e = m.at(1, 1), f = m.at(1, 2);
  const float g = m.at(2, 0), h = m.at(2, 1), i = m.at(2, 2);
  const float co[9] = {e * i - f * h,    -(d * i - f * g), d * h - e * g,    -(b * i - c * h), a * i - c * g,
                       -(a * h - b * g), b * f - c * e,    -(a * f - c * d), a * e - b * d};
  const float det = a * co[0] + b * co[1] + c * co[2];
  if (std::abs(det) < 1e-12f) return {a, d, g, b, e, h, c, f, i};
  // The inverse's transpose is the cofactor matrix over the determinant; row r of it is
  // column r in OpenGL's order.
  std::array<float, 9> r{};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) r[static_cast<size_t>(col * 3 + row)] = co[row * 3 + col] / det;
  return r;
}

constexpr float kSky[3] = {0.56f, 0.79f, 0.96f};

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

const char* kFragmentShader = R"(#version 330 core
in vec3 worldNormal;
in vec3 worldPos;
in vec2 texCoord;
in vec4 vertexColour;
uniform vec4 colour;
uniform vec3 sun;      // the way the sunlight travels
uniform vec3 sky;
uniform vec3 eye;
uniform float fogFrom;
out vec4 result;
void main() {
  vec3 n = normalize(worldNormal);
  // Surfaces show both faces: the one seen is lit as the side that faces the eye.
  if (dot(n, eye - worldPos) < 0.0) n = -n;
  vec4 base = colour * vertexColour;
  float direct = max(dot(n, -sun), 0.0);
  float fromSky = 0.5 + 0.5 * n.y;
  vec3 lit = base.rgb * (0.30 + 0.25 * fromSky + 0.6 * direct);
  float fog = clamp((distance(worldPos, eye) - fogFrom) / (fogFrom * 3.0), 0.0, 0.7);
  result = vec4(mix(lit, sky, fog), base.a);
}
)";

GLuint compile(GLenum kind, const char* source) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    throw std::runtime_error(std::string("shader: ") + log);
  }
  return s;
}

}  // namespace

SceneView::SceneView() {
  GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader), fs = compile(GL_FRAGMENT_SHADER, kFragmentShader);
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) throw std::runtime_error("the scene's shaders do not link");
  uViewProj_ = glGetUniformLocation(program_, "viewProj");
  uModel_ = glGetUniformLocation(program_, "model");
  uNormal_ = glGetUniformLocation(program_, "normalMatrix");
  uColour_ = glGetUniformLocation(program_, "colour");
  uSun_ = glGetUniformLocation(program_, "sun");
  uSky_ = glGetUniformLocation(program_, "sky");
  uEye_ = glGetUniformLocation(program_, "eye");
  uFogFrom_ = glGetUniformLocation(program_, "fogFrom");
}

SceneView::~SceneView() {
  for (auto& [key, m] : meshes_) release(m);
  for (auto& [camera, t] : targets_) {
    glDeleteFramebuffers(1, &t.fbo);
    glDeleteTextures(1, &t.colour);
    glDeleteRenderbuffers(1, &t.depth);
  }
  glDeleteProgram(program_);
}

void SceneView::release(GpuMesh& m) {
  glDeleteBuffers(1, &m.vertices);
  glDeleteBuffers(1, &m.indices);
  glDeleteVertexArrays(1, &m.vao);
  m = GpuMesh{};
}

void SceneView::upload(GpuMesh& m, const eng::Mesh& mesh) {
  static_assert(sizeof(eng::Mesh::Vertex) == 12 * sizeof(float), "vertices are read as twelve floats");
  if (!m.vao) {
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vertices);
    glGenBuffers(1, &m.indices);
  }
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(eng::Mesh::Vertex)),
               mesh.vertices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
  // An index past the vertices would read beyond the buffer: such a mesh draws nothing.
  const size_t n = mesh.vertices.size();
  const bool sound = std::all_of(mesh.indices.begin(), mesh.indices.end(), [n](uint32_t i) { return i < n; });
  m.count = sound ? static_cast<GLsizei>(mesh.indices.size() / 3 * 3) : 0;
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.count * sizeof(uint32_t)), mesh.indices.data(),
               GL_STATIC_DRAW);
  const auto stride = static_cast<GLsizei>(sizeof(eng::Mesh::Vertex));
  auto at = [](size_t offset) { return reinterpret_cast<const void*>(offset); };
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(eng::Mesh::Vertex, position)));
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(eng::Mesh::Vertex, normal)));
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(eng::Mesh::Vertex, u)));
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(eng::Mesh::Vertex, color)));
  for (GLuint i = 0; i < 4; ++i) glEnableVertexAttribArray(i);
  glBindVertexArray(0);
  m.revision = mesh.revision;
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

void SceneView::forgetUnused() {
  for (auto it = meshes_.begin(); it != meshes_.end();)
    if (it->second.owner.expired() || frame_ - it->second.lastFrame > kKeepUnusedFrames) {
      release(it->second);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
}

void SceneView::draw(const eng::Engine& e, const eng::Camera* camera, int width, int height) {
  glViewport(0, 0, width, height);
  const eng::Color sky = camera ? camera->background : eng::Color{kSky[0], kSky[1], kSky[2], 1};
  glClearColor(sky.r, sky.g, sky.b, sky.a);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1;

  eng::Vec3 eye{0, 60, -120};
  eng::Quat look = eng::Quat::lookRotation(eng::Vec3{0, 0, 0} - eye);
  Mat4 proj = perspective(60, aspect, 0.3f, 1000);
  if (camera) {
    eye = camera->object().position();
    look = camera->object().rotation();
    float n = std::max(camera->nearClip, 0.01f), f = std::max(camera->farClip, n + 1);
    proj = camera->orthographicSize > 0 ? orthographic(camera->orthographicSize, aspect, n, f)
                                        : perspective(std::clamp(camera->fieldOfView, 1.0f, 170.0f), aspect, n, f);
  }
  const Mat4 viewProj = proj * viewMatrix(eye, look);

  glUseProgram(program_);
  glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, viewProj.m.data());
  const eng::Vec3 sun = eng::Vec3{-0.35f, -1, 0.45f}.normalized();
  glUniform3f(uSun_, sun.x, sun.y, sun.z);
  glUniform3f(uSky_, sky.r, sky.g, sky.b);
  glUniform3f(uEye_, eye.x, eye.y, eye.z);
  glUniform1f(uFogFrom_, 120);
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

  std::unordered_map<const eng::Object*, Mat4> cache;
  // Opaque solids first, then the see-through ones over them without hiding what lies behind.
  for (int pass = 0; pass < 2; ++pass) {
    glDepthMask(pass == 0 ? GL_TRUE : GL_FALSE);
    for (const auto& obj : e.objects()) {
      const eng::Object& o = *obj;
      const auto* r = o.get<eng::MeshRenderer>();
      if (!r || !r->enabled() || !o.activeInHierarchy()) continue;
      if (camera && !camera->sees(o.layer)) continue;
      const eng::Color c = r->material ? r->material->color : eng::Color{0.8f, 0.8f, 0.8f, 1};
      if ((c.a < 1) != (pass == 1)) continue;
      const Mat4 model = worldMatrix(o, cache) * translation(r->center) * scaling(r->size);
      const std::array<float, 9> normals = normalMatrix(model);
      glUniformMatrix4fv(uModel_, 1, GL_FALSE, model.m.data());
      glUniformMatrix3fv(uNormal_, 1, GL_FALSE, normals.data());
      glUniform4f(uColour_, c.r, c.g, c.b, c.a);
      const GpuMesh& m = meshOf(r->mesh ? r->mesh : eng::shapeMesh(r->shape));
      if (m.count == 0) continue;
      glBindVertexArray(m.vao);
      glDrawElements(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr);
    }
  }
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
  glUseProgram(0);
  glDisable(GL_DEPTH_TEST);
  if (++frame_ % kKeepUnusedFrames == 0) forgetUnused();
}

SceneView::Target& SceneView::targetFor(const eng::Camera& camera, int width, int height) {
  Target& t = targets_[&camera];
  if (t.fbo && t.width == width && t.height == height) return t;
  if (!t.fbo) {
    glGenFramebuffers(1, &t.fbo);
    glGenTextures(1, &t.colour);
    glGenRenderbuffers(1, &t.depth);
  }
  t.width = width;
  t.height = height;
  glBindTexture(GL_TEXTURE_2D, t.colour);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.colour, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  return t;
}

GLuint SceneView::drawToTexture(const eng::Engine& e, const eng::Camera& camera, int width, int height) {
  if (width < 1 || height < 1) return 0;
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  Target& t = targetFor(camera, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  draw(e, &camera, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  return t.colour;
}

}  // namespace window
