#pragma once
// Execution order for the scene's own sources (the game includes only Scene.h): the update
// lists, the wake-ups of an instantiation and the start pass all sort by it.

#include <vector>

#include "engine/scene/Component.h"

namespace sky::detail {

inline bool ByOrder(const Component* a, const Component* b) {
  return a->type().executionOrder < b->type().executionOrder;
}

// Stable, in place and allocation-free (std::stable_sort takes a buffer every call). Batches are
// nearly sorted, since most types keep the default order, so this is close to one pass.
inline void SortByOrder(std::vector<Component*>& list) {
  for (size_t i = 1; i < list.size(); ++i) {
    Component* c = list[i];
    size_t j = i;
    for (; j > 0 && ByOrder(c, list[j - 1]); --j) list[j] = list[j - 1];
    list[j] = c;
  }
}

}  // namespace sky::detail
