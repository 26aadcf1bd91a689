/*
 * Turns a frame record into OpenGL calls. draw() is the way in: it advances the frame number,
 * uploads the figure streams, renders the shadow maps marked for redraw, then draws the solid and
 * the see-through items into the framebuffer that was bound on entry. Meshes and textures are
 * uploaded when an item first needs them, and a mesh again when its version changes. Their
 * last-use stamps later decide which ones are deleted. Both the shadow and the scene passes end in
 * drawMesh, which expects the streams to have been sent and adds up the cost.
 */
#include "record_drawer.h"

#include <algorithm>
#include <cstddef>

namespace window {

// Makes the single white pixel that textureOf gives out when a picture has no usable texture, so
// an item always has something to bind.
RecordDrawer::RecordDrawer() {
  const unsigned char white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

RecordDrawer::~RecordDrawer() {
  for (auto& [key, m] : meshes_) release(m);
  for (GpuMesh& m : streams_) release(m);
  for (ShadowMap& m : maps_) {
    glDeleteFramebuffers(1, &m.fbo);
    glDeleteTextures(1, &m.texture);
  }
  glDeleteTextures(1, &white_);
}

// Resetting to zeros makes a released mesh look never made. Streams that were never sent hold
// zeros too, and GL's delete calls ignore those.
void RecordDrawer::release(GpuMesh& m) {
  glDeleteBuffers(1, &m.vertices);
  glDeleteBuffers(1, &m.indices);
  glDeleteVertexArrays(1, &m.vao);
  m = GpuMesh{};
}

// A vertex array with its two buffers, the vertices' layout read from the first: the buffers'
// contents may be given and given again later, the layout stays.
void RecordDrawer::makeArrays(GpuMesh& m) {
  // Position 3, normal 3, texture coordinates 2 and colour 4 make the twelve floats, so one vertex
  // takes 48 bytes.
  static_assert(sizeof(eng::Mesh::Vertex) == 12 * sizeof(float), "vertices are read as twelve floats");
  glGenVertexArrays(1, &m.vao);
  glGenBuffers(1, &m.vertices);
  glGenBuffers(1, &m.indices);
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
  // The vertex array remembers this index buffer binding, so binding the array is enough to reach
  // the indices later. It does not remember the GL_ARRAY_BUFFER binding, which is why uploads bind
  // the vertex buffer themselves.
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

// Finds the mesh's buffers by its address and uploads only when they are new or the item carries
// another version. The contents of a changed mesh are therefore noticed only through meshVersion.
// The use is stamped before the early return, so a mesh that never changes still counts as used.
const RecordDrawer::GpuMesh& RecordDrawer::meshOf(const eng::DrawItem& item) {
  GpuMesh& m = meshes_[item.mesh];
  m.lastFrame = frame_;
  if (m.vao && m.version == item.meshVersion) return m;
  const eng::Mesh& mesh = *item.mesh;
  if (!m.vao) makeArrays(m);
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(eng::Mesh::Vertex)),
               mesh.vertices.data(), GL_STATIC_DRAW);
  // An index past the vertices would read beyond the buffer: such a mesh draws nothing.
  m.count = eng::indicesInRange(mesh) ? static_cast<GLsizei>(mesh.indices.size() / 3 * 3) : 0;
  // The count is already cut to whole triangles, so 32 indices send 30. A rejected mesh sends
  // none, and its version is still noted below, so it is not checked again until that changes.
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.count) * static_cast<GLsizeiptr>(sizeof(uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
  m.version = item.meshVersion;
  return m;
}

// The stream's vertices to its buffers, grown as needed and otherwise written over.
void RecordDrawer::send(GpuMesh& gpu, const eng::FigureStream& s) {
  if (!gpu.vao) makeArrays(gpu);
  glBindVertexArray(gpu.vao);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.vertices.size() * sizeof(eng::Mesh::Vertex)),
               s.vertices.data(), GL_STREAM_DRAW);
  const auto closedBytes = static_cast<GLsizeiptr>(s.closed.size() * sizeof(uint32_t));
  const auto openBytes = static_cast<GLsizeiptr>(s.open.size() * sizeof(uint32_t));
  // One buffer holds both lists, the closed ones first, because drawMesh takes the culled part
  // from the front. With 6 closed and 3 open indices, the open ones start at byte 24.
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, closedBytes + openBytes, nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, closedBytes, s.closed.data());
  glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, closedBytes, openBytes, s.open.data());
  glBindVertexArray(0);
  gpu.count = static_cast<GLsizei>(s.closed.size() + s.open.size());
}

