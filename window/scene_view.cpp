#include "scene_view.h"

#include <algorithm>
#include <array>
#include <cmath>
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

constexpr float kSky[3] = {0.56f, 0.79f, 0.96f};

const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
uniform mat4 viewProj;
uniform mat4 model;
out vec3 worldNormal;
out vec3 worldPos;
void main() {
  vec4 p = model * vec4(position, 1.0);
  worldPos = p.xyz;
  worldNormal = mat3(transpose(inverse(model))) * normal;
  gl_Position = viewProj * p;
}
)";

const char* kFragmentShader = R"(#version 330 core
in vec3 worldNormal;
in vec3 worldPos;
uniform vec4 colour;
uniform vec3 sun;      // the way the sunlight travels
uniform vec3 sky;
uniform vec3 eye;
uniform float fogFrom;
out vec4 result;
void main() {
  vec3 n = normalize(worldNormal);
  if (!gl_FrontFacing) n = -n;
  float direct = max(dot(n, -sun), 0.0);
  float fromSky = 0.5 + 0.5 * n.y;
  vec3 lit = colour.rgb * (0.30 + 0.25 * fromSky + 0.6 * direct);
  float fog = clamp((distance(worldPos, eye) - fogFrom) / (fogFrom * 3.0), 0.0, 0.7);
  result = vec4(mix(lit, sky, fog), colour.a);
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

void push(std::vector<float>& v, eng::Vec3 p, eng::Vec3 n) { v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z}); }

std::vector<float> boxVertices() {
  std::vector<float> v;
  const eng::Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (eng::Vec3 n : normals) {
    // Two axes across the face.
    eng::Vec3 a = std::abs(n.y) > 0 ? eng::Vec3{1, 0, 0} : eng::Vec3{0, 1, 0};
    eng::Vec3 b = eng::cross(n, a);
    eng::Vec3 c = n * 0.5f;
    eng::Vec3 q[4] = {c + (a + b) * 0.5f, c + (a - b) * 0.5f, c + (-a - b) * 0.5f, c + (-a + b) * 0.5f};
    for (int i : {0, 1, 2, 0, 2, 3}) push(v, q[i], n);
  }
  return v;
}

// A body of revolution about y: `ring(t)` gives the radius and height at t in [0, 1] (bottom
// to top) and the normal's slope there.
template <class F>
std::vector<float> lathe(int rows, int segments, F ring) {
  std::vector<float> v;
  for (int r = 0; r < rows; ++r)
    for (int s = 0; s < segments; ++s) {
      auto corner = [&](int rr, int ss, eng::Vec3& p, eng::Vec3& n) {
        float radius, height, ny;
        ring(static_cast<float>(rr) / rows, radius, height, ny);
        float a = 2 * eng::kPi * static_cast<float>(ss) / segments;
        float side = std::sqrt(std::max(0.0f, 1 - ny * ny));
        p = {radius * std::cos(a), height, radius * std::sin(a)};
        n = {side * std::cos(a), ny, side * std::sin(a)};
      };
      eng::Vec3 p[4], n[4];
      corner(r, s, p[0], n[0]);
      corner(r, s + 1, p[1], n[1]);
      corner(r + 1, s + 1, p[2], n[2]);
      corner(r + 1, s, p[3], n[3]);
      for (int i : {0, 1, 2, 0, 2, 3}) push(v, p[i], n[i]);
    }
  return v;
}

std::vector<float> sphereVertices() {
  return lathe(14, 24, [](float t, float& radius, float& height, float& ny) {
    float a = eng::kPi * (t - 0.5f);
    radius = 0.5f * std::cos(a);
    height = 0.5f * std::sin(a);
    ny = std::sin(a);
  });
}

std::vector<float> cylinderVertices() {
  std::vector<float> side = lathe(1, 28, [](float t, float& radius, float& height, float& ny) {
    radius = 0.5f;
    height = t - 0.5f;
    ny = 0;
  });
  for (float y : {-0.5f, 0.5f}) {
    std::vector<float> cap = lathe(1, 28, [y](float t, float& radius, float& height, float& ny) {
      radius = 0.5f * (y > 0 ? 1 - t : t);
      height = y;
      ny = y > 0 ? 1.0f : -1.0f;
    });
    side.insert(side.end(), cap.begin(), cap.end());
  }
  return side;
}

// Half-spheres squeezed to a quarter of the height each, on a cylinder of half the height.
std::vector<float> capsuleVertices() {
  return lathe(16, 24, [](float t, float& radius, float& height, float& ny) {
    if (t <= 0.375f || t >= 0.625f) {
      bool top = t >= 0.625f;
      float u = top ? (t - 0.625f) / 0.375f : t / 0.375f;  // 0 … 1 along this cap
      float a = top ? eng::kPi / 2 * u : eng::kPi / 2 * (u - 1);
      radius = 0.5f * std::cos(a);
      height = (top ? 0.25f : -0.25f) + 0.25f * std::sin(a);
      ny = std::sin(a);
    } else {
      radius = 0.5f;
      height = (t - 0.5f) * 2.0f;  // -0.25 … 0.25
      ny = 0;
    }
  });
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
  uColour_ = glGetUniformLocation(program_, "colour");
  uSun_ = glGetUniformLocation(program_, "sun");
  uSky_ = glGetUniformLocation(program_, "sky");
  uEye_ = glGetUniformLocation(program_, "eye");
  uFogFrom_ = glGetUniformLocation(program_, "fogFrom");
  box_ = build(boxVertices());
  sphere_ = build(sphereVertices());
  cylinder_ = build(cylinderVertices());
  capsule_ = build(capsuleVertices());
}

SceneView::~SceneView() {
  for (Mesh* m : {&box_, &sphere_, &cylinder_, &capsule_}) {
    glDeleteBuffers(1, &m->vbo);
    glDeleteVertexArrays(1, &m->vao);
  }
  for (auto& [camera, t] : targets_) {
    glDeleteFramebuffers(1, &t.fbo);
    glDeleteTextures(1, &t.colour);
    glDeleteRenderbuffers(1, &t.depth);
  }
  glDeleteProgram(program_);
}

SceneView::Mesh SceneView::build(const std::vector<float>& vertices) {
  Mesh m;
  glGenVertexArrays(1, &m.vao);
  glGenBuffers(1, &m.vbo);
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
               GL_STATIC_DRAW);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(1);
  glBindVertexArray(0);
  m.count = static_cast<GLsizei>(vertices.size() / 6);
  return m;
}

const SceneView::Mesh& SceneView::meshOf(eng::Shape s) const {
  switch (s) {
    case eng::Shape::Box: return box_;
    case eng::Shape::Sphere: return sphere_;
    case eng::Shape::Cylinder: return cylinder_;
    case eng::Shape::Capsule: return capsule_;
  }
  return box_;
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
      glUniformMatrix4fv(uModel_, 1, GL_FALSE, model.m.data());
      glUniform4f(uColour_, c.r, c.g, c.b, c.a);
      const Mesh& m = meshOf(r->shape);
      glBindVertexArray(m.vao);
      glDrawArrays(GL_TRIANGLES, 0, m.count);
    }
  }
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
  glUseProgram(0);
  glDisable(GL_DEPTH_TEST);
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
