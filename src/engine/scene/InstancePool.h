#pragma once
// Keeps the objects of short-lived prefab instances (bursts, loose pieces, drag handles) for the
// next instance of the same template. A destroyed instance is parked: its lifecycle ends as for
// any destroy (OnDisable, OnDestroy), it leaves the scene, and at the end of the frame's destroy
// flush it gets new ids (Refs to it read empty, as after a free) and is rebuilt into a fresh copy
// of its template in its own memory. The next Instantiate of that template takes it instead of
// cloning: as exact as a clone, without a heap allocation.
//
// Only templates whose every component type declares `kPoolable` (ComponentType.h) are pooled,
// and an instance is parked only while it keeps its template's shape (no child or component
// added or removed); anything else is freed as before. The scene owns one pool and frees what is
// parked when it unloads.

#include <memory>
#include <vector>

#include "engine/scene/ComponentType.h"
#include "engine/scene/Object.h"

namespace sky {

class GameObject;

struct InstancePoolSetup {
  // Instances kept per template; one destroyed beyond this is freed as usual.
  int maxParked = 32;
  // Templates with room reserved for their entries (one past it grows the list).
  int templates = 128;
  // Objects, transforms and components a re-arm maps before its table grows.
  int cloneMapRoom = 256;
};

class InstancePool {
 public:
  // The objects of one instance, root first, depth first (the order Scene::CloneObjectTree
  // makes them in).
  using Tree = std::vector<std::unique_ptr<GameObject>>;

  explicit InstancePool(InstancePoolSetup setup = {});
  ~InstancePool();
  InstancePool(const InstancePool&) = delete;
  InstancePool& operator=(const InstancePool&) = delete;

  // Whether instances of this template object are pooled. Walks the template once; the verdict
  // is kept (the first ask of a template allocates its entry).
  bool Poolable(const GameObject& templateRoot);
  // Moves a waiting instance of the template into `out` (empty on entry); false when none waits.
  // O(objects of the instance), allocation-free.
  bool Take(const GameObject& templateRoot, Tree& out);
  // The empty tree a destroyed instance rooted at `root` moves into, or null when it cannot be
  // parked (its shape left the template's, the template is gone, or the pool is full). The
  // instance waits for Settle before it can be taken. Allocation-free once its slot was used.
  Tree* ParkSlot(const GameObject& root);
  // Re-arms what was parked since the last call: new ids, then fresh copies of the templates.
  // Run at the end of a destroy flush. Allocation-free for poolable types.
  void Settle();
  // Adds fresh copies of the template until `count` wait. A clone each: for level loads.
  void Warm(const GameObject& templateRoot, int count);
  // A copy of the template was made while none waited: gets its park slot ready.
  void NoteFreshCopy(const GameObject& templateRoot);
  // Instances of the template waiting to be taken.
  int Waiting(const GameObject& templateRoot) const;
  // Frees every parked instance (scene unload). Templates keep their verdicts.
  void Clear();

 private:
  struct Entry {
    ObjectId templateId;
    bool poolable = false;
    int objects = 0;          // in the template's tree
    std::vector<Tree> slots;  // [0, waiting) can be taken, [waiting, waiting + parked) settle
    int waiting = 0;
    int parked = 0;
  };
  Entry* Find(ObjectId templateId);
  const Entry* Find(ObjectId templateId) const;
  Entry& FindOrAdd(const GameObject& templateRoot);
  void Rearm(const GameObject& original, Tree& tree);
  void RearmNode(const GameObject& original, GameObject& go);
  static void Free(Tree& tree);

  InstancePoolSetup setup_;
  std::vector<Entry> entries_;
  CloneMap map_;
  bool unsettled_ = false;
};

}  // namespace sky