GLuint RecordDrawer::textureOf(const std::shared_ptr<const eng::Picture>& p) {
  const GLuint id = textures_.of(p, frame_);
  return id ? id : white_;
}

// Runs at the end of draw(), when no reference from meshOf is in use any more.
void RecordDrawer::forgetUnused() {
  for (auto it = meshes_.begin(); it != meshes_.end();)
    if (frame_ - it->second.lastFrame > kKeepUnusedFrames) {
      release(it->second);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  textures_.forgetUnused(frame_, kKeepUnusedFrames);
}

// Gives the map its storage when the size differs from the last one; a new map has size 0, so its
// first real size builds it. The map's framebuffer is left bound, and the callers bind their own
// afterwards.
void RecordDrawer::shapeShadowMap(ShadowMap& m, int size) {
  if (m.size == size) return;
  if (!m.fbo) {
    glGenFramebuffers(1, &m.fbo);
    glGenTextures(1, &m.texture);
  }
  m.size = size;
  glBindTexture(GL_TEXTURE_2D, m.texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // A shader's lookup then gives the result of comparing its own depth with the stored one, not
  // the depth itself.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindFramebuffer(GL_FRAMEBUFFER, m.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m.texture, 0);
  // The framebuffer has depth only, so it is told that there is no colour to write or read.
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
}

// Draws the item's mesh: its closed solids without their back faces (which a solid's front
// hides), the rest with both.
void RecordDrawer::drawMesh(const eng::DrawItem& item, int& faces) {
  // A stream is recognised by its address: the first one noted by draw(), otherwise the second.
  const GpuMesh& m = item.stream ? streams_[item.stream == sent_[0] ? 0 : 1] : meshOf(item);
  glBindVertexArray(m.vao);
  // The limit keeps the closed part within what was uploaded, so a mesh with count 0 draws neither
  // part.
  const GLsizei all = m.count, culled = std::min(static_cast<GLsizei>(item.closedIndices), all);
  // Changes GL's culling only when it differs from `faces`, which must match the real GL state on
  // entry. Going from 1 to 2 only turns the front side round.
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
    // Mirroring reverses the winding of the triangles, so their fronts become clockwise.
    cull(item.mirrored ? 2 : 1);
    glDrawElements(GL_TRIANGLES, culled, GL_UNSIGNED_INT, nullptr);
    ++stats_.drawCalls;
  }
  if (culled < all) {
    cull(0);
    // The rest follows the closed part: with 36 indices of which 24 are closed, this draws 12 from
    // byte 96.
    glDrawElements(GL_TRIANGLES, all - culled, GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<size_t>(culled) * sizeof(uint32_t)));
    ++stats_.drawCalls;
  }
  stats_.triangles += all / 3;
}

