#pragma once
// Still scenery merged: a solid that has kept its placement, mesh and look for a while is
// drawn merged, in world axes, with its still neighbours of the same look, so the park's
// scenery costs a few draws instead of hundreds. A ride's gondola, seats and bars move, but
// not against the arm that carries them: what keeps its placement in the axes of the nearest
// moving object above it (its anchor) is merged in the anchor's axes and drawn where the
// anchor is. One that moves, changes or is switched off leaves its batch, which is merged
// again without it.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/mat4.h"
#include "engine/render.h"

namespace eng {

class Object;

// A mesh's facts that drawing needs, worked out once a version.
struct MeshFacts {
  std::weak_ptr<const Mesh> owner;
  uint64_t revision = 0;
  uint64_t version = 0;  // new whenever the mesh at this address is another or has changed
  Vec3 middle;           // of the bounding sphere, in the mesh's axes
  float radius = 0;
  uint32_t count = 0;    // indices to draw: none when one names no vertex
  bool closed = false;   // made of closed solids only: their back faces need not be drawn
  uint64_t lastPass = 0;
};
// A number no mesh version had before, in this process.
uint64_t newMeshVersion();
// Middle, radius and count of `mesh` (not whether it is closed).
void measureMesh(const Mesh& mesh, MeshFacts& into);

class StillBatches {
 public:
  // Solids still for this many passes are merged.
  static constexpr uint32_t kStillPasses = 30;
  // Merged ones are kept to squares of the ground this wide, so what lies out of view or
  // beyond the draw distance is still left out.
  static constexpr float kCell = 100;

  // Where an object is, worked out once a pass: the local transforms up the tree (exact,
  // where the engine's lossy scale would drop a skew), and the same from its anchor down.
  struct World {
    Mat4 matrix;
    Mat4 anchored;                        // in the anchor's axes
    const Object* anchor = nullptr;       // the nearest object at or above that moved lately
    Vec3 position, scale;                 // the local placement, to tell whether it moved
    Quat rotation;
    uint32_t steady = 0;  // passes the local placement was kept
    uint64_t pass = 0;    // the pass it was worked out in
  };

  struct Key {
    const Object* anchor;  // none: the world's axes; only looked up, never followed
    const Surface* surface;
    const Picture* texture;  // the material's own, or none
    bool glows;
    int layer;
    bool ground;  // shades nothing standing on it, so casts no shadow
    bool closed;
    int cellX, cellZ;
    bool operator==(const Key& o) const;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  struct Batch {
    std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>();
    MeshFacts facts;
    Material look;                      // what the members' materials all show
    uint32_t lookNumber = 0;            // for the draws' order
    std::vector<const Object*> members;  // only looked up, never followed
    bool dirty = true;
    size_t seen = 0;  // members met in this pass
  };

  // Starts a pass.
  void beginPass() { ++pass_; }
  uint64_t pass() const { return pass_; }
  const World& worldOf(const Object& o);
  // The object's place if it was worked out in this pass, else null; `o` is only looked up.
  const World* metThisPass(const Object* o) const;
  // Books what a solid looks like this pass; one still long enough joins the batch of its look
  // and square, one that changed leaves its batch. True when a batch draws it.
  bool book(const Object& o, const Material* material, const std::shared_ptr<const Mesh>& mesh,
            const MeshFacts& facts, const World& w, const Mat4& model, Color colour, const Surface& surface);
  // After every solid was booked: members not met left their batches, and the batches that
  // changed are merged again.
  void settle();
  // A number for the look, the same every pass while it lasts (draws of one look together).
  uint32_t lookNumber(const Object& o) const;
  const std::unordered_map<Key, Batch, KeyHash>& batches() const { return batches_; }
  // Counts changes of the batches in world axes: the still shadow map is drawn again on one.
  uint64_t revision() const { return revision_; }
  // Drops what is kept for objects that were not met in this pass, and sets the empty batches
  // aside, room and all, for the next ones formed.
  void forgetUnmet();

 private:
  struct Still {
    Mat4 model;  // in its anchor's axes
    const Object* anchor = nullptr;
    std::shared_ptr<const Mesh> mesh;  // kept, so its address is not reused
    uint64_t revision = 0;
    const Material* material = nullptr;
    const Surface* surface = nullptr;
    Color colour;
    std::shared_ptr<const Picture> texture;  // kept, so its address is not reused
    bool glows = false;
    int layer = 0;
    uint32_t passes = 0;
    uint32_t lookNumber = 0;
    uint64_t pass = 0;
    Batch* batch = nullptr;
  };
  using Batches = std::unordered_map<Key, Batch, KeyHash>;
  // The batch of the key, formed when there is none: from a spare one with its room if there
  // is one, the same key's first.
  Batch& batchFor(const Key& key);
  void rebuild(Batch& b);

  uint64_t pass_ = 0;
  uint64_t revision_ = 0;
  std::unordered_map<const Object*, World> worlds_;
  std::unordered_map<const Object*, Still> stills_;
  Batches batches_;
  // The batches dropped while empty, with their entries, member lists and merged meshes: a
  // ride that starts and stops forms the same batches again and again, and they are formed
  // from these with no new room. Formed and spare together, there are never more batches than
  // were ever formed at one time, and the list has room for all of them.
  std::vector<Batches::node_type> spare_;
  Mesh merging_;  // keeps its room from one merge to the next
};

// A number for a look's name, the same in every run.
uint32_t lookNumberOf(const Material* m);

}  // namespace eng
