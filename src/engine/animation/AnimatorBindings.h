#pragma once
// Where a controller's clips write on one object tree: the union of the transform channels and
// float properties that any of its clips animates, resolved once to weak references, with the
// values they had when bound. A state that leaves a bound channel alone returns it to that value,
// so switching states never strands a limb where the last clip left it. Used by Animator.

#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationProperties.h"
#include "engine/animation/AnimatorController.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace sky {

// One sampled pose over the bound channels; reused frame to frame so sampling allocates nothing.
struct AnimatorPose {
  std::vector<glm::vec3> position;
  std::vector<glm::quat> rotation;
  std::vector<glm::vec3> scale;
  std::vector<float> floats;
  std::vector<uint8_t> floatSet;  // 0: no value for this property in this pose
};

class AnimatorBindings {
 public:
  // Resolves every track path of the controller's clips under `root`: "" is the root itself, a
  // path is looked up child by child, and a single name not found that way is searched for in
  // the whole subtree (so humanoid clips fit rigs that nest their bones differently).
  void Bind(GameObject& root, const AnimatorController& controller);
  bool bound() const { return bound_; }
  // Writes the values captured at Bind back to the channels that still exist.
  void RestoreDefaults();
  void Clear();

  // `pose` := the bound defaults with `clip` sampled at clip-local `time` over them.
  void Sample(const AnimationClip* clip, float time, AnimatorPose& pose) const;
  // Writes `a`, or `a` blended towards `b` by `weightB`, to the bound channels. Channels whose
  // value did not change are not touched, so a resting rig does not dirty its transforms.
  void Write(const AnimatorPose& a, const AnimatorPose* b, float weightB);

  int transformCount() const { return static_cast<int>(transforms_.size()); }
  int floatCount() const { return static_cast<int>(floats_.size()); }

 private:
  struct TransformTarget {
    std::string_view path;
    Ref<Transform> target;
    bool position = false, rotation = false, scale = false;
    glm::vec3 position0{0.0f};
    glm::quat rotation0{1, 0, 0, 0};
    glm::vec3 scale0{1.0f};
  };
  struct FloatTarget {
    std::string_view path, property;
    FloatBinding binding;
    bool hasDefault = false;
    float value0 = 0.0f;
    float written = 0.0f;
    bool everWritten = false;
  };
  // For one clip, the binding index of each of its tracks (-1: nothing at that path).
  struct ClipMap {
    const AnimationClip* clip = nullptr;
    std::vector<int> transforms;
    std::vector<int> floats;
  };

  const ClipMap* MapOf(const AnimationClip* clip) const;
  int TransformIndex(GameObject& root, const TransformTrack& track);
  int FloatIndex(GameObject& root, const FloatTrack& track);
  void Reset(AnimatorPose& pose) const;

  std::vector<TransformTarget> transforms_;
  std::vector<FloatTarget> floats_;
  std::vector<ClipMap> clips_;
  // Maps of an earlier binding, kept for their capacity: a rebind (every ragdoll death) reuses
  // them.
  std::vector<ClipMap> spareClips_;
  bool bound_ = false;
};

// The object at `path` under `root` as bindings resolve it; null when there is none.
Transform* ResolveAnimationPath(Transform& root, std::string_view path);

}  // namespace sky
