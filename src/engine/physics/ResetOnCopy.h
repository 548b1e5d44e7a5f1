#pragma once
// Run-time state of a physics component (world handles, what was last applied). Instantiating a
// prefab or a live object copy-constructs its components; the copy must not share the original's
// world handles, so this wrapper starts fresh on copy.

namespace sky {

template <class T>
struct ResetOnCopy {
  T value{};
  ResetOnCopy() = default;
  ResetOnCopy(const ResetOnCopy&) {}
  ResetOnCopy& operator=(const ResetOnCopy&) { return *this; }
  T* operator->() { return &value; }
  const T* operator->() const { return &value; }
};

}  // namespace sky
