#pragma once
// The procedural motions an animator's states play: standing, walking and running blended by
// speed, jumping, falling, swimming, and sitting on the seats of the attractions. Each is a pure
// function of time and a few inputs, so a figure's pose repeats exactly run after run.
#include <cstdint>

#include "engine/skeleton.h"

namespace eng {

// What a state does to a humanoid figure.
enum class Motion : uint8_t {
  Locomotion,  // stand, walk and run by the measured speed; fall while airborne; swim with "swim"
  Standing,    // stand still, breathing
  Jump,        // crouch and spring, arms up
  Seated,      // the pose of the seat the figure sits on; swim with "swim", the tube with "tubeSit"
  Cheering,    // seated, and waving when no IK holds the hands
};

// How a seat is sat on.
enum class SeatKind : uint8_t { Bench, Swing, Carousel, Saddle, Car, Boat, BumperCar, Tube, Standing };
const char* seatKindName(SeatKind k);

// The motion a figure shows in a frame, once its state and parameters are read.
enum class Gesture : uint8_t { Stand, Gait, Jump, Fall, Swim, Sit, Cheer };
const char* gestureName(Gesture g);  // "stand", "gait", "jump", ...

struct MotionInput {
  Gesture gesture = Gesture::Stand;
  SeatKind seat = SeatKind::Bench;
  float time = 0;   // seconds in this gesture
  float phase = 0;  // of the gait cycle, in turns
  float speed = 0;  // metres per second over the ground
  float landing = 0;  // how far a landing bends the figure down now: 0 not at all, 1 deepest
};

// Gait cycles per second at `speed` for a figure of this skeleton: the step lengthens and
// quickens as the walk becomes a run.
float gaitCadence(const Skeleton& s, float speed);

// Writes the gesture's local rotations and hips' shift into `out` (the model placement is
// left to the caller).
void poseGesture(const Skeleton& s, const MotionInput& in, Pose& out);

}  // namespace eng
