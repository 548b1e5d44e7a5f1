#pragma once
// Identity of scene objects, transforms and components. Every engine object has a
// generation-checked id in one process-wide slot table; `Ref<T>` (Ref.h) holds such an id, so a
// reference to a destroyed object reads as empty instead of dangling.

#include <cstdint>

namespace sky {

struct ObjectId {
  uint32_t index = 0;  // 0 is the null id
  uint32_t generation = 0;

  bool operator==(const ObjectId&) const = default;
  explicit operator bool() const { return index != 0; }
};

class Object {
 public:
  ObjectId id() const { return id_; }

  Object(const Object&);                              // a copy is a new object with its own id
  Object& operator=(const Object&) { return *this; }  // identity never changes on assignment
  virtual ~Object();

  // Gives this object a new id, as if it had been freed and made again: every Ref to it reads
  // empty from now on. The instance pool parks objects this way. O(1), allocation-free.
  void RenewId();

  // Scratch slot used while a tree is cloned (Instantiate) to map originals to their copies.
  uint32_t cloneEpoch_ = 0;
  uint32_t cloneSlot_ = 0;

 protected:
  Object();

 private:
  ObjectId id_;
};

namespace ObjectRegistry {
struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};
// The slot table as Resolve reads it; Object.cpp keeps both up to date as the table grows.
inline const Slot* slotData = nullptr;
inline uint32_t slotCount = 0;

// The live object with this id, or null once it was destroyed. O(1): one array read and compare,
// inline because every Ref read goes through it.
inline Object* Resolve(ObjectId id) {
  if (id.index == 0 || id.index >= slotCount) return nullptr;
  const Slot& slot = slotData[id.index];
  return slot.generation == id.generation ? slot.object : nullptr;
}
// Number of live objects (tests and leak checks).
uint32_t LiveCount();
}  // namespace ObjectRegistry

}  // namespace sky
