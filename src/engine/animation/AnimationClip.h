#pragma once
// A clip: keyframed tracks over a stretch of time, shared by every animator that plays it.
// Transform tracks move a child found by path (position, rotation, scale); float tracks drive a
// named property (AnimationProperties.h); events name a handler that the animator's object receives
// at a time. Clips are assets (Assets<AnimationClip>), loaded from assets/animation/clips/*.json.

#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace sky {

template <class V>
struct Keyframe {
  float time = 0.0f;
  V value{};
};

// One child's transform channels; an empty channel leaves that part of the pose alone.
struct TransformTrack {
  std::string path;  // "" is the animator's own object; "Hips/Spine" a descendant
  std::vector<Keyframe<glm::vec3>> position;
  std::vector<Keyframe<glm::quat>> rotation;
  std::vector<Keyframe<glm::vec3>> scale;
};

struct FloatTrack {
  std::string path;
  std::string property;  // "Type.property", e.g. "CanvasGroup.alpha"
  std::vector<Keyframe<float>> keys;
};

struct AnimationEvent {
  float time = 0.0f;
  std::string name;  // the message sent to the components of the animator's object
};

class AnimationClip {
 public:
  // Shorter clips are treated as a single pose: they never loop and their events fire once.
  static constexpr float kMinLength = 1e-4f;

  std::string name;
  float length = 0.0f;  // seconds
  bool loop = false;    // the default for states that do not say
  std::vector<TransformTrack> transforms;
  std::vector<FloatTrack> floats;
  std::vector<AnimationEvent> events;  // sorted by time

  // Sorts keys and events by time and sets `length` to the last key or event when it is 0.
  void Finish();
  bool loops() const { return loop && length >= kMinLength; }
  // Clip-local time of `stateTime` seconds into the state: wrapped when looping, else clamped.
  float LocalTime(double stateTime, bool looping) const;
  // Appends the events whose times fall in (from, to] of state time — [from, to] when
  // `includeFrom` — once per pass over each, in time order. A loop crosses at most kMaxPasses
  // passes per call, so a stalled frame cannot flood the handlers.
  void CollectEvents(double from, double to, bool looping, bool includeFrom,
                     std::vector<const AnimationEvent*>& out) const;
  static constexpr int kMaxPasses = 4;
};

// Track sampling: linear for vectors and floats, spherical for rotations; constant before the
// first key and after the last. O(log keys).
glm::vec3 Sample(const std::vector<Keyframe<glm::vec3>>& keys, float time);
glm::quat Sample(const std::vector<Keyframe<glm::quat>>& keys, float time);
float Sample(const std::vector<Keyframe<float>>& keys, float time);

}  // namespace sky
