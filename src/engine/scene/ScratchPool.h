#pragma once
// Reusable scratch lists for the scene's tree walks. Activation re-enters itself (an Awake may
// instantiate), so one member list is not enough; lists taken from the pool keep their capacity
// when given back, so a walk allocates only while the pool is still warming up.

#include <utility>
#include <vector>

namespace sky {

template <class T>
class ScratchPool {
 public:
  // An empty list, with the capacity of one given back earlier when there is one.
  std::vector<T> Take() {
    if (free_.empty()) return {};
    std::vector<T> list = std::move(free_.back());
    free_.pop_back();
    return list;
  }
  // Gives `lists` empty lists of `room` entries each: walks as deep and as large stay off the heap.
  void Prime(int lists, size_t room) {
    for (int i = 0; i < lists; ++i) {
      std::vector<T> list;
      list.reserve(room);
      free_.push_back(std::move(list));
    }
  }
  void Give(std::vector<T>&& list) {
    list.clear();
    free_.push_back(std::move(list));
  }

 private:
  std::vector<std::vector<T>> free_;
};

}  // namespace sky
