#include "engine/scene/Object.h"

#include <vector>

namespace sky {
namespace {

struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};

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

Object* ObjectRegistry::Resolve(ObjectId id) {
  const Table& t = table();
  if (id.index == 0 || id.index >= t.slots.size()) return nullptr;
  const Slot& slot = t.slots[id.index];
  return slot.generation == id.generation ? slot.object : nullptr;
}

uint32_t ObjectRegistry::LiveCount() {
  return table().live;
}

}  // namespace sky
