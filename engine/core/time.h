#pragma once
// The clocks of the frame loop.
namespace engine {

struct Time {
  // Scaled seconds since the program's world started, and since the current scene loaded.
  double time = 0;
  double timeSinceLevelLoad = 0;
  // Real seconds, unaffected by the time scale.
  double unscaledTime = 0;
  // Scaled time up to which physics steps have run.
  double fixedTime = 0;
  // Scaled length of this frame; inside a physics step, the step length.
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  float fixedDeltaTime = 0.02f;
  // 0 stops physics steps and scaled time; frames and unscaled timers go on.
  float timeScale = 1;
  // Requested frames per second for the front end; -1 means as fast as the display allows.
  int targetFrameRate = 60;
  // Frames completed so far (0 during the first frame).
  long long frameCount = 0;
  bool inFixedStep = false;
  // Most scaled seconds of physics a single frame may run.
  float maximumDeltaTime = 1.0f / 3.0f;
};

}  // namespace engine
