#pragma once
// Draws the scene's 3D objects in OpenGL 3.3: each active renderer's mesh in its material's
// colour and texture, in its object's world transform, lit by a sun with a shadow map and the
// sky's ambient light, fogged towards the draw distance, seen through a camera. The display's
// quality level picks the shadows, their resolution, the anti-aliasing and the draw distance.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "content/surfaces.h"
#include "engine/engine.h"
#include "engine/figure.h"
#include "engine/render.h"
#include "gl.h"

namespace window {

// Column-major, as OpenGL reads it.
struct Mat4 {
  float m[16] = {};
  static Mat4 identity();
  float& at(int row, int col) { return m[col * 4 + row]; }
  float at(int row, int col) const { return m[col * 4 + row]; }
  Mat4 operator*(const Mat4& o) const;
};

// The six planes of a view's box.
struct Frustum;

class SceneView {
 public:
  SceneView();
  ~SceneView();
  SceneView(const SceneView&) = delete;
  SceneView& operator=(const SceneView&) = delete;

  // What the draws since the last reset cost, shadows included.
  struct Stats {
    int drawCalls = 0;
    long long triangles = 0;
  };

  // Draws into the bound framebuffer's `width` x `height`, through `camera` or, when there is
  // none, from high above the scene's origin, at the display's quality level.
  void draw(const eng::Engine& e, const eng::Camera* camera, int width, int height);
  // Draws what `camera` sees into a texture of its own (for a camera whose target is a UI
  // image, at the cheapest quality); returns the texture, or 0.
  GLuint drawToTexture(const eng::Engine& e, const eng::Camera& camera, int width, int height);
  const Stats& stats() const { return stats_; }
  void resetStats() { stats_ = {}; }

