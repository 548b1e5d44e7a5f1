#pragma once
// Game-facing time of the current scene. Seconds are scaled game time unless named otherwise.

#include <cstdint>

namespace sky::Time {

float deltaTime();          // seconds since the last frame (the fixed step inside FixedUpdate)
float time();               // game seconds since the scene clock started
float unscaledDeltaTime();  // real seconds since the last frame
float unscaledTime();
float fixedDeltaTime();  // 0.02
float timeScale();
// 0 freezes game time, game-time waits and physics; real-time waits go on.
void SetTimeScale(float scale);
uint64_t frameCount();

}  // namespace sky::Time
