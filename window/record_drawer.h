#pragma once
// Carries out a frame record (engine/frame_record.h) in OpenGL: sends the meshes, textures
// and figure streams it names (keeping them while they stay the same), draws the shadow maps
// it says to draw again and then its draws in their order, into the bound framebuffer. Every
// decision about the picture is the record's; this only does what it says.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/frame_record.h"
#include "gl.h"
#include "picture_textures.h"
#include "shaders.h"

namespace window {

class RecordDrawer {
 public:
  RecordDrawer();
  ~RecordDrawer();
  RecordDrawer(const RecordDrawer&) = delete;
  RecordDrawer& operator=(const RecordDrawer&) = delete;

  // What the draws since the last reset cost, shadows included.
  struct Stats {
    int drawCalls = 0;
    long long triangles = 0;
  };

  void draw(const eng::FrameRecord& r);
  const Stats& stats() const { return stats_; }
  void resetStats() { stats_ = {}; }

 private:
  struct GpuMesh {
    GLuint vao = 0, vertices = 0, indices = 0;
    GLsizei count = 0;
    uint64_t version = 0;
    uint64_t lastFrame = 0;
  };
  struct ShadowMap {
    GLuint fbo = 0, texture = 0;
    int size = 0;
  };
  static constexpr uint64_t kKeepUnusedFrames = 600;

  static void makeArrays(GpuMesh& m);
  static void release(GpuMesh& m);
  const GpuMesh& meshOf(const eng::DrawItem& item);
  void send(GpuMesh& into, const eng::FigureStream& stream);
  GLuint textureOf(const std::shared_ptr<const eng::Picture>& p);
  static void shapeShadowMap(ShadowMap& m, int size);
  void drawShadows(ShadowMap& m, const std::vector<eng::DrawItem>& casters, const eng::Mat4& lightViewProj);
  void drawItems(const eng::FrameRecord& r, const eng::DrawItem* from, const eng::DrawItem* to);
  // `faces`: what the culling of back faces is set to: 0 off, 1 on, 2 on for a mirrored placement.
  void drawMesh(const eng::DrawItem& item, int& faces);
  void forgetUnused();

  ScenePrograms programs_;
  GLuint white_ = 0;
  ShadowMap maps_[eng::kShadowMaps];
  std::unordered_map<const eng::Mesh*, GpuMesh> meshes_;
  PictureTextures textures_{PictureTextures::Use::Scene};
  GpuMesh streams_[2];  // the figures seen, and those casting shadows
  const eng::FigureStream* sent_[2] = {};  // the streams now in them, only compared
  Stats stats_;
  uint64_t frame_ = 0;
};

}  // namespace window
