#pragma once
// Dense storage with generation-checked handles for the renderer's resources. Freed slots are
// reused; their generation moves on so stale handles stop resolving. Not thread-safe.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/render/RenderIds.h"

namespace sky {

template <class T, class Tag>
class SlotPool {
 public:
  using Id = RenderId<Tag>;

  // O(1); reuses the most recently freed slot.
  Id Add(T value) {
    uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      index = uint32_t(slots_.size());
      slots_.push_back({});
      // The free list grows with the slots, never in Remove: freeing a resource (an instance's
      // material as it dies in play) does not reach the heap.
      if (free_.capacity() < slots_.capacity()) free_.reserve(slots_.capacity());
    }
    Slot& slot = slots_[index];
    slot.value = std::move(value);
    slot.generation = NextGeneration(slot.generation);
    slot.live = true;
    ++count_;
    return Id{index, slot.generation};
  }

  // Null for a stale or empty handle.
  T* Get(Id id) {
    if (!Holds(id)) return nullptr;
    return &*slots_[id.index].value;
  }
  const T* Get(Id id) const {
    if (!Holds(id)) return nullptr;
    return &*slots_[id.index].value;
  }

  // False when the handle was already stale. Allocation-free.
  bool Remove(Id id) {
    if (!Holds(id)) return false;
    Slot& slot = slots_[id.index];
    slot.value.reset();
    slot.live = false;
    free_.push_back(id.index);
    --count_;
    return true;
  }

  size_t Count() const { return count_; }

  // Visits every live value with its handle.
  template <class F>
  void ForEach(F&& f) {
    for (uint32_t i = 0; i < slots_.size(); ++i) {
      if (slots_[i].live) f(Id{i, slots_[i].generation}, *slots_[i].value);
    }
  }

 private:
  struct Slot {
    std::optional<T> value;
    uint32_t generation = 0;
    bool live = false;
  };

  bool Holds(Id id) const {
    return id.generation != 0 && id.index < slots_.size() && slots_[id.index].live &&
           slots_[id.index].generation == id.generation;
  }
  static uint32_t NextGeneration(uint32_t g) { return g + 1 == 0 ? 1 : g + 1; }

  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
  size_t count_ = 0;
};

}  // namespace sky
