#pragma once
// dynamic_cast<T*> of a component, remembered per concrete class. A failed dynamic_cast walks the
// class graph and compares type names (about 250 instructions), and the component searches cast
// every component they pass; the answer, and the pointer offset of a success, never change for
// one concrete class. Each T keeps a small open-addressed table from concrete class to answer,
// shared by all threads and lock-free (one atomic word per entry); a full table, or an offset too
// far to encode, falls back to dynamic_cast. No allocation; 1 KB of zeroed memory per T.

#include <atomic>
#include <cstdint>
#include <typeinfo>

namespace sky {

namespace cast_memo {

inline constexpr int kSlots = 128;    // power of two; more concrete classes than the game has
inline constexpr int kTypeBits = 48;  // user-space addresses on the 64-bit targets
inline constexpr std::uint64_t kTypeMask = (std::uint64_t{1} << kTypeBits) - 1;
inline constexpr std::int64_t kMaxOffset = (std::int64_t{1} << 14) - 1;

// An entry: the type_info's address in the low bits, and above them 0 when the class is not a T,
// else the offset from the From subobject to the T one, biased to stay positive, plus one.
inline std::uint64_t Encode(std::uint64_t type, const void* from, const void* to) {
  if (!to) return type;
  const std::int64_t offset =
      reinterpret_cast<std::intptr_t>(to) - reinterpret_cast<std::intptr_t>(from);
  if (offset < -kMaxOffset || offset > kMaxOffset) return 0;  // not remembered
  return type | (static_cast<std::uint64_t>(offset + kMaxOffset + 1) << kTypeBits);
}

inline int Home(std::uint64_t type) {
  return static_cast<int>(((type >> 4) * 0x9E3779B97F4A7C15ull) >> 57) & (kSlots - 1);
}

}  // namespace cast_memo

template <class T, class From>
T* ComponentCast(From* from) {
  using namespace cast_memo;
  if (!from) return nullptr;
  static std::atomic<std::uint64_t> table[kSlots] = {};
  const auto type = reinterpret_cast<std::uint64_t>(&typeid(*from));
  if ((type & ~kTypeMask) != 0) return dynamic_cast<T*>(from);
  int slot = Home(type);
  for (int probe = 0; probe < kSlots; ++probe, slot = (slot + 1) & (kSlots - 1)) {
    const std::uint64_t entry = table[slot].load(std::memory_order_relaxed);
    if (entry == 0) break;
    if ((entry & kTypeMask) != type) continue;
    const std::uint64_t biased = entry >> kTypeBits;
    if (biased == 0) return nullptr;
    const auto offset = static_cast<std::int64_t>(biased) - kMaxOffset - 1;
    return reinterpret_cast<T*>(reinterpret_cast<std::intptr_t>(from) + offset);
  }
  T* to = dynamic_cast<T*>(from);
  const std::uint64_t entry = Encode(type, from, to);
  if (entry == 0) return to;
  slot = Home(type);
  for (int probe = 0; probe < kSlots; ++probe, slot = (slot + 1) & (kSlots - 1)) {
    std::uint64_t expected = 0;
    if (table[slot].compare_exchange_strong(expected, entry, std::memory_order_relaxed)) break;
    if ((expected & kTypeMask) == type) break;  // another thread remembered it first
  }
  return to;
}

}  // namespace sky
