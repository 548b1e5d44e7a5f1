#pragma once
// A stable sort that never touches the heap (std::stable_sort takes a buffer on every call), for
// the short, nearly sorted lists a frame re-sorts: O(n) when sorted, O(n^2) at worst.

#include <iterator>
#include <utility>

namespace sky {

// Sorts [first, last) by `less`, keeping the order of equal elements.
template <class It, class Less>
void StableSortInPlace(It first, It last, Less less) {
  if (first == last) return;
  for (It i = std::next(first); i != last; ++i) {
    auto value = std::move(*i);
    It j = i;
    for (; j != first && less(value, *std::prev(j)); --j) *j = std::move(*std::prev(j));
    *j = std::move(value);
  }
}

}  // namespace sky
