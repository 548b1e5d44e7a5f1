#pragma once
// The newcomer: the play bot with a person's limits, for measuring whether a level is fair. Each
// limit is a named setting with a default from published human figures (the README gives the
// sources). It knows a level's mechanic only once the screen has told it (a hint label) or once
// it has stood on the island long enough to try things by itself.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/scene/Scene.h"

namespace sky {
class UIText;
}

namespace game {

class Platform;
enum class PlatformType;

struct NewcomerLimits {
  // Seconds from seeing a new target to touching it: a kind of thing met for the first time, and
  // one whose pattern is known (a choice reaction in a game).
  float firstSightSeconds = 0.8f;
  float knownSightSeconds = 0.4f;
  // Standard deviation of a touch's offset from the aimed point, per axis, in shares of the
  // screen width (1.5 mm on a phone screen 65 mm wide).
  float aimErrorShare = 0.023f;
  // Top speed of a dragging finger on the glass, metres a second, and the screen width it is
  // measured against.
  float fingerSpeed = 1.0f;
  float screenWidthMetres = 0.065f;  // a 6.1-inch phone held upright
  // Seconds on an island whose mechanic no hint named before the newcomer tries it anyway.
  float untaughtSeconds = 5.0f;
  // Seeds the newcomer's own aim errors (the game's random source is left alone).
  uint32_t seed = 1;
};

// What a player must know to use a thing. Incoming threats (a boss item or a gunner's hook
// flying at the player) need no teaching, only a reaction.
enum class Mechanic {
  Enemy,
  Incoming,
  Key,
  Tower,
  Cat,
  Hook,
  Pole,
  Slide,
  Gift,
  Boss,
  Chest,
  kCount
};

// One row of what a hint label teaches: a label whose text holds `words` names `mechanic`.
struct HintRow {
  std::string_view words;
  Mechanic mechanic;
};

// Every hint text the newcomer understands; a new hint text needs one row here.
inline constexpr HintRow kHintTable[] = {
    {"ENEMY", Mechanic::Enemy},   {"ENEMIES", Mechanic::Enemy},    {"CAT", Mechanic::Cat},
    {"HOOK", Mechanic::Hook},     {"SWING", Mechanic::Hook},       {"SLIDE", Mechanic::Slide},
    {"HOSTAGE", Mechanic::Slide}, {"POLE", Mechanic::Pole},        {"HANDLE", Mechanic::Pole},
    {"LEVER", Mechanic::Pole},    {"TOWER", Mechanic::Tower},      {"GIFT", Mechanic::Gift},
    {"KEY", Mechanic::Key},       {"AT THE BOSS", Mechanic::Boss}, {"HURT", Mechanic::Boss},
    {"ITEM", Mechanic::Boss},     {"CRATE", Mechanic::Boss},       {"CHEST", Mechanic::Chest},
};

// Whether a hint label reading `text` teaches `m`, by the table (letter case aside).
bool HintTeaches(std::string_view text, Mechanic m);

// The mechanic an island's own encounter needs (Enemy for plain islands).
Mechanic MechanicOfIsland(PlatformType type);

class Newcomer {
 public:
  explicit Newcomer(NewcomerLimits limits = {});

  const NewcomerLimits& limits() const { return limits_; }

  // One frame of play: reads the hint labels on screen and counts the time on `island` (a new
  // island starts the count again).
  void Frame(sky::Scene& scene, const Platform* island);
  // Whether the newcomer would use `m` now: taught by a hint, or tried after a while alone.
  bool Knows(Mechanic m) const;
  // Frames of reaction before touching a target of `m`: first sight until one was touched.
  int ReactionFrames(Mechanic m) const;
  // A target of `m` was touched: its pattern is known from now on.
  void Touched(Mechanic m) { met_[Index(m)] = true; }
  // `aimed` moved by the aim error of one touch.
  glm::vec2 Aim(glm::vec2 aimed, float screenWidth);
  // Frames a drag over `pixels` takes at the finger's top speed, never fewer than `fewest`.
  int DragFrames(float pixels, float screenWidth, int fewest) const;

 private:
  static size_t Index(Mechanic m) { return static_cast<size_t>(m); }
  float Gaussian();

  NewcomerLimits limits_;
  std::array<bool, static_cast<size_t>(Mechanic::kCount)> taught_{};
  std::array<bool, static_cast<size_t>(Mechanic::kCount)> met_{};
  const Platform* island_ = nullptr;
  int islandFrames_ = 0;
  int frame_ = 0;
  uint64_t rng_;
  std::vector<sky::UIText*> labels_;  // the scan's list, kept for its capacity
};

}  // namespace game
