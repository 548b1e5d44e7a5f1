/*
 * Prepares clips for playback and works out, as one plays, the local time reached, the events a
 * step crossed and the value of a track. Finish has to run once tracks and events are filled in:
 * the Sample overloads search keys by time and CollectEvents emits events in stored order, so both
 * rely on its sorting. Sample leaves finding the neighbouring keys to Bracket and blends what it
 * gets back.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace sky {

namespace {

// Stable, so keys at the same time keep their file order and make a step: after an earlier key,
// (1, 0) then (1, 5) samples as 5 at time 1.
template <class V>
void SortKeys(std::vector<Keyframe<V>>& keys) {
  std::stable_sort(keys.begin(), keys.end(),
                   [](const Keyframe<V>& a, const Keyframe<V>& b) { return a.time < b.time; });
}

template <class V>
float LastTime(const std::vector<Keyframe<V>>& keys) {
  return keys.empty() ? 0.0f : keys.back().time;
}

// The pair of keys around `time` and how far between them it is; false outside the keys.
template <class V>
bool Bracket(const std::vector<Keyframe<V>>& keys, float time, const Keyframe<V>*& a,
             const Keyframe<V>*& b, float& t) {
  // `keys` must not be empty here. Both early returns leave `t` as it was.
  if (time <= keys.front().time) {
    a = b = &keys.front();
    return false;
  }
  if (time >= keys.back().time) {
    a = b = &keys.back();
    return false;
  }
  // Time now lies strictly between the first and last key, so `next` is neither begin nor end and
  // both neighbours exist.
  auto next = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float value, const Keyframe<V>& k) { return value < k.time; });
  b = &*next;
  a = &*(next - 1);
  const float span = b->time - a->time;
  t = span > 0.0f ? (time - a->time) / span : 1.0f;
  return true;
}

}  // namespace

void AnimationClip::Finish() {
  float last = 0.0f;
  for (TransformTrack& track : transforms) {
    SortKeys(track.position);
    SortKeys(track.rotation);
    SortKeys(track.scale);
    last =
        std::max({last, LastTime(track.position), LastTime(track.rotation), LastTime(track.scale)});
  }
  for (FloatTrack& track : floats) {
    SortKeys(track.keys);
    last = std::max(last, LastTime(track.keys));
  }
  std::stable_sort(
      events.begin(), events.end(),
      [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
  if (!events.empty()) last = std::max(last, events.back().time);
  // A positive length from the file is kept, even when keys lie beyond it.
  if (length <= 0.0f) length = last;
}

float AnimationClip::LocalTime(double stateTime, bool looping) const {
  if (length < kMinLength) return 0.0f;
  if (stateTime <= 0.0) return 0.0f;
  if (!looping) return static_cast<float>(std::min<double>(stateTime, length));
  // At 2.5 s in a 1 s clip this gives 0.5, where the clamped case gives 1.
  return static_cast<float>(std::fmod(stateTime, static_cast<double>(length)));
}

void AnimationClip::CollectEvents(double from, double to, bool looping, bool includeFrom,
                                  std::vector<const AnimationEvent*>& out) const {
  if (events.empty() || to < from) return;
  if (!looping || length < kMinLength) {
    // A clip that does not loop holds its last frame: nothing lies past its end.
    const double end = std::max<double>(length, 0.0);
    if (from > end || (from == end && !includeFrom)) return;
    for (const AnimationEvent& e : events) {
      const bool afterStart = includeFrom ? e.time >= from : e.time > from;
      if (afterStart && e.time <= to) out.push_back(&e);
    }
    return;
  }
  const double len = length;
  double pass = std::floor(from / len);
  // With len 1, from 0.5 and to 10.2, `pass` starts at 0 and lastPass is min(10, 3), so passes 0
  // to 3 are scanned and the events of later ones are dropped.
  const double lastPass = std::min(std::floor(to / len), pass + kMaxPasses - 1);
  for (; pass <= lastPass; pass += 1.0) {
    const double base = pass * len;
    for (const AnimationEvent& e : events) {
      const double at = base + e.time;
      const bool afterStart = includeFrom ? at >= from : at > from;
      if (afterStart && at <= to) out.push_back(&e);
    }
  }
}

glm::vec3 Sample(const std::vector<Keyframe<glm::vec3>>& keys, float time) {
  if (keys.empty()) return glm::vec3(0.0f);
  const Keyframe<glm::vec3>* a;
  const Keyframe<glm::vec3>* b;
  float t = 0.0f;
  if (!Bracket(keys, time, a, b, t)) return a->value;
  return glm::mix(a->value, b->value, t);
}

glm::quat Sample(const std::vector<Keyframe<glm::quat>>& keys, float time) {
  if (keys.empty()) return glm::quat(1, 0, 0, 0);
  const Keyframe<glm::quat>* a;
  const Keyframe<glm::quat>* b;
  float t = 0.0f;
  if (!Bracket(keys, time, a, b, t)) return a->value;
  return glm::slerp(a->value, b->value, t);  // glm takes the short way round
}

float Sample(const std::vector<Keyframe<float>>& keys, float time) {
  if (keys.empty()) return 0.0f;
  const Keyframe<float>* a;
  const Keyframe<float>* b;
  float t = 0.0f;
  if (!Bracket(keys, time, a, b, t)) return a->value;
  return a->value + (b->value - a->value) * t;
}

}  // namespace sky
