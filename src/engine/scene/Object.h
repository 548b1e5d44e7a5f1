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

  // Scratch slot used while a tree is cloned (Instantiate) to map originals to their copies.
  uint32_t cloneEpoch_ = 0;
  uint32_t cloneSlot_ = 0;

 protected:
  Object();

 private:
  ObjectId id_;
};

namespace ObjectRegistry {
// The live object with this id, or null once it was destroyed. O(1): one array read and compare.
Object* Resolve(ObjectId id);
// Number of live objects (tests and leak checks).
uint32_t LiveCount();
}  // namespace ObjectRegistry

}  // namespace sky
