#include "engine/scene/Object.h"

#include <vector>

namespace sky {
namespace {

using ObjectRegistry::Slot;

struct Table {
  std::vector<Slot> slots{Slot{}};  // slot 0 stays empty: the null id
  std::vector<uint32_t> free;
  uint32_t live = 0;
};

// Never destroyed: templates held by static asset stores unregister during static destruction.
Table& table() {
  static Table* t = new Table;
  return *t;
}

ObjectId Register(Object* object) {
  Table& t = table();
  uint32_t index;
  if (!t.free.empty()) {
    index = t.free.back();
    t.free.pop_back();
  } else {
    index = static_cast<uint32_t>(t.slots.size());
    t.slots.push_back({});
    // Every slot may end up free at once: the free list grows with the table, here, so that
    // freeing objects during play never reaches the heap.
    if (t.free.capacity() < t.slots.capacity()) t.free.reserve(t.slots.capacity());
    ObjectRegistry::slotData = t.slots.data();
    ObjectRegistry::slotCount = static_cast<uint32_t>(t.slots.size());
  }
  t.slots[index].object = object;
  ++t.live;
  return {index, t.slots[index].generation};
}

void Unregister(ObjectId id) {
  Table& t = table();
  Slot& slot = t.slots[id.index];
  slot.object = nullptr;
  ++slot.generation;
  t.free.push_back(id.index);
  --t.live;
}

}  // namespace

Object::Object() : id_(Register(this)) {}
Object::Object(const Object&) : id_(Register(this)) {}
Object::~Object() {
  Unregister(id_);
}

void Object::RenewId() {
  Unregister(id_);
  id_ = Register(this);
}

uint32_t ObjectRegistry::LiveCount() {
  return table().live;
}

}  // namespace sky
