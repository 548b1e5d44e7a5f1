#include "engine/scene/InstancePool.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace sky {
namespace {

// Every component of the template tree can be rebuilt in place (and none is half destroyed, so
// the instance's components line up with the template's by index).
bool AllPoolable(const GameObject& go, int& objects) {
  ++objects;
  for (const auto& c : go.components()) {
    if (!c->type().rearm) return false;
  }
  for (const Transform* child : go.transform().children()) {
    if (!AllPoolable(child->gameObject(), objects)) return false;
  }
  return true;
}

// The instance still has its template's objects and component types, node for node.
bool SameShape(const GameObject& original, const GameObject& go) {
  const auto& want = original.components();
  const auto& have = go.components();
  if (want.size() != have.size()) return false;
  for (size_t i = 0; i < want.size(); ++i) {
    if (&want[i]->type() != &have[i]->type()) return false;
  }
  const auto& kids = original.transform().children();
  const auto& mine = go.transform().children();
  if (kids.size() != mine.size()) return false;
  for (size_t i = 0; i < kids.size(); ++i) {
    if (!SameShape(kids[i]->gameObject(), mine[i]->gameObject())) return false;
  }
  return true;
}

}  // namespace

InstancePool::InstancePool(InstancePoolSetup setup) : setup_(setup) {
  entries_.reserve(size_t(std::max(0, setup_.templates)));
  map_.copies.reserve(size_t(std::max(0, setup_.cloneMapRoom)));
}

InstancePool::~InstancePool() {
  Clear();
}

InstancePool::Entry* InstancePool::Find(ObjectId templateId) {
  for (Entry& e : entries_) {
    if (e.templateId == templateId) return &e;
  }
  return nullptr;
}

const InstancePool::Entry* InstancePool::Find(ObjectId templateId) const {
  return const_cast<InstancePool*>(this)->Find(templateId);
}

InstancePool::Entry& InstancePool::FindOrAdd(const GameObject& templateRoot) {
  if (Entry* e = Find(templateRoot.id())) return *e;
  Entry& e = entries_.emplace_back();
  e.templateId = templateRoot.id();
  e.poolable = AllPoolable(templateRoot, e.objects);
  if (e.poolable) e.slots.reserve(size_t(std::max(0, setup_.maxParked)));
  return e;
}

bool InstancePool::Poolable(const GameObject& templateRoot) {
  return FindOrAdd(templateRoot).poolable;
}

bool InstancePool::Take(const GameObject& templateRoot, Tree& out) {
  Entry* e = Find(templateRoot.id());
  if (!e || e->waiting == 0) return false;
  Tree& slot = e->slots[size_t(e->waiting - 1)];
  for (std::unique_ptr<GameObject>& go : slot) out.push_back(std::move(go));
  slot.clear();
  // The emptied slot goes behind the ones still settling, so that both ranges stay whole.
  --e->waiting;
  if (e->parked > 0) std::swap(slot, e->slots[size_t(e->waiting + e->parked)]);
  return true;
}

InstancePool::Tree* InstancePool::ParkSlot(const GameObject& root) {
  Entry* e = Find(root.pooledFrom_);
  const auto* original = static_cast<const GameObject*>(ObjectRegistry::Resolve(root.pooledFrom_));
  if (!e || !e->poolable || !original) return nullptr;
  const int used = e->waiting + e->parked;
  if (used >= setup_.maxParked || !SameShape(*original, root)) return nullptr;
  if (size_t(used) == e->slots.size()) e->slots.emplace_back();
  Tree& slot = e->slots[size_t(used)];
  if (slot.capacity() < size_t(e->objects)) slot.reserve(size_t(e->objects));
  ++e->parked;
  unsettled_ = true;
  return &slot;
}

