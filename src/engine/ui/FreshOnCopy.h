#pragma once
// Wraps a member that a copied component must not inherit (event listeners): prefab
// instantiation copy-constructs components, and a copy starts with an empty one.

namespace sky {

template <class T>
struct FreshOnCopy {
  T value;
  FreshOnCopy() = default;
  FreshOnCopy(const FreshOnCopy&) {}
  FreshOnCopy& operator=(const FreshOnCopy&) { return *this; }
};

}  // namespace sky
