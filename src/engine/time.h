#pragma once
// Game time. The headless clock advances by a fixed frame time; scaled time is frame time
// times the global time scale, and every wait and delay counts scaled time.
#include <cstdint>

namespace eng {

struct Clock {
  float frameTime = 1.0f / 60.0f;  // unscaled seconds per frame
  float timeScale = 1.0f;
  float physicsStep = 1.0f / 50.0f;  // scaled seconds per physics step
  double scaledTime = 0;             // scaled seconds since the engine started
  double unscaledTime = 0;
  uint64_t frame = 0;
  double physicsAccumulator = 0;
  bool inPhysics = false;
};

// How far apart two clock times may be and still count as the same moment: sums of frame
// times drift by rounding, and a wait due "now" must not slip to the next frame.
constexpr double kTimeEps = 1e-6;

// Frame time of the step being run: the scaled frame time, or the physics step inside a
// physics step.
float deltaTime();
float unscaledDeltaTime();
float timeScale();
void setTimeScale(float s);
double gameTime();
// Unscaled seconds since the engine started: runs on while the game is paused.
double unscaledTime();
uint64_t currentFrame();

}  // namespace eng
