#pragma once
// Turns the touching shape pairs Bullet reports each step into begin and end events. A pair
// begins when its nearest point is within the begin slop and stays alive while Bullet keeps any
// point for it, so a resting contact that jitters around zero distance does not flicker.

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/physics/PhysicsTypes.h"

namespace sky {

struct ContactSample {
  ShapeId a, b;  // in any order; the tracker orders them by index
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};  // from b towards a, as given
  float distance = 0.0f;
  bool trigger = false;
};

struct TrackedPair {
  ShapeId a, b;  // a.index < b.index
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};  // from b towards a
  bool trigger = false;
};

class ContactTracker {
 public:
  static constexpr float kBeginSlop = 0.01f;

  // Room for `samples` points a step (and as many live pairs) before anything grows.
  void Reserve(size_t samples) {
    samples_.reserve(samples);
    sorted_.reserve(samples);
    lastKeys_.reserve(samples);
    lastOrder_.reserve(samples);
    live_.reserve(samples);
    next_.reserve(samples);
  }
  // Starts collecting a step's samples.
  void BeginStep() { samples_.clear(); }
  // One point of one manifold. Amortised O(1).
  void Add(const ContactSample& sample);
  // Diffs this step's pairs against the last step's. O(n log n) in the number of samples; O(n)
  // when they come in the same order as the last step's (nothing began or ended touching).
  void EndStep(std::vector<TrackedPair>& began, std::vector<TrackedPair>& ended);
  // Drops every live pair with this shape without an end event (the shape left the world).
  void Forget(ShapeId shape);
  // Pairs touching after the last EndStep, sorted by shape indices.
  const std::vector<TrackedPair>& Live() const { return live_; }
  void Clear() {
    samples_.clear();
    live_.clear();
    lastKeys_.clear();
  }

 private:
  struct Sample {
    uint64_t key;
    TrackedPair pair;
    float distance;
    uint32_t order;  // arrival within the step: ties of a pair keep this order
  };
  void SortSamples();

  std::vector<Sample> samples_;
  std::vector<Sample> sorted_;
  // The keys of the last sorted step in arrival order, and the arrival index of each sample in
  // the sorted order: the same keys in the same order sort the same way.
  std::vector<uint64_t> lastKeys_;
  std::vector<uint32_t> lastOrder_;
  std::vector<TrackedPair> live_;
  std::vector<TrackedPair> next_;
};

}  // namespace sky
