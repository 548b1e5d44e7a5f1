#pragma once
// A storm of random touches, as a child mashing the screen: downs, drags, taps and ups in any
// order, at points on and off the screen. It comes in bursts with rests between them in which the
// bot (if any) plays on, so the bursts land on every screen the game reaches: home, HUD and
// encounters, the end screens, the shop and settings, and the ad cards. Seeded, so a storm repeats
// exactly. Runs as a scene system across reloads and injects through sky::Input like the bot;
// once its touches are spent it lifts the finger, logs what it covered and steps aside.

#include <array>
#include <cstdint>
#include <random>

#include <glm/vec2.hpp>

#include "engine/scene/Scene.h"

namespace game {

struct TouchStormSetup {
  int events = 100000;      // touches to inject in all
  uint64_t seed = 1;        // the storm's own random source (the game's stays untouched)
  int maxPerFrame = 4;      // events injected in one frame: 1 to this many
  float offScreen = 0.15f;  // share of points outside the screen
  int burstEvents = 1500;   // touches in one burst
  int restFrames = 300;     // frames between bursts, left to the bot
};

class TouchStorm : public sky::SceneSystem {
 public:
  explicit TouchStorm(TouchStormSetup setup = {});

  // Injects this frame's touches; they land at the start of the next frame.
  void OnAfterUpdate() override;
  void OnSceneLoaded() override { ++sceneLoads_; }

  // In a burst: other touch sources keep off the screen.
  bool Storming() const { return !Done() && burstLeft_ > 0; }
  bool Done() const { return left_ <= 0; }

 private:
  void Burst();
  void Count();
  // The storm's own mappings of the generator: the standard library's distributions differ
  // between library vendors, and the browser build uses another one.
  float Unit();                 // [0, 1)
  int Between(int lo, int hi);  // [lo, hi], hi - lo small

  TouchStormSetup setup_;
  std::mt19937_64 random_;
  int left_ = 0;
  int burstLeft_ = 0;
  int restLeft_ = 0;
  bool tapPending_ = false;  // a tap's up follows its down on the next frame
  glm::vec2 tapAt_{0.0f};
  // What the bursts landed on, for the closing line.
  std::array<int, 6> stateFrames_{};
  int adFrames_ = 0;
  int sceneLoads_ = 0;
};

}  // namespace game