 private:
  struct GpuMesh {
    std::weak_ptr<const eng::Mesh> owner;
    GLuint vao = 0, vertices = 0, indices = 0;
    GLsizei count = 0;
    uint64_t revision = 0;
    uint64_t lastFrame = 0;
    eng::Vec3 middle;  // of the bounding sphere, in the mesh's axes
    float radius = 0;
    bool closed = false;  // closed solids only: their back faces need not be drawn
  };
  struct GpuTexture {
    std::shared_ptr<const eng::Picture> picture;  // kept, so its address is not reused
    GLuint id = 0;
    uint64_t lastFrame = 0;
  };
  struct Target {
    GLuint fbo = 0, colour = 0, depth = 0;
    int width = 0, height = 0, samples = 0;
    bool texture = false;  // colour in a texture (else in a renderbuffer)
  };
  // One renderer to draw this frame.
  struct Item {
    Mat4 model;
    float normals[9];
    const GpuMesh* mesh;
    const eng::Material* material;
    const content::Surface* surface;
    eng::Color colour;
    float distance;  // from the eye, for the see-through ones' order
    // The first this many indices are closed solids', drawn without their back faces; a
    // mirroring placement turns which faces are the back ones.
    GLsizei culled = 0;
    bool mirrored = false;
    int half = 0;  // of the moving shadow maps, the one it casts into: 0 near, 1 far
  };
  // A figure's parts in one mesh, in their bones' axes, each vertex with its bone's number.
  struct FigureMesh {
    std::vector<eng::Mesh::Vertex> vertices;
    std::vector<uint8_t> bones;
    std::vector<uint32_t> indices;  // the closed parts' first
    size_t closedIndices = 0;
    void build(const std::vector<eng::FigurePart>& parts);
  };
  struct FigureMeshes {
    std::weak_ptr<const eng::FigureModel> owner;
    FigureMesh near, far;  // the far one: the model's coarser parts, if it has them
    const FigureMesh& distant() const { return far.indices.empty() ? near : far; }
    float reach = 0;  // how far any part may lie from the hips, whatever the pose
    uint64_t lastFrame = 0;
  };
  // A pass's figures, posed into world axes, drawn together. Its lists keep their room from
  // pass to pass.
  struct FigureStream {
    std::vector<eng::Mesh::Vertex> vertices;
    std::vector<uint32_t> closed, open;  // the closed parts' triangles and the others'
    GpuMesh gpu;
    void clear() {
      vertices.clear();
      closed.clear();
      open.clear();
    }
    void add(const FigureMesh& m, const Mat4& owner, const eng::Pose& pose);
    void send();
  };
  // Where the uniforms set for every draw live in the scene's program.
  struct PerDraw {
    GLint model = -1, normals = -1, colour = -1, followsWorld = -1, tile = -1, shine = -1;
  };
  // A variant of the scene's shaders, for one kind of surface and one way of shadowing, made
  // the first time it is needed.
  enum class Kind { Solid, Water, Glows };
  struct Program {
    GLuint id = 0;
    PerDraw at;
    GLint viewProj = -1, lightViewProj = -1, shadowTexel = -1, sun = -1, sky = -1, eye = -1, time = -1, fogFrom = -1,
          fogTo = -1;
    uint64_t pass = 0;  // the pass its settings for the whole pass were set in
  };
  // What every draw of a pass shares.
  struct PassSettings {
    Mat4 viewProj, lightViewProj;
    float shadowTexel = 0, time = 0, fogFrom = 0, fogTo = 0;
    eng::Color sky;
    eng::Vec3 eye;
  };
  static constexpr uint64_t kKeepUnusedFrames = 600;
  // A solid that has kept its placement, mesh and look this many passes is taken for still
  // scenery and drawn merged, in world axes, with its still neighbours of the same look: the
  // park's scenery then costs a few draws instead of hundreds. A ride's gondola, seats and bars
  // move, but not against the arm that carries them: what keeps its placement in the axes of
  // the nearest moving object above it (its anchor) is merged in the anchor's axes and drawn
  // where the anchor is.
  static constexpr uint32_t kStillPasses = 30;
  // The merged ones are kept to squares of the ground this wide, so what lies out of view or
  // beyond the draw distance is still left out.
  static constexpr float kBatchCell = 100;
  struct BatchKey {
    const eng::Object* anchor;  // none: the world's axes; only looked up, never followed
    const content::Surface* surface;
    const eng::Picture* texture;  // the material's own, or none
    bool glows;
    int layer;
    bool ground;
    bool closed;
    int cellX, cellZ;
    bool operator==(const BatchKey& o) const;
  };
  struct BatchKeyHash {
    size_t operator()(const BatchKey& k) const;
  };
  struct Batch {
    GpuMesh gpu;
    eng::Material look;                       // what the members' materials all show
    std::vector<const eng::Object*> members;  // only looked up, never followed
    bool dirty = true;
    size_t seen = 0;  // members met in this pass
  };
  // What a solid looked like in the passes before, to tell whether it stood still.
  struct Still {
    Mat4 model;  // in its anchor's axes
    const eng::Object* anchor = nullptr;
    std::shared_ptr<const eng::Mesh> mesh;  // kept, so its address is not reused
    uint64_t revision = 0;
    const eng::Material* material = nullptr;
    const content::Surface* surface = nullptr;
    eng::Color colour;
    std::shared_ptr<const eng::Picture> texture;  // kept, so its address is not reused
    bool glows = false;
    int layer = 0;
    uint32_t passes = 0;
    uint64_t pass = 0;
    Batch* batch = nullptr;
  };

