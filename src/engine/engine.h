#pragma once
// The engine layer, one header per facility (game code includes the ones it needs):
//   engine.h      the engine: owns every object, runs the frame, loads scenes (this file)
//   object.h      objects: name, tag, layer, activity, the tree, transform, components
//   behaviour.h   behaviours: components with game logic and the events they take
//   handle.h      weak handles to objects and components
//   reference.h   following a reference the scene should have set, as a logged error if not
//   sequence.h    timed sequences (coroutines) owned by a behaviour
//   time.h        the fixed frame clock, scaled time and the global time scale
//   random.h      the one seeded generator of a run
//   math.h        vectors, quaternions and Euler angles in the engine's convention
//   curve.h       a value over time, for easings
//   tween.h       moving or turning an object over a time, then a named call
//   path.h        paths and the path-following mover
//   physics.h     colliders, zones, bodies and casts on the physics world
//   character.h   the walking character's controller, input reader and head-look
//   water.h       bodies of water: where a walker swims
//   vehicle.h     the drivable vehicle, its follow camera and waypoint followers
//   animation.h   animators, parameters, states and humanoid IK goals
//   skeleton.h    the humanoid skeleton, its poses, and the limb and look-at solve
//   cycles.h      the procedural motions that an animator's states play
//   figure.h      figures: meshes skinned to the skeleton, placed by the pose
//   audio.h       clips, sound sources and the listener volume
//   wav.h         the mix of a run written to a WAV file
//   input.h       named axes and keys, virtual axes of the on-screen controls
//   touches.h     fingers on the screen, each sent where the UI's touch rule sends it
//   render.h      materials, surfaces, meshes and shapes that renderers draw, cameras
//   mesh_build.h  building meshes in code: placed solids, turned profiles, sweeps
//   mat4.h        4 x 4 matrices for placing and viewing, and a view's box
//   frame_record.h  a frame's picture as data: view, draws in order, shadow maps, culled
//   frame_builder.h builds each frame's record from the scene, at a quality level
//   still_batches.h still solids merged by look and square, ride parts on their carrier
//   figure_meshes.h figures' parts as one mesh, posed into a frame's figure stream
//   ui.h          labels, images, sliders, rectangles and buttons
//   ui_layout.h   where the UI lies on a screen
//   ui_text.h     how a label's text breaks into lines in its box
//   layers.h      layers by name
//   scan.h        a class's components among the whole scene's, for code that asks often
//   inspect.h     the fields a component publishes to scripts and the inspector
//   class_wide.h  class-wide fields of the game, started afresh by each new engine
//   log.h         the one log of the process
//   store.h       the persistent key/value store (SQLite)
//   files.h       files in the data folder, replaced atomically
//   data_dir.h    where the data folder is
//   png.h         PNG pictures in and out
//   engine_hooks.h  internal: what objects and services tell the engine (engine layer only)
//   physics_bench.h internal: the bare physics step the benchmarks measure against
//   tween_bench.h internal: the running tweens as plain numbers, for the benchmarks' floor
//   toolchain.h   internal: what the web build's C++ library lacks, filled in
// What speaks for the device and the outside world is in src/platform/ (platform.h lists it).
//
// The engine: owns every object, runs the frame, loads scenes, resumes sequences and makes
// delayed calls. One engine is current at a time (tests make a fresh one per case).
//
// Frame order (dt = frame time, scaled by the time scale):
//   0. the clocks advance; services hear the frame begin
//   1. start steps of behaviours enabled since the last frame
//   2. physics steps, as many as the accumulated scaled time allows (none at time scale 0):
//      physics-step behaviours, then the physics services (bodies, zone contacts)
//   3. per-frame steps, then the services' per-frame work (tweens)
//   4. delayed calls that are due (by due time, then in the order asked), then sequences whose
//      wait is over; a sequence waiting for another goes on as soon as that one ends
//   5. animation services, then the IK pass of enabled rigs, then the services' IK solve
//   6. after-updates steps (cameras)
//   7. end of frame: sequences waiting for it, pending destructions, a pending scene load
//      (followed by the destructions its creation steps asked for); services are told the
//      frame's view, then hear the end
// Button presses and input changes arrive between frames. Behaviours enabled during a frame
// start at the next one; a behaviour switched off during a step walk misses the rest of it.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/behaviour.h"
#include "engine/object.h"
#include "engine/random.h"
#include "engine/sequence.h"
#include "engine/time.h"

namespace eng {

class Camera;

// A facility that lives as long as the engine (physics world, input, ad stand-ins, ...).
// It hears of the frame's phases; per-scene state should be dropped in sceneUnloaded().
class Service {
 public:
  virtual ~Service() = default;
  virtual void frameBegins() {}
  virtual void physics(float dt) { (void)dt; }
  virtual void frame() {}  // after the per-frame steps of behaviours
  virtual void animate() {}
  virtual void afterIk() {}  // after the IK pass of the rigs
  // The frame's view (render.h screenCamera), once the frame's cameras have moved and a pending
  // scene has loaded; null when no camera draws to the screen. Told before frameEnds().
  virtual void viewDecided(const Camera* view) { (void)view; }
  virtual void frameEnds() {}
  virtual void sceneUnloaded() {}
};

using SceneBuilder = std::function<void(Engine&)>;

struct SeqState;

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  static Engine& current();
  static bool exists();

  Clock clock;
  Random random;

