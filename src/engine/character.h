#pragma once
// The third-person character controller of the walking character: an upright capsule in the
// physics world that walks, runs, strafes and jumps under its input reader, slides along
// solids, steps up low edges, follows slopes, falls and lands, rides what it stands on, and
// floats at the water line while swimming; its input reader, head-look, and the camera rig
// that keeps the walking view with the character.
//
// The capsule sweeps and slides on Bullet's convex sweep tests rather than being Bullet's own
// kinematic character controller: that one keeps a ghost object whose overlaps Bullet brings
// up to date in every step, moves inside Bullet's step on the physics clock rather than by the
// walking laws of the frame, and meets the walker's own trigger volumes like any other. This
// way the walker covers exactly its walking law's distance in the open, stands exactly on the
// ground, passes over zones and its own colliders, and a frame asks for no memory.
#include <string>

#include "engine/behaviour.h"
#include "engine/physics.h"

namespace eng {

class CharacterInput;

// Where the walker's feet are, as the controller decided this frame.
enum class Footing {
  Ground,  // standing on ground it can walk on
  Steep,   // on ground too steep to stand on: sliding down it
  Air,     // rising from a jump or falling
  Water,   // swimming
};
const char* footingName(Footing f);

class CharacterController : public Behaviour {
 public:
  float walkSpeed = 1.5f;    // metres per second at full stick
  float turnSpeed = 120;     // degrees per second at full stick
  float runFactor = 3;       // running is this many times the walking speed
  float jumpHeight = 1;      // metres, at the top of a standing jump
  float stepHeight = 0.35f;  // an edge up to this high is stepped onto while walking
  float slopeLimit = 50;     // degrees: steeper ground is slid down, not stood on
  // The capsule's size when the object has no solid box collider to take it from.
  float radius = 0.25f;
  float height = 1;

  // What the controller decided this frame, published for the animator, the sounds and
  // scripts to read, so none of them measures the figure's movement again.
  bool swimming() const { return swimming_; }
  Footing footing() const { return footing_; }
  bool grounded() const { return footing_ == Footing::Ground; }
  // Metres per second the walker moved by itself this frame: its walk as the solids let it go,
  // its jump and its fall, not what carried it or where game code put it.
  Vec3 velocity() const { return velocity_; }
  // What its feet touch on ground or steep ground; unset in the air and in the water.
  const Handle<Object>& standingOn() const { return standingOn_; }
  float verticalSpeed() const { return verticalSpeed_; }
  void enterWater();
  void leaveWater();
  void whenEnabled() override;
  void everyFrame() override;
  int waterEntries = 0;
  int waterExits = 0;

  void inspect(Inspector& in) const override;

 private:
  CharacterInput* reader();
  Capsule capsule() const;
  // The place reached moving `move` from standing on `at`, sliding along what it meets.
  Vec3 slide(const Capsule& c, Vec3 at, Vec3 move) const;
  // How far up from `at` is free, up to `most`.
  float freeAbove(const Capsule& c, Vec3 at, float most) const;
  void fall(const Capsule& c, Vec3& at, float lifted);
  bool stepOn(const Capsule& c, Vec3& at, Vec3 move);
  void rideGround(Vec3& at);
  void putBack(Vec3& at, const std::string& why);
  // Where a scene has bodies of water (water.h), they decide: in water deeper than its waist
  // it swims, out of such water it walks, whatever edge it crossed. A scene without any leaves
  // swimming to enterWater and leaveWater.
  void followWater(const Capsule& c, Vec3 at);
  // A swimmer's move; at the water's edge it pulls itself out onto what lies within a step.
  Vec3 swim(const Capsule& c, Vec3 at, Vec3 move, float dt);
  void publish(Vec3 moved, float dt);
  bool rests(const Capsule& c, Vec3 at, float dt) const;

  bool swimming_ = false;
  bool grounded_ = false;
  Footing footing_ = Footing::Air;
  Vec3 velocity_;
  Handle<Object> standingOn_;
  Handle<Object> steep_;
  // A rest: the last frame asked for nothing and left it where it stood, on this ground, at
  // this count of the physics world's moves, frame time and size.
  struct Rest {
    bool held = false;
    uint64_t since = 0;
    float dt = 0, radius = 0, height = 0;
    Handle<Object> ground;
  } rest_;
  // The last frame left it on level ground and pushed it out of nothing, at this count of the
  // physics world's moves, with a capsule this wide and tall.
  bool settled_ = false;
  uint64_t settledAt_ = 0;
  Vec3 settledSize_;  // the too-steep ground the last fall met, slid down along
  bool placed_ = false;    // `home_` and `leftAt_` hold values
  bool jumpHeld_ = false;  // the on-screen jump button was down last frame
  float verticalSpeed_ = 0;
  float waterLine_ = 0;    // a swimmer floats here: just under the surface, or where it got in without one
  Vec3 home_;              // where it stood when it first moved: a walker lost below the world returns here
  Vec3 leftAt_;            // where this controller left it: anywhere else, game code put it there
  Handle<Object> ground_;  // what it stands on, and where that stood, to ride along with it
  Vec3 groundAt_;
  float groundHeight_ = 0;  // where the last landing touched
  // The object's input reader, found again only once it is gone (or belongs to another object,
  // as in a copy): the first one found stays the first, as components only come after it.
  Handle<Component> input_;
};

// Reads the on-screen controls and the keys for the controller: the stick ("Horizontal",
// "Vertical" virtual axes, which the W/A/S/D keys feed too), Left Shift or the run button
// ("Run") to run, Space or the jump button ("Jump") to jump, E and Q to strafe.
class CharacterInput : public Component {
 public:
  float turn() const;
  float forward() const;
  float strafe() const;  // 1 to the right, -1 to the left
  bool run() const;
  bool jumpKey() const;     // Space went down this frame
  bool jumpButton() const;  // the on-screen jump button is down
};

class Animator;

// Turns the figure's head towards what it looks at: in every IK pass it gives the animator on
// its object (or below it) a look-at, which the animator turns the neck and head towards within
// what a neck can turn. It looks at `target` when one is set, else ahead along the view (the
// camera the player sees, render.h screenCamera) from `lookFrom`, so a walker's head follows
// where the player looks.
class HeadLook : public Behaviour {
 public:
  Handle<Object> lookFrom;  // where the eyes are: a head point of the current skin
  Handle<Object> target;
  float weight = 1;
  void ikPass() override;
  void inspect(Inspector& in) const override;

 private:
  Handle<Animator> animator_;
};

// Follows the walking character: after every frame's updates the rig stands where the
// character stands and turns towards its heading, damped (the view, a child of the rig, rides
// along behind it). Its target is the active object tagged `targetTag` unless one is set.
class CameraRig : public Behaviour {
 public:
  Handle<Object> target;
  std::string targetTag = "Player";
  float turnDamping = 3;  // fraction of the way to the heading per second (1 per frame at most)
  void afterFrame() override;
  void inspect(Inspector& in) const override;
};

}  // namespace eng