void InstancePool::Settle() {
  if (!unsettled_) return;
  unsettled_ = false;
  for (Entry& e : entries_) {
    if (e.parked == 0) continue;
    const auto* original = static_cast<const GameObject*>(ObjectRegistry::Resolve(e.templateId));
    for (int i = e.waiting; i < e.waiting + e.parked; ++i) {
      Tree& tree = e.slots[size_t(i)];
      if (original) {
        Rearm(*original, tree);
      } else {
        Free(tree);  // its template went away (a test's prefab): nothing to re-arm from
      }
    }
    if (original) e.waiting += e.parked;
    e.parked = 0;
  }
}

// What Scene::CloneObjectTree does for a new copy, done in the parked objects' own memory.
void InstancePool::Rearm(const GameObject& original, Tree& tree) {
  map_.epoch = CloneMap::NextEpoch();
  map_.copies.clear();
  RearmNode(original, *tree.front());
  Scene::RemapCopies(tree, map_);
}

void InstancePool::RearmNode(const GameObject& original, GameObject& go) {
  go.RenewId();
  go.name = original.name;
  go.tag = original.tag;
  go.layer = original.layer;
  go.activeSelf_ = original.activeSelf_;
  go.activeInHierarchy_ = false;
  go.destroyPending_ = false;
  go.keepOnLoad_ = false;
  Transform& t = go.transform_;
  t.RenewId();
  t.localPosition_ = original.transform_.localPosition_;
  t.localRotation_ = original.transform_.localRotation_;
  t.localScale_ = original.transform_.localScale_;
  t.hasChanged = true;
  t.dirty_ = true;
  t.inverseDirty_ = true;
  t.changedAt_ = ++Transform::changeStamp_;  // moved, as far as anyone who noted a stamp knows
  map_.Add(original, &go);
  map_.Add(original.transform_, &t);
  for (size_t i = 0; i < go.components_.size(); ++i) {
    const Component& source = *original.components_[i];
    Component* spent = go.components_[i].release();
    Component* fresh = source.type_->rearm(*source.type_, *spent, source);
    fresh->type_ = source.type_;
    fresh->gameObject_ = &go;
    fresh->enabled_ = source.enabled_;  // types copied field by field skip the copy constructor
    go.components_[i].reset(fresh);
    map_.Add(source, fresh);
  }
  const auto& kids = original.transform_.children_;
  for (size_t i = 0; i < kids.size(); ++i) {
    RearmNode(kids[i]->gameObject(), t.children_[i]->gameObject());
  }
}

void InstancePool::Warm(const GameObject& templateRoot, int count) {
  Entry& e = FindOrAdd(templateRoot);
  if (!e.poolable) return;
  while (e.waiting < count && e.waiting + e.parked < setup_.maxParked) {
    // Settling ones sit right after the waiting ones: the new copy takes the first of them and
    // that one moves behind the rest.
    const size_t at = size_t(e.waiting + e.parked);
    if (at == e.slots.size()) e.slots.emplace_back();
    Tree& slot = e.slots[at];
    Scene::CloneObjectTree(templateRoot, slot)->pooledFrom_ = e.templateId;
    if (e.parked > 0) std::swap(slot, e.slots[size_t(e.waiting)]);
    ++e.waiting;
  }
}

// Every copy has a slot to come back to: the warmed ones theirs, a fresh one a new slot with
// room for its tree, made now (the clone allocates anyway) rather than when it is destroyed.
void InstancePool::NoteFreshCopy(const GameObject& templateRoot) {
  Entry* e = Find(templateRoot.id());
  if (!e || !e->poolable || e->slots.size() >= size_t(setup_.maxParked)) return;
  e->slots.emplace_back().reserve(size_t(e->objects));
}

int InstancePool::Waiting(const GameObject& templateRoot) const {
  const Entry* e = Find(templateRoot.id());
  return e ? e->waiting : 0;
}

// Children first, so that no object outlives the parent it points at.
void InstancePool::Free(Tree& tree) {
  for (auto it = tree.rbegin(); it != tree.rend(); ++it) it->reset();
  tree.clear();
}

void InstancePool::Clear() {
  for (Entry& e : entries_) {
    for (Tree& tree : e.slots) Free(tree);
    e.waiting = 0;
    e.parked = 0;
  }
  unsettled_ = false;
}

}  // namespace sky
