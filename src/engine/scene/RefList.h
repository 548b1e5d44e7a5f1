#pragma once
// Registration lists of components (`std::vector<Ref<T>>`) that keep their order and stay cheap
// when a scene unload removes thousands of entries in a row. Readers skip empty entries.
#include <algorithm>
#include <vector>

#include "engine/scene/Ref.h"

namespace sky {

// Holes one removal may step over before the list is closed up.
inline constexpr int kRefListHolesBeforeCompaction = 32;

// Leaves a hole where `item` was, found by id (no table reads), and closes the holes (and entries
// of destroyed targets) in one ordered pass once a search steps over many: removals front first
// stay linear instead of quadratic. Cost: the distance to the entry.
template <class T>
void EraseFromRefList(std::vector<Ref<T>>& list, T* item) {
  const ObjectId id = Ref<T>(item).id();
  int holes = 0;
  for (Ref<T>& r : list) {
    if (r.id() == id) {
      r.reset();
      break;
    }
    if (!r.id()) ++holes;
  }
  if (holes < kRefListHolesBeforeCompaction) return;
  std::erase_if(list, [](const Ref<T>& r) { return !r; });
}

// Closes the holes before the list would grow: an entry that leaves and comes back in play (a
// throw trail, a wrap band) reuses the room it left instead of reallocating the list.
template <class T>
void AppendToRefList(std::vector<Ref<T>>& list, T* item) {
  if (list.size() == list.capacity()) std::erase_if(list, [](const Ref<T>& r) { return !r; });
  list.push_back(item);
}

}  // namespace sky