void RecordDrawer::drawShadows(ShadowMap& m, const std::vector<eng::DrawItem>& casters,
                               const eng::Mat4& lightViewProj) {
  glBindFramebuffer(GL_FRAMEBUFFER, m.fbo);
  glViewport(0, 0, m.size, m.size);
  glClear(GL_DEPTH_BUFFER_BIT);
  glUseProgram(programs_.depth());
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depths slightly away from the light, more on slanted faces, so that lit
  // surfaces do not shadow themselves.
  glPolygonOffset(1.5f, 3.0f);
  int faces = 0;
  for (const eng::DrawItem& item : casters) {
    glUniformMatrix4fv(programs_.depthPlace(), 1, GL_FALSE, (lightViewProj * item.model).m);
    drawMesh(item, faces);
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  // Back to the state that `faces` = 0 stands for, which the next pass starts from.
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
}

void RecordDrawer::drawItems(const eng::FrameRecord& r, const eng::DrawItem* from, const eng::DrawItem* to) {
  // Only what differs from the draw before is set again: each change costs the driver a copy of
  // the program's settings.
  struct Settings {
    // The starting values are meant to match no real setting, so the first item of a program sets
    // them all. For the texture that is certain, as textureOf falls back to the white one and does
    // not return 0.
    int followsWorld = -1;
    float tile = -1, shine = -1;
    GLuint texture = 0;
    eng::Color colour{-1, -1, -1, -1};
  } now;
  const ScenePrograms::Program* current = nullptr;
  int faces = 0;
  auto change = [](auto& held, auto value) {
    if (held == value) return false;
    held = value;
    return true;
  };
  for (const eng::DrawItem* it = from; it != to; ++it) {
    const eng::DrawItem& item = *it;
    const eng::Surface& s = *item.surface;
    const eng::Material* mat = item.material;
    ScenePrograms::Program& p = programs_.variant(item.variant, r.shadowTaps);
    if (&p != current) {
      programs_.use(p, r, frame_);
      current = &p;
      now = Settings{};  // each program keeps its own settings
    }
    const ScenePrograms::PerDraw& at = p.at;
    glUniformMatrix4fv(at.model, 1, GL_FALSE, item.model.m);
    glUniformMatrix3fv(at.normals, 1, GL_FALSE, item.normals);
    if (change(now.colour, item.colour))
      glUniform4f(at.colour, item.colour.r, item.colour.g, item.colour.b, item.colour.a);
    // A texture the game set on the material wins over the surface's own.
    const bool ownTexture = mat && mat->mainTexture;
    static const std::shared_ptr<const eng::Picture> kNone;
    const std::shared_ptr<const eng::Picture>& texture =
        ownTexture ? mat->mainTexture : (s.texture ? s.texture() : kNone);
    // textureOf may upload a new picture and so bind it itself; its id then differs from the held
    // one, and the two stay in step.
    if (change(now.texture, textureOf(texture))) glBindTexture(GL_TEXTURE_2D, now.texture);
    // A texture from the material turns followsWorld off, whatever the surface says.
    if (change(now.followsWorld, int{s.followsWorld && !ownTexture})) glUniform1i(at.followsWorld, now.followsWorld);
    if (change(now.tile, s.tile)) glUniform1f(at.tile, s.tile);
    if (change(now.shine, s.shine)) glUniform1f(at.shine, s.shine);
    drawMesh(item, faces);
  }
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
}

// Draws one record into the framebuffer bound by the caller. Each call counts as a frame, so
// drawing several records for one window picture ages the unused entries faster.
void RecordDrawer::draw(const eng::FrameRecord& r) {
  ++frame_;
  GLint into = 0;
  // Read before the shadow maps bind their own framebuffers, so the scene can go back to it.
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &into);
  sent_[0] = &r.seenFigures;
  sent_[1] = &r.shadowFigures;
  if (!r.seenFigures.empty()) send(streams_[0], r.seenFigures);
  if (!r.shadowFigures.empty()) send(streams_[1], r.shadowFigures);

  glEnable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  // The see-through pass of an earlier draw leaves blending on.
  glDisable(GL_BLEND);
  // Clearing depth obeys this mask too, so it must be on before the clears.
  glDepthMask(GL_TRUE);
  if (r.shadows) {
    for (int k = 0; k < eng::kShadowMaps; ++k) {
      shapeShadowMap(maps_[k], r.shadowMapSize);
      if (r.maps[k].redraw) drawShadows(maps_[k], r.maps[k].casters, r.lightViewProj);
    }
  }

  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(into));
  glViewport(0, 0, r.width, r.height);
  glClearColor(r.sky.r, r.sky.g, r.sky.b, r.sky.a);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  auto mapTexture = [&](eng::ShadowMapKind k) { return r.shadows ? maps_[static_cast<int>(k)].texture : 0; };
  glActiveTexture(GL_TEXTURE3);
  glBindTexture(GL_TEXTURE_2D, mapTexture(eng::ShadowMapKind::FarMovers));
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, mapTexture(eng::ShadowMapKind::NearMovers));
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_2D, mapTexture(eng::ShadowMapKind::Still));
  // Unit 0 is made active last, because drawItems binds and uploads its textures on the active
  // unit and would otherwise replace a shadow map.
  glActiveTexture(GL_TEXTURE0);

  const eng::DrawItem* first = r.items.data();
  const eng::DrawItem* last = first + r.items.size();
  // Splits the items at the first see-through one, which relies on the record keeping that pass at
  // the end. If there is none, the second drawItems gets an empty range.
  const eng::DrawItem* seeThrough = std::find_if(
      first, last, [](const eng::DrawItem& i) { return eng::passOfKey(i.key) == eng::DrawPass::SeeThrough; });
  drawItems(r, first, seeThrough);
  // The see-through ones over the solids, without hiding what lies behind them.
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  drawItems(r, seeThrough, last);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
  glUseProgram(0);
  glDisable(GL_DEPTH_TEST);
  // The sweep comes every 600 draws, so an entry can outlive its limit: one last used at draw 600
  // is exactly 600 old at 1200, stays, and goes at 1800.
  if (frame_ % kKeepUnusedFrames == 0) forgetUnused();
}

}  // namespace window
