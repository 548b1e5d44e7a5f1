#pragma once
// The live world: owns every scene object, runs the frame, and hosts the engine systems
// (physics, navigation, rendering, ...). One scene is current at a time; game code reaches it
// through the free functions at the bottom (Instantiate, Destroy, LoadScene, ...).
//
// One frame, in order:
//   1. Start for components that became live since the last frame (execution order, then age)
//   2. fixed steps owed by the clock: FixedUpdate, systems' OnFixedStep (physics and its contact
//      events), then sequences waiting for NextFixedStep
//   3. input: queued touches applied and dispatched (OnTouchDown / Drag / Up)
//   4. systems' OnBeforeUpdate, then Update
//   5. sequences whose waits are due
//   6. systems' OnAfterUpdate (animation, navigation), then LateUpdate, then systems' OnLateUpdate
//   7. end of frame: deferred destroys (OnDisable, then OnDestroy, children too), end-of-frame
//      listeners (the preferences flush), then a requested scene load.

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/InstancePool.h"
#include "engine/scene/Ref.h"
#include "engine/scene/ScratchPool.h"
#include "engine/sequences/Sequencer.h"
#include "engine/signals/Signal.h"
#include "engine/time/Clock.h"

namespace sky {

class Prefab;

// An engine service that lives beside the scene across scene loads and hooks into the frame.
class SceneSystem {
 public:
  virtual ~SceneSystem() = default;
  virtual void OnFixedStep(float dt) {}
  virtual void OnBeforeUpdate() {}
  virtual void OnAfterUpdate() {}
  virtual void OnLateUpdate() {}
  // Before a scene load destroys the objects that are not kept, and after the new ones exist.
  virtual void OnSceneUnloading() {}
  virtual void OnSceneLoaded() {}
};

struct SceneSetup {
  ClockSetup clock;
  // Instantiates the named scene's objects; false if there is no such scene. The app sets it to
  // look the name up in the asset database.
  std::function<bool(Scene&, std::string_view name)> loader;
};

class Scene {
 public:
  explicit Scene(SceneSetup setup = {});
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // The newest scene not yet destroyed (scenes may be destroyed in any order); null if none.
  static Scene* Current();

  // Objects.
  GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
  // Copies a prefab's ready template (no parsing); Awake / OnEnable of the copy's active
  // components run before this returns, in execution order.
  GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
  GameObject* Instantiate(const Prefab& prefab, const glm::vec3& position,
                          const glm::quat& rotation, Transform* parent = nullptr);
  // Copies a live object (or a template object) with its children and components.
  GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
  // Copies a prefab as an inactive root whose components have run Awake (in execution order)
  // but not OnEnable: made ready while a level loads, shown in play by SetActive(true), which
  // then runs only OnEnable, and Start in the next start pass. An Awake here sees its object
  // inactive, so it must not look for live components or start sequences.
  GameObject* InstantiateParked(const Prefab& prefab, const glm::vec3& position,
                                const glm::quat& rotation);
  // Copies several roots at once (a scene file): references across them point at the copies, and
  // all their Awakes run in one execution-order pass.
  std::vector<GameObject*> InstantiateAll(const std::vector<const GameObject*>& originals);
  // Destroys at the end of this frame, or after `delay` seconds of game time.
  void Destroy(GameObject* object, float delay = 0.0f);
  void Destroy(Component* component);
  // Keeps a root object (and its children) alive across LoadScene.
  void DontDestroyOnLoad(GameObject* object);
  // Parks fresh copies of a poolable prefab until `count` wait, so that the next `count`
  // Instantiates of it re-arm one instead of cloning (InstancePool.h). A clone each: call while
  // a level loads. Other prefabs are left alone.
  void WarmPool(const Prefab& prefab, int count);
  // The instances waiting for their templates (tests and benchmarks read it).
  const InstancePool& pool() const { return pool_; }

  // Reloads between frames (at once if called outside a frame): destroys everything not kept,
  // then loads the named scene's objects.
  void LoadScene(std::string name);
  const std::string& sceneName() const { return sceneName_; }
  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // Runs one frame that took `realSeconds` of real time.
  void Frame(double realSeconds);

  // Finding. Each is a scan over the scene's objects; cache results for per-frame use.
  GameObject* Find(std::string_view name) const;  // active objects; "A/B" finds child B of root A
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  template <class T>
  T* FindObjectOfType() const;
  template <class T>
  std::vector<T*> FindObjectsOfType() const;
  // The same into `out` (cleared first): a list kept across frames stops allocating.
  template <class T>
  void FindObjectsOfType(std::vector<T*>& out) const;
  std::vector<GameObject*> roots() const;
  size_t objectCount() const { return objects_.size(); }
  // True while a load destroys the scene's objects: systems may skip per-object bookkeeping
  // that the load makes moot (searching a list for each object that leaves).
  bool unloading() const { return unloading_; }

  // Systems.
  template <class T, class... A>
  T& AddSystem(A&&... args);
  template <class T>
  T* GetSystem() const;

  Clock& clock() { return clock_; }
  const Clock& clock() const { return clock_; }
  Sequencer& sequencer() { return sequencer_; }
  TouchInput& input() { return input_; }
  // Raised at the end of every frame, after the destroys (the app flushes the preferences here).
  Signal<>& onEndFrame() { return onEndFrame_; }

  // Copies `original` with its children and components into new objects that belong to no scene
  // yet (`made`, root first); references among the originals point at the copies.
  static GameObject* CloneObjectTree(const GameObject& original,
                                     std::vector<std::unique_ptr<GameObject>>& made);
  static std::vector<GameObject*> CloneObjectTrees(const std::vector<const GameObject*>& originals,
                                                   std::vector<std::unique_ptr<GameObject>>& made);
  // Points the references held by the copies in `made` at the copies `map` recorded.
  static void RemapCopies(const std::vector<std::unique_ptr<GameObject>>& made,
                          const CloneMap& map);

