/*
 * Connects the tracks of a controller's clips to the transforms and float properties they drive.
 * Bind gives each distinct target one slot and each clip a map from track number to slot; Sample
 * fills a pose laid out by those slots, and Write mixes up to two poses onto the targets. A pose
 * must be sampled after the latest Bind, since its lists are indexed by the current slots. Targets
 * and maps keep views and pointers into the clips, which must therefore outlive the binding.
 */
#include "engine/animation/AnimatorBindings.h"

#include <algorithm>

namespace sky {

namespace {

// Checks all direct children before going deeper, then finishes one child's whole subtree before
// the next. With duplicate names, a deep match under the first child beats a shallow one under the
// second.
Transform* FindByName(Transform& t, std::string_view name) {
  for (Transform* child : t.children()) {
    if (child->gameObject().name == name) return child;
  }
  for (Transform* child : t.children()) {
    if (Transform* found = FindByName(*child, name)) return found;
  }
  return nullptr;
}

bool Same(const glm::vec3& a, const glm::vec3& b) {
  return a == b;
}

bool Same(const glm::quat& a, const glm::quat& b) {
  // A quaternion and its negation are the same rotation, so a sign flip alone must not count as a
  // change.
  return a == b || a == -b;
}

}  // namespace

Transform* ResolveAnimationPath(Transform& root, std::string_view path) {
  if (path.empty()) return &root;
  if (Transform* t = root.Find(path)) return t;
  // A path with a slash states its exact place, so only single names get the wider search.
  if (path.find('/') != std::string_view::npos) return nullptr;
  return FindByName(root, path);
}

// Finds or creates the slot for a track's path. Clips naming the same path share it: if one
// animates position and another rotation, the slot ends up with both flags and one set of
// defaults.
int AnimatorBindings::TransformIndex(GameObject& root, const TransformTrack& track) {
  int index = -1;
  for (size_t i = 0; i < transforms_.size(); ++i) {
    if (transforms_[i].path == track.path) index = static_cast<int>(i);
  }
  if (index < 0) {
    Transform* t = ResolveAnimationPath(root.transform(), track.path);
    if (!t) return -1;
    TransformTarget target;
    target.path = track.path;
    target.target = t;
    target.position0 = t->localPosition();
    target.rotation0 = t->localRotation();
    target.scale0 = t->localScale();
    transforms_.push_back(target);
    index = static_cast<int>(transforms_.size()) - 1;
  }
  TransformTarget& target = transforms_[index];
  target.position = target.position || !track.position.empty();
  target.rotation = target.rotation || !track.rotation.empty();
  target.scale = target.scale || !track.scale.empty();
  return index;
}

// The slot is keyed by path and property together, so two properties on one object stay separate.
// A property that cannot be read gets no default.
int AnimatorBindings::FloatIndex(GameObject& root, const FloatTrack& track) {
  for (size_t i = 0; i < floats_.size(); ++i) {
    if (floats_[i].path == track.path && floats_[i].property == track.property) {
      return static_cast<int>(i);
    }
  }
  Transform* t = ResolveAnimationPath(root.transform(), track.path);
  if (!t) return -1;
  FloatBinding binding = BindFloatProperty(t->gameObject(), track.property);
  if (!binding) return -1;
  FloatTarget target;
  target.path = track.path;
  target.property = track.property;
  target.hasDefault = binding.readable();
  target.value0 = binding.Get();
  target.binding = binding;
  floats_.push_back(std::move(target));
  return static_cast<int>(floats_.size()) - 1;
}

void AnimatorBindings::Bind(GameObject& root, const AnimatorController& controller) {
  Clear();
  for (const AnimatorState& state : controller.states) {
    const AnimationClip* clip = state.clip.get();
    // States that share a clip share its map.
    if (!clip || MapOf(clip)) continue;
    ClipMap map;
    if (!spareClips_.empty()) {
      map = std::move(spareClips_.back());
      spareClips_.pop_back();
    }
    map.clip = clip;
    for (const TransformTrack& track : clip->transforms) {
      // A -1 is stored too, because Sample relies on entry i belonging to track i.
      map.transforms.push_back(TransformIndex(root, track));
    }
    for (const FloatTrack& track : clip->floats) map.floats.push_back(FloatIndex(root, track));
    clips_.push_back(std::move(map));
  }
  // Room for the maps to go back on a rebind (a ragdoll's death) without growing the spares.
  spareClips_.reserve(spareClips_.size() + clips_.size());
  // Set even when nothing resolved, so that Evaluate does not bind again each frame.
  bound_ = true;
}

void AnimatorBindings::RestoreDefaults() {
  for (const TransformTarget& t : transforms_) {
    Transform* target = t.target.get();
    if (!target) continue;
    if (t.position) target->SetLocalPosition(t.position0);
    if (t.rotation) target->SetLocalRotation(t.rotation0);
    if (t.scale) target->SetLocalScale(t.scale0);
  }
  for (const FloatTarget& f : floats_) {
    if (f.hasDefault) f.binding.Set(f.value0);
  }
}

void AnimatorBindings::Clear() {
  transforms_.clear();
  floats_.clear();
  // Last first: Bind takes spares from the back, so a rebind to the same controller gets each
  // clip's own map back, already as large as it needs.
  for (auto it = clips_.rbegin(); it != clips_.rend(); ++it) {
    it->transforms.clear();
    it->floats.clear();
    spareClips_.push_back(std::move(*it));
  }
  clips_.clear();
  bound_ = false;
}

const AnimatorBindings::ClipMap* AnimatorBindings::MapOf(const AnimationClip* clip) const {
  for (const ClipMap& map : clips_) {
    if (map.clip == clip) return &map;
  }
  return nullptr;
}

// Sizes the pose to the slots and fills in the defaults. Properties without a default are marked
// unset, so Write leaves them alone unless a clip supplies a value.
void AnimatorBindings::Reset(AnimatorPose& pose) const {
  const size_t n = transforms_.size();
  pose.position.resize(n);
  pose.rotation.resize(n);
  pose.scale.resize(n);
  for (size_t i = 0; i < n; ++i) {
    pose.position[i] = transforms_[i].position0;
    pose.rotation[i] = transforms_[i].rotation0;
    pose.scale[i] = transforms_[i].scale0;
  }
  pose.floats.resize(floats_.size());
  pose.floatSet.resize(floats_.size());
  for (size_t i = 0; i < floats_.size(); ++i) {
    pose.floats[i] = floats_[i].value0;
    pose.floatSet[i] = floats_[i].hasDefault ? 1 : 0;
  }
}

void AnimatorBindings::Sample(const AnimationClip* clip, float time, AnimatorPose& pose) const {
  Reset(pose);
  const ClipMap* map = clip ? MapOf(clip) : nullptr;
  // With no clip, or one that was not bound, the pose stays at the defaults.
  if (!map) return;
  for (size_t i = 0; i < clip->transforms.size(); ++i) {
    const int b = map->transforms[i];
    if (b < 0) continue;
    const TransformTrack& track = clip->transforms[i];
    // The qualifier is needed because the member Sample hides the free function of that name.
    if (!track.position.empty()) pose.position[b] = sky::Sample(track.position, time);
    if (!track.rotation.empty()) pose.rotation[b] = sky::Sample(track.rotation, time);
    if (!track.scale.empty()) pose.scale[b] = sky::Sample(track.scale, time);
  }
  for (size_t i = 0; i < clip->floats.size(); ++i) {
    const int b = map->floats[i];
    if (b < 0 || clip->floats[i].keys.empty()) continue;
    pose.floats[b] = sky::Sample(clip->floats[i].keys, time);
    pose.floatSet[b] = 1;
  }
}

void AnimatorBindings::Write(const AnimatorPose& a, const AnimatorPose* b, float weightB) {
  const float w = std::clamp(weightB, 0.0f, 1.0f);
  for (size_t i = 0; i < transforms_.size(); ++i) {
    const TransformTarget& t = transforms_[i];
    Transform* target = t.target.get();
    if (!target) continue;
    if (t.position) {
      const glm::vec3 p = b ? glm::mix(a.position[i], b->position[i], w) : a.position[i];
      // Compared with the live value rather than the last one written, so a change made by other
      // code is overwritten on the next Write.
      if (!Same(p, target->localPosition())) target->SetLocalPosition(p);
    }
    if (t.rotation) {
      const glm::quat r = b ? glm::slerp(a.rotation[i], b->rotation[i], w) : a.rotation[i];
      if (!Same(r, target->localRotation())) target->SetLocalRotation(r);
    }
    if (t.scale) {
      const glm::vec3 s = b ? glm::mix(a.scale[i], b->scale[i], w) : a.scale[i];
      if (!Same(s, target->localScale())) target->SetLocalScale(s);
    }
  }
  for (size_t i = 0; i < floats_.size(); ++i) {
    FloatTarget& f = floats_[i];
    const bool inA = a.floatSet[i] != 0;
    const bool inB = b && b->floatSet[i] != 0;
    if (!inA && !inB) continue;
    // A value present in only one pose is used in full, whatever the weight. With both, 2 and 6 at
    // weight 0.25 give 3.
    float v = inA ? a.floats[i] : b->floats[i];
    if (inA && inB) v = a.floats[i] + (b->floats[i] - a.floats[i]) * w;
    // Get returns 0 for a set-only property, so the last written value stands in for it.
    // `everWritten` forces the first write, when there is nothing yet to compare with.
    const float current = f.binding.readable() ? f.binding.Get() : f.written;
    if (f.everWritten && current == v) continue;
    f.binding.Set(v);
    f.written = v;
    f.everWritten = true;
  }
}

}  // namespace sky
