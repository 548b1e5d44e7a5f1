/*
 * Keeps what a human-like player has learned and turns its limits into frames and pixels. Frame is
 * to be called once per played frame: it counts time on the island and picks hint words off the
 * visible labels. Knows reads both, while ReactionFrames depends on the targets reported through
 * Touched. Aim draws from the seeded generator, so the same seed and order of calls give the same
 * errors.
 */
#include "game/bot/Newcomer.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "game/platforms/PlatformType.h"

namespace game {
namespace {

constexpr float kFps = 60.0f;        // the bot decides once a frame of 1/60 s
constexpr int kReadEveryFrames = 6;  // a person glances at the labels, not every frame

int Frames(float seconds) {
  return static_cast<int>(std::lround(seconds * kFps));
}

// A plain substring search with no word boundaries: "KEY" is also found inside "Monkey", so a
// short table word can match more than intended.
bool ContainsWord(std::string_view text, std::string_view word) {
  if (word.empty() || text.size() < word.size()) return false;
  for (size_t at = 0; at + word.size() <= text.size(); ++at) {
    bool same = true;
    for (size_t i = 0; i < word.size() && same; ++i) {
      same = std::toupper(static_cast<unsigned char>(text[at + i])) ==
             std::toupper(static_cast<unsigned char>(word[i]));
    }
    if (same) return true;
  }
  return false;
}

}  // namespace

bool HintTeaches(std::string_view text, Mechanic m) {
  return std::any_of(std::begin(kHintTable), std::end(kHintTable), [&](const HintRow& row) {
    return row.mechanic == m && ContainsWord(text, row.words);
  });
}

Mechanic MechanicOfIsland(PlatformType type) {
  switch (type) {
    case PlatformType::Hook:
      return Mechanic::Hook;
    case PlatformType::Hostage:
      return Mechanic::Pole;
    case PlatformType::HostageHanging:
      return Mechanic::Slide;
    case PlatformType::Door:
      return Mechanic::Key;
    case PlatformType::Cat:
      return Mechanic::Cat;
    case PlatformType::Pisa:
      return Mechanic::Tower;
    case PlatformType::Boss:
      return Mechanic::Boss;
    case PlatformType::Bonus:
      return Mechanic::Gift;
    default:
      return Mechanic::Enemy;
  }
}

// The shifted seed leaves the constant's low 17 bits as they are, and these are not all zero. The
// state therefore never starts at zero, where a xorshift generator would stay forever.
Newcomer::Newcomer(NewcomerLimits limits)
    : limits_(limits), rng_(0x9e3779b97f4a7c15ull ^ (uint64_t{limits.seed} << 17)) {
  constexpr size_t kLabels = 64;
  labels_.reserve(kLabels);
}

void Newcomer::Frame(sky::Scene& scene, const Platform* island) {
  ++frame_;
  if (island != island_) {
    island_ = island;
    islandFrames_ = 0;
  }
  ++islandFrames_;
  // The island count above must run before this return, or waiting time would grow six times too
  // slowly.
  if (frame_ % kReadEveryFrames != 0) return;
  scene.FindObjectsOfType(labels_);
  for (const sky::UIText* label : labels_) {
    if (label->text.empty() || !label->gameObject().activeInHierarchy()) continue;
    const sky::RectTransform* rect = label->gameObject().GetComponent<sky::RectTransform>();
    if (!rect || !rect->laidOut() || rect->alpha() < 0.5f) continue;
    for (const HintRow& row : kHintTable) {
      if (ContainsWord(label->text, row.words)) taught_[Index(row.mechanic)] = true;
    }
  }
}

bool Newcomer::Knows(Mechanic m) const {
  if (m == Mechanic::Incoming || taught_[Index(m)] || met_[Index(m)]) return true;
  // With the default 5 s this is 300 frames, and it opens up every mechanic, not just the island's
  // own.
  return islandFrames_ >= Frames(limits_.untaughtSeconds);
}

int Newcomer::ReactionFrames(Mechanic m) const {
  return Frames(met_[Index(m)] ? limits_.knownSightSeconds : limits_.firstSightSeconds);
}

// Two uniform draws of a xorshift generator through Box-Muller: one normal deviate.
float Newcomer::Gaussian() {
  auto uniform = [this] {
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 7;
    rng_ ^= rng_ << 17;
    // The top 24 bits give the fraction; the added half keeps it above zero, where the logarithm
    // below would be infinite.
    return (static_cast<float>(rng_ >> 40) + 0.5f) / static_cast<float>(1ull << 24);
  };
  const float u = uniform();
  const float v = uniform();
  return std::sqrt(-2.0f * std::log(u)) * std::cos(6.2831853f * v);
}

glm::vec2 Newcomer::Aim(glm::vec2 aimed, float screenWidth) {
  const float sd = limits_.aimErrorShare * screenWidth;
  // One draw per statement: the order of a call's arguments is the compiler's, and gcc and clang
  // differ (this keeps gcc's).
  const float dy = Gaussian();
  const float dx = Gaussian();
  return aimed + glm::vec2(dx, dy) * sd;
}

int Newcomer::DragFrames(float pixels, float screenWidth, int fewest) const {
  // Without a usable width or speed there is nothing to divide by, so the caller's minimum stands.
  if (screenWidth <= 0.0f || limits_.fingerSpeed <= 0.0f) return fewest;
  // 540 of 1080 pixels is 0.0325 m with the defaults; at 1 m/s that takes 1.95 frames, rounded up
  // to 2.
  const float metres = pixels / screenWidth * limits_.screenWidthMetres;
  return std::max(fewest, static_cast<int>(std::ceil(metres / limits_.fingerSpeed * kFps)));
}

}  // namespace game