  // Engine-owned sequences (delayed destroys, engine timers): stopped only by handle.
  SequenceHandle StartEngineSequence(Sequence sequence) {
    return sequencer_.Start(std::move(sequence), {});
  }

 private:
  friend class GameObject;
  friend class Component;

  struct Pose {
    glm::vec3 position;
    glm::quat rotation;
  };
  static GameObject* CloneNode(const GameObject& original, Transform* parent,
                               std::vector<std::unique_ptr<GameObject>>& made, CloneMap& map);
  GameObject* InstantiateAt(const GameObject& original, Transform* parent, const Pose* pose);
  // Parents, poses, adopts and wakes a new instance (`made`, root first; left empty).
  GameObject* Place(std::vector<std::unique_ptr<GameObject>>& made, Transform* parent,
                    const Pose* pose);
  void Register(Component& c);
  void InsertIntoLists(Component& c);
  void Activate(std::span<GameObject* const> roots);
  void Activate(GameObject& root) {
    GameObject* const roots[] = {&root};
    Activate(roots);
  }
  void Adopt(std::vector<std::unique_ptr<GameObject>>& made);
  void Deactivate(GameObject& root);
  void Enter(Component& c);
  void Exit(Component& c);
  void RunStarts();
  void RunFixedSteps(int steps);
  void RunUpdates(std::vector<Component*>& list, void (Component::*fn)());
  void FlushDestroys();
  void DestroyNow(GameObject& object);
  void DestroyNow(Component& component);
  // Removes the object from the scene's list (the last one takes its place) and hands it over.
  std::unique_ptr<GameObject> TakeOut(GameObject& go);
  // Moves a destroyed instance's objects (depth first) out of the scene into its pool slot.
  void Park(GameObject& go, InstancePool::Tree& tree);
  void PerformLoad();
  // A load asked for during an activation, once the outermost one is over (outside a frame);
  // true if it ran.
  bool PerformDeferredLoad();
  // Calls `f` on each system there was when the pass began: a system added by a system's or a
  // component's hook (a lazily made UISystem) joins from the next pass, and the list may grow.
  template <class F>
  void ForEachSystem(F f) {
    const size_t count = systems_.size();
    for (size_t i = 0; i < count; ++i) f(*systems_[i].second);
  }
  void CompactLists();
  SequenceClock SeqClock() const;

  SceneSetup setup_;
  Clock clock_;
  Sequencer sequencer_;
  TouchInput input_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> updateList_, fixedList_, lateList_;
  // Components made while a list is walked join the lists after the walk, so that inserting in
  // execution order never shifts the walk.
  bool walkingLists_ = false;
  std::vector<Ref<Component>> joinAfterWalk_;
  // Destroyed objects and components stay allocated until the end-of-frame flush has swept them
  // out of the update lists in one pass (instead of one search per destroyed component).
  std::vector<std::unique_ptr<GameObject>> deadObjects_;
  std::vector<std::unique_ptr<Component>> deadComponents_;
  bool listsDirty_ = false;
  std::vector<Ref<Component>> startQueue_, startBatch_;  // swapped each start round
  std::vector<Component*> startDue_;
  std::vector<Ref<GameObject>> destroyQueue_, destroyBatch_;
  std::vector<Ref<Component>> componentDestroyQueue_, componentDestroyBatch_;
  ScratchPool<Component*> componentScratch_;
  ScratchPool<GameObject*> objectScratch_;
  InstancePool pool_;
  InstancePool::Tree taken_;  // an instance on its way from the pool back into the scene
  bool unloading_ = false;    // objects destroyed by an unload or teardown are freed, not parked
  std::vector<std::pair<std::type_index, std::unique_ptr<SceneSystem>>> systems_;
  Signal<> onEndFrame_;
  std::string sceneName_;
  std::string pendingLoad_;
  bool loadRequested_ = false;
  bool inFrame_ = false;
  int activating_ = 0;  // nesting depth of Activate (an Awake may instantiate)
  bool quitRequested_ = false;
};

template <class T>
T* Scene::FindObjectOfType() const {
  for (const auto& o : objects_) {
    if (!o->activeInHierarchy()) continue;
    if (T* t = o->GetComponent<T>()) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> Scene::FindObjectsOfType() const {
  std::vector<T*> out;
  FindObjectsOfType(out);
  return out;
}

template <class T>
void Scene::FindObjectsOfType(std::vector<T*>& out) const {
  out.clear();
  for (const auto& o : objects_) {
    if (o->activeInHierarchy()) o->GetComponents(out);
  }
}

template <class T, class... A>
T& Scene::AddSystem(A&&... args) {
  auto system = std::make_unique<T>(std::forward<A>(args)...);
  T& ref = *system;
  systems_.emplace_back(std::type_index(typeid(T)), std::move(system));
  return ref;
}

template <class T>
T* Scene::GetSystem() const {
  for (const auto& [type, system] : systems_) {
    if (type == std::type_index(typeid(T))) return static_cast<T*>(system.get());
  }
  return nullptr;
}

// Game-facing shortcuts on the current scene.
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
GameObject* Instantiate(const Prefab& prefab, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr);
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
void Destroy(GameObject* object, float delay = 0.0f);
void Destroy(Component* component);
void DontDestroyOnLoad(GameObject* object);
// WarmPool on the current scene; a null prefab (a missing asset) is skipped.
void WarmPool(const Prefab* prefab, int count);
void LoadScene(std::string name);

}  // namespace sky
