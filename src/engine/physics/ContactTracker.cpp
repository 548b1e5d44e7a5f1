#include "engine/physics/ContactTracker.h"

#include <algorithm>

namespace sky {

namespace {

uint64_t KeyOf(const TrackedPair& p) {
  return (static_cast<uint64_t>(p.a.index) << 32) | static_cast<uint64_t>(p.b.index);
}

bool SameShapes(const TrackedPair& x, const TrackedPair& y) {
  return x.a == y.a && x.b == y.b;
}

}  // namespace

void ContactTracker::Add(const ContactSample& s) {
  TrackedPair pair{s.a, s.b, s.point, s.normal, s.trigger};
  if (s.b.index < s.a.index) {
    pair.a = s.b;
    pair.b = s.a;
    pair.normal = -s.normal;
  }
  samples_.push_back(Sample{KeyOf(pair), pair, s.distance, static_cast<uint32_t>(samples_.size())});
}

// Arrival order breaks ties, so the nearest point of a pair is chosen the same way on every run
// (an in-place sort: std::stable_sort takes a heap buffer every step).
void ContactTracker::SortSamples() {
  const size_t n = samples_.size();
  bool same = n == lastKeys_.size();
  for (size_t i = 0; same && i < n; ++i) same = samples_[i].key == lastKeys_[i];
  if (same) {
    sorted_.clear();
    for (const uint32_t arrival : lastOrder_) sorted_.push_back(samples_[arrival]);
    samples_.swap(sorted_);
    return;
  }
  lastKeys_.clear();
  for (const Sample& s : samples_) lastKeys_.push_back(s.key);
  std::sort(samples_.begin(), samples_.end(), [](const Sample& x, const Sample& y) {
    return x.key != y.key ? x.key < y.key : x.order < y.order;
  });
  lastOrder_.clear();
  for (const Sample& s : samples_) lastOrder_.push_back(s.order);
}

void ContactTracker::EndStep(std::vector<TrackedPair>& began, std::vector<TrackedPair>& ended) {
  SortSamples();

  next_.clear();
  size_t live = 0;
  size_t i = 0;
  while (i < samples_.size()) {
    // Collapse every point of this pair into its nearest one.
    const Sample* best = &samples_[i];
    size_t j = i + 1;
    for (; j < samples_.size() && samples_[j].key == samples_[i].key; ++j) {
      if (samples_[j].distance < best->distance) best = &samples_[j];
    }
    i = j;

    while (live < live_.size() && KeyOf(live_[live]) < best->key) ended.push_back(live_[live++]);
    const bool wasLive = live < live_.size() && KeyOf(live_[live]) == best->key;
    if (wasLive && SameShapes(live_[live], best->pair)) {
      TrackedPair kept = best->pair;
      next_.push_back(kept);
      ++live;
      continue;
    }
    if (wasLive) ended.push_back(live_[live++]);  // a reused slot: the old pair is gone
    if (best->distance <= kBeginSlop) {
      next_.push_back(best->pair);
      began.push_back(best->pair);
    }
  }
  while (live < live_.size()) ended.push_back(live_[live++]);
  live_.swap(next_);
}

void ContactTracker::Forget(ShapeId shape) {
  std::erase_if(live_, [shape](const TrackedPair& p) { return p.a == shape || p.b == shape; });
}

}  // namespace sky