  struct World {
    Mat4 matrix;
    Mat4 anchored;                        // in the anchor's axes
    const eng::Object* anchor = nullptr;  // the nearest object at or above that moved lately
    eng::Vec3 position, scale;            // the local placement, to tell whether it moved
    eng::Quat rotation;
    uint32_t steady = 0;  // passes the local placement was kept
    uint64_t pass = 0;    // the pass it was worked out in
  };
  void drawScene(const eng::Engine& e, const eng::Camera* camera, int width, int height, const eng::RenderQuality& q);
  void collect(const eng::Engine& e, const eng::Camera* camera, eng::Vec3 eye, const Mat4& viewProj, float reach,
               const Mat4* lightViewProj);
  bool drawnInBatch(const eng::Object& o, const eng::MeshRenderer& r, const std::shared_ptr<const eng::Mesh>& mesh,
                    const GpuMesh& m, const World& w, const Mat4& model, eng::Color colour,
                    const content::Surface* surface);
  void settleBatches();
  void rebuild(Batch& b);
  void collectBatches(const eng::Camera* camera, eng::Vec3 eye, float reach, const Frustum& view, const Frustum& light,
                      bool shadows);
  // A map of the depth the sunlight reaches, seen from the sun.
  struct ShadowMap {
    GLuint fbo = 0, texture = 0;
    int size = 0;
    bool drawn = false;
  };
  static void shapeShadowMap(ShadowMap& m, int size);
  void drawShadows(ShadowMap& m, const std::vector<Item>& casters, const Mat4& lightViewProj);
  Program& program(Kind kind, int taps);
  void useProgram(Program& p);
  void drawItems(const std::vector<Item>& items);
  void drawMesh(const Item& item, int& faces);
  // `askClosed`: whether to find out if the mesh is made of closed solids (a batch's key knows).
  void upload(GpuMesh& m, const eng::Mesh& mesh, bool askClosed = true);
  static void release(GpuMesh& m);
  const GpuMesh& meshOf(const std::shared_ptr<const eng::Mesh>& mesh);
  const FigureMeshes& figureOf(const std::shared_ptr<const eng::FigureModel>& model);
  void addFigure(const eng::Figure& f, eng::Vec3 eye, float reach, const Frustum& view, const Frustum& light,
                 bool shadows, float& nearest);
  static void makeArrays(GpuMesh& m);
  GLuint textureOf(const std::shared_ptr<const eng::Picture>& p);
  void forgetUnused();
  Target& cameraTarget(const eng::Camera& camera, int width, int height);
  static void shape(Target& t, int width, int height, int samples, bool texture);

  Program programs_[3][3];  // by kind, and by shadow lookups: none, one, four
  int taps_ = 0;            // this pass's way of shadowing
  PassSettings passSettings_;
  GLuint depth_ = 0;
  GLint depthPlace_ = -1;
  GLuint white_ = 0;
  // The still scenery's shadows are kept from frame to frame. What moves casts into one of two
  // maps: the near movers' drawn every frame, the far movers' every other frame.
  ShadowMap still_, moving_[2];
  int movingTurn_ = 0;
  std::vector<Item> halfCasters_;
  Mat4 stillLight_;                                      // the sun's view the still map was drawn in
  const eng::Camera* stillDrawnFor_ = nullptr;           // only compared
  uint64_t stillRevision_ = 0, stillDrawnRevision_ = 0;  // counts changes of the still batches
  Target smooth_;                                        // the many-sample picture that is resolved into the screen's
  int maxSamples_ = 0;
  std::unordered_map<const eng::Mesh*, GpuMesh> meshes_;
  std::unordered_map<const eng::Picture*, GpuTexture> textures_;
  std::unordered_map<const eng::FigureModel*, FigureMeshes> figures_;
  FigureStream seenFigures_, shadowFigures_;
  // A figure whose reach spans fewer pixels than this on the screen is drawn with its far parts.
  static constexpr float kFarFigurePixels = 70;
  float pixelsPerUnit_ = 0;  // on the screen, of a thing a unit away (a flat view: anywhere)
  bool flatView_ = false;
  std::unordered_map<const eng::Camera*, Target> targets_;
  const World& worldOf(const eng::Object& o);
  const Mat4& worldMatrix(const eng::Object& o) { return worldOf(o).matrix; }
  std::unordered_map<const eng::Object*, World> worlds_;
  uint64_t pass_ = 0;
  std::unordered_map<const eng::Object*, Still> stills_;
  std::unordered_map<BatchKey, Batch, BatchKeyHash> batches_;
  std::vector<Item> opaque_, seeThrough_, casters_, stillCasters_;
  Stats stats_;
  uint64_t frame_ = 0;
};

}  // namespace window
