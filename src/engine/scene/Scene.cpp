// The scene's own lifetime: the live scenes, construction and teardown, and the game's
// shortcuts on the current scene.
#include "engine/scene/Scene.h"

namespace sky {
namespace {

// Live scenes, oldest first; the last one is current.
std::vector<Scene*>& LiveScenes() {
  // Scenes add themselves on construction and erase themselves by value on destruction, so they
  // may end in any order and Current falls back to the newest one left.
  static std::vector<Scene*> scenes;
  return scenes;
}

}  // namespace

// clock_ reads setup_ and not the parameter, which has been moved from by then. This needs setup_
// to be declared before clock_ in the class.
Scene::Scene(SceneSetup setup) : setup_(std::move(setup)), clock_(setup_.clock) {
  LiveScenes().push_back(this);
  sequencer_.SetClock(SeqClock());
  // Room for a crowd's deaths in one frame (bodies, bursts, pieces and their components), so
  // that the queues of a frame that spawns or destroys do not grow in play. The start and
  // destroy queues trade places every round, so both halves of each pair get it.
  constexpr size_t kQueueRoom = 256;
  for (auto* queue : {&startQueue_, &startBatch_, &joinAfterWalk_, &componentDestroyQueue_,
                      &componentDestroyBatch_})
    queue->reserve(kQueueRoom);
  for (auto* queue : {&destroyQueue_, &destroyBatch_}) queue->reserve(kQueueRoom);
  startDue_.reserve(kQueueRoom);
  deadObjects_.reserve(kQueueRoom);
  deadComponents_.reserve(kQueueRoom);
  // Tree walks: a destroy's subtree and the deactivation inside it, an activation and the
  // Awakes that instantiate more, for objects the size of an enemy.
  constexpr int kScratchLists = 4;
  componentScratch_.Prime(kScratchLists, kQueueRoom);
  objectScratch_.Prime(kScratchLists, kQueueRoom);
  // Room for 32 objects: the tree that InstantiateAt takes from the pool passes through this list,
  // and a larger one grows it.
  taken_.reserve(kQueueRoom / 8);
}

// Setting inFrame_ makes LoadScene merely record its request, and unloading_ keeps DestroyNow from
// parking trees in a pool that is about to be cleared. The scene leaves LiveScenes last, so that
// an OnDestroy using the free functions below still finds a current scene.
Scene::~Scene() {
  inFrame_ = true;  // destroys below must not recurse into loads
  unloading_ = true;
  sequencer_.StopAll();
  for (GameObject* root : roots()) DestroyNow(*root);
  pool_.Clear();
  objects_.clear();
  deadComponents_.clear();
  for (std::unique_ptr<GameObject>& go : deadObjects_) go.reset();
  deadObjects_.clear();
  systems_.clear();
  std::erase(LiveScenes(), this);
}

Scene* Scene::Current() {
  const std::vector<Scene*>& scenes = LiveScenes();
  return scenes.empty() ? nullptr : scenes.back();
}

// A snapshot by value: the sequencer does not follow clock_ by itself, so it is handed a new one
// whenever the clock has moved.
SequenceClock Scene::SeqClock() const {
  return {clock_.time(), clock_.unscaledTime(), clock_.frameCount(), clock_.fixedStepCount()};
}

// ---- shortcuts on the current scene --------------------------------------------------------

GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
  // The shortcuts use Current without a null check, so they need a live scene; with several, they
  // act on the newest.
  return Scene::Current()->Instantiate(prefab, parent);
}
GameObject* Instantiate(const Prefab& prefab, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent) {
  return Scene::Current()->Instantiate(prefab, position, rotation, parent);
}
GameObject* Instantiate(const GameObject& original, Transform* parent) {
  return Scene::Current()->Instantiate(original, parent);
}
void Destroy(GameObject* object, float delay) {
  Scene::Current()->Destroy(object, delay);
}
void Destroy(Component* component) {
  Scene::Current()->Destroy(component);
}
void DontDestroyOnLoad(GameObject* object) {
  Scene::Current()->DontDestroyOnLoad(object);
}
void LoadScene(std::string name) {
  Scene::Current()->LoadScene(std::move(name));
}

}  // namespace sky