  // Objects. create() makes a live object (active, no parent unless given); its behaviours'
  // creation and enable events run as soon as they are added, except while a scene is being
  // built, when they all run once the build is complete.
  Object& create(const std::string& name, Object* parent = nullptr);
  // A template: never live, only copied.
  Object& createTemplate(const std::string& name, Object* parent = nullptr);
  // A deep copy, named "<name>(Clone)", with no parent and the original's active state;
  // references inside the copied hierarchy point into the copy.
  Object& copy(const Object& original);
  Object& copy(const Object& original, Vec3 position, Quat rotation);
  // Destruction is requested now and takes effect at the end of the frame.
  void destroy(Object& o);
  void destroy(Component& c);
  void keepAcrossLoads(Object& o);

  // Active live objects only (one whose destruction was asked for is found until the end of the frame).
  Object* find(std::string_view name) const;
  template <class T>
  T* findBehaviour() const {
    for (auto& o : objects_)
      if (o->activeInHierarchy())
        if (T* t = o->get<T>()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> findAll(bool includeInactive = false) const {
    std::vector<T*> out;
    for (auto& o : objects_)
      if (includeInactive || o->activeInHierarchy())
        for (auto& c : o->components())
          if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  const std::vector<std::unique_ptr<Object>>& objects() const { return objects_; }

  // Scenes, in build order (the first added has build index 0).
  void addScene(const std::string& name, SceneBuilder build);
  int sceneIndex(const std::string& name) const;  // -1 when unknown
  std::vector<std::string> sceneNames() const;    // in build order
  // Single loads: the current scene is replaced at the end of the frame.
  void loadScene(const std::string& name);
  void loadScene(int buildIndex);
  // Replaces the scene at once (used to start a run).
  void loadSceneNow(const std::string& name);
  const std::string& sceneName() const { return sceneName_; }
  int sceneBuildIndex() const { return sceneIndex_; }
  bool loadPending() const { return pendingScene_ >= 0; }

  // Frames.
  void step();
  void stepFrames(int n);
  // Steps whole frames until at least `seconds` of unscaled time have passed.
  void stepSeconds(float seconds);

  // Services, made on first use.
  template <class S>
  S& service() {
    for (auto& e : services_)
      if (e.type == std::type_index(typeid(S))) return static_cast<S&>(*e.service);
    services_.push_back({std::type_index(typeid(S)), std::make_unique<S>()});
    return static_cast<S&>(*services_.back().service);
  }

  // Scaled seconds until the earliest pending call of `name` on `b`, or none when none is pending.
  std::optional<double> timeUntilCall(const Behaviour& b, const std::string& name) const;
  // Runs `fn` as behaviour `b`'s `event`: an exception is logged and the frame goes on. For
  // work that reaches a behaviour from outside its own events (a callback of an outside service).
  template <class F>
  void guarded(const Component& b, const char* event, F&& fn) {
    try {
      fn();
    } catch (const std::exception& e) {
      reportFailure(b, event, e.what());
    } catch (...) {
      reportFailure(b, event, "unknown error");
    }
  }

 private:
  // What objects, behaviours, sequences and the physics service tell the engine (engine_hooks.h).
  friend struct EngineHooks;
  void objectActivityChanged(Object& o, bool wasActiveInHierarchy);
  void componentEnabledChanged(Behaviour& b);
  void componentAdded(Component& c);
  SequenceRef startSequence(Behaviour& owner, Sequence s);
  void stopSequences(const Behaviour& owner);
  void park(SeqState* st, WaitKind kind, float seconds, std::shared_ptr<SeqShared> waitFor);
  void scheduleCall(Behaviour& b, const std::string& name, float seconds);
  bool hasPendingCall(const Behaviour& b, const std::string& name) const;
  void deliverZone(Object& receiver, Object& other, bool entered);

  struct EventList {
    std::vector<Behaviour*> items;
    bool holes = false;
  };
  struct Timer {
    Handle<Behaviour> target;
    std::string name;
    double due;
    uint64_t frame;
  };
  struct ServiceEntry {
    std::type_index type;
    std::unique_ptr<Service> service;
  };

  Object& makeObject(const std::string& name, Object* parent, bool isTemplate);
  Object& copyTree(const Object& original, Object* parent, RemapTable& map,
                   std::vector<std::pair<const Object*, Object*>>& pairs);
  void wake(Object& o);  // creation and enable events for an object that is now active
  void sleep(Object& o);
  void behaviourLive(Behaviour& b, bool live);
  void addToLists(Behaviour& b);
  void removeFromLists(Behaviour& b);
  void compact(EventList& l, int which);
  void runStarts();
  void runPhysics();
  void runList(Event which, const char* event, void (Behaviour::*fn)());
  void runTimersAndSequences();
  void runEndOfFrame();
  void flushDestructions();
  void performLoad();
  void resume(SeqState* st);
  void resumeWaitersOf(const SeqShared& finished);
  void reportFailure(const Component& b, const char* event, const char* what);
  void releaseObject(Object* o);
  void freeReleased();

  std::vector<std::unique_ptr<Object>> objects_;
  std::vector<std::unique_ptr<Object>> templates_;
  std::vector<Object*> doomedObjects_;
  std::vector<Component*> doomedComponents_;
  std::vector<Behaviour*> startQueue_;
  std::vector<Behaviour*> startBatch_;
  std::vector<Object*> walk_;  // children being woken or put to sleep, one stretch per level
  EventList lists_[kEventLists];
  std::vector<std::unique_ptr<SeqState>> sequences_;
  std::vector<Timer> timers_;
  std::vector<Timer> dueScratch_;
  std::vector<ServiceEntry> services_;
  std::vector<std::pair<std::string, SceneBuilder>> scenes_;
  std::string sceneName_;
  int sceneIndex_ = -1;
  int pendingScene_ = -1;
  bool building_ = false;
  Engine* previous_ = nullptr;
};

}  // namespace eng
