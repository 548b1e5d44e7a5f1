// Effects and loose pieces from a prefab are parked when destroyed and re-armed by the next
// Instantiate of that prefab: the re-armed instance must behave as a fresh clone would, and the
// round trip must stay off the heap once the pool is warm.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Fields.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Log.h"
#include "engine/memory/AllocationCounter.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "support/SceneHarness.h"

namespace sky {
namespace {

// A poolable script with what a re-arm must put back: a reference into its own instance, a
// field play changes, lifecycle counts and state that is not a field.
class Fuse : public Component {
 public:
  static constexpr bool kPoolable = true;
  float length = 1.0f;
  Ref<Transform> spark;
  int awakes = 0;
  int enables = 0;
  int starts = 0;
  bool lit = false;  // set in play, not a field

  static void Describe(FieldSet<Fuse>& f) {
    f.Field("length", &Fuse::length).Field("spark", &Fuse::spark);
  }
  void Awake() override { ++awakes; }
  void OnEnable() override { ++enables; }
  void Start() override { ++starts; }
};

// Not poolable: its prefab is cloned and freed as before.
class Keepsake : public Component {
 public:
  int value = 3;
};

void RegisterTypes() {
  ComponentRegistry::Register<Fuse>("Fuse");
  ComponentRegistry::Register<Keepsake>("Keepsake");
}

// An effect the size of the game's: a burst with a mesh, a fuse, and a spark child whose
// renderer starts disabled and whose own child starts inactive.
std::unique_ptr<Prefab> MakeEffect(const std::string& name) {
  RegisterTypes();
  auto prefab = std::make_unique<Prefab>(name);
  GameObject* root = prefab->AddObject(name, nullptr);
  root->tag = "Effect";
  root->layer = 3;
  auto* burst = root->AddComponent<ParticleBurst>();
  burst->count = 7;
  auto* mesh = root->AddComponent<MeshRenderer>();
  mesh->material = AssetRef<Material>{"Fx/Hole"};
  GameObject* spark = prefab->AddObject("Spark", root);
  spark->transform().SetLocalPosition({0, 0.5f, 0});
  spark->AddComponent<MeshRenderer>()->SetEnabled(false);
  GameObject* ember = prefab->AddObject("Ember", spark);
  ember->SetActive(false);
  auto* fuse = root->AddComponent<Fuse>();
  fuse->spark = &spark->transform();
  return prefab;
}

// A loose armour piece: a falling body with its box and mesh.
std::unique_ptr<Prefab> MakePiece() {
  auto prefab = std::make_unique<Prefab>("Piece");
  GameObject* root = prefab->AddObject("Piece", nullptr);
  root->AddComponent<RigidBody>()->mass = 2.0f;
  root->AddComponent<Collider>()->size = glm::vec3(0.2f);
  root->AddComponent<MeshRenderer>()->color = glm::vec4(0.5f);
  return prefab;
}

// What a player or a script could tell apart between two instances.
void ExpectSameInstance(GameObject& a, GameObject& b) {
  SCOPED_TRACE(a.name);
  EXPECT_EQ(a.name, b.name);
  EXPECT_EQ(a.tag, b.tag);
  EXPECT_EQ(a.layer, b.layer);
  EXPECT_EQ(a.activeSelf(), b.activeSelf());
  EXPECT_EQ(a.activeInHierarchy(), b.activeInHierarchy());
  EXPECT_EQ(a.transform().localPosition(), b.transform().localPosition());
  EXPECT_EQ(a.transform().localRotation(), b.transform().localRotation());
  EXPECT_EQ(a.transform().localScale(), b.transform().localScale());
  ASSERT_EQ(a.components().size(), b.components().size());
  for (size_t i = 0; i < a.components().size(); ++i) {
    EXPECT_EQ(a.components()[i]->enabled(), b.components()[i]->enabled());
    EXPECT_EQ(a.components()[i]->isActiveAndEnabled(), b.components()[i]->isActiveAndEnabled());
  }
  if (auto* burst = a.GetComponent<ParticleBurst>()) {
    EXPECT_EQ(burst->count, b.GetComponent<ParticleBurst>()->count);
  }
  if (auto* mesh = a.GetComponent<MeshRenderer>()) {
    auto* other = b.GetComponent<MeshRenderer>();
    EXPECT_EQ(mesh->color, other->color);
    EXPECT_EQ(mesh->material.name, other->material.name);
    EXPECT_EQ(mesh->meshId(), other->meshId());
  }
  if (auto* fuse = a.GetComponent<Fuse>()) {
    auto* other = b.GetComponent<Fuse>();
    EXPECT_EQ(fuse->length, other->length);
    EXPECT_EQ(fuse->awakes, other->awakes);
    EXPECT_EQ(fuse->enables, other->enables);
    EXPECT_EQ(fuse->starts, other->starts);
    EXPECT_EQ(fuse->lit, other->lit);
    // Each points at its own spark, never at the template's or the previous instance's.
    EXPECT_EQ(fuse->spark.get(), a.transform().GetChild(0));
    EXPECT_EQ(other->spark.get(), b.transform().GetChild(0));
  }
  ASSERT_EQ(a.transform().childCount(), b.transform().childCount());
  for (int i = 0; i < a.transform().childCount(); ++i) {
    ExpectSameInstance(a.transform().GetChild(i)->gameObject(),
                       b.transform().GetChild(i)->gameObject());
  }
}

TEST(InstancePool, ReArmedInstanceIsIndistinguishableFromAFreshClone) {
  testing::SceneHarness h;
  Scene& scene = h.scene();
  auto prefab = MakeEffect("fx_test");
  const glm::vec3 at(1, 2, 3);
  const glm::quat turn = glm::angleAxis(0.5f, glm::vec3(0, 1, 0));

  // First use changes everything play can change.
  GameObject* first = scene.Instantiate(*prefab, at, turn);
  h.Step();
  Ref<GameObject> firstRef = first;
  Transform* spark = first->transform().GetChild(0);
  spark->SetLocalPosition({4, 4, 4});
  spark->GetChild(0)->gameObject().SetActive(true);
  spark->gameObject().GetComponent<MeshRenderer>()->SetEnabled(true);
  first->name = "renamed";
  first->transform().SetLocalScale(glm::vec3(3));
  first->GetComponent<ParticleBurst>()->count = 99;
  first->GetComponent<MeshRenderer>()->color = glm::vec4(0, 1, 0, 1);
  first->GetComponent<Fuse>()->length = 5;
  first->GetComponent<Fuse>()->lit = true;
  first->GetComponent<Fuse>()->spark = nullptr;
  scene.Destroy(first);
  h.Step();
  EXPECT_FALSE(firstRef) << "a parked instance must read as destroyed";
  EXPECT_EQ(scene.pool().Waiting(*prefab->root()), 1);

  GameObject* rearmed = scene.Instantiate(*prefab, at, turn);
  EXPECT_EQ(rearmed, first) << "the parked instance is the one taken";
  EXPECT_FALSE(firstRef) << "the new instance has a new identity";
  EXPECT_EQ(scene.pool().Waiting(*prefab->root()), 0);
  GameObject* fresh = scene.Instantiate(*prefab, at, turn);  // the pool is empty: a clone
  EXPECT_NE(fresh, rearmed);
  ExpectSameInstance(*rearmed, *fresh);
  EXPECT_EQ(rearmed->transform().position(), at);
  EXPECT_EQ(rearmed->transform().GetChild(0)->position(),
            fresh->transform().GetChild(0)->position());
  h.Step();
  ExpectSameInstance(*rearmed, *fresh);  // Start ran once on each
  EXPECT_EQ(rearmed->GetComponent<Fuse>()->starts, 1);
}

TEST(InstancePool, ReArmedBodiesStartAtRestWherePlaced) {
  testing::SceneHarness h;
  Scene& scene = h.scene();
  PhysicsSystem::Of(scene);
  auto prefab = MakePiece();
  GameObject* first = scene.Instantiate(*prefab, glm::vec3(0, 5, 0), glm::quat(1, 0, 0, 0));
  first->GetComponent<RigidBody>()->SetVelocity({3, 9, 0});
  first->GetComponent<RigidBody>()->SetKinematic(true);
  h.Step(10);
  scene.Destroy(first);
  h.Step();

  const glm::vec3 apart(10, 0, 0);  // side by side, out of each other's way
  GameObject* rearmed = scene.Instantiate(*prefab, glm::vec3(2, 1, 0), glm::quat(1, 0, 0, 0));
  GameObject* fresh = scene.Instantiate(*prefab, glm::vec3(2, 1, 0) + apart, glm::quat(1, 0, 0, 0));
  ASSERT_EQ(rearmed, first);
  auto* body = rearmed->GetComponent<RigidBody>();
  EXPECT_FALSE(body->isKinematic);
  EXPECT_EQ(body->mass, 2.0f);
  EXPECT_EQ(body->velocity(), glm::vec3(0));
  EXPECT_TRUE(body->bodyId());
  EXPECT_TRUE(rearmed->GetComponent<Collider>()->shapeId());
  EXPECT_EQ(body->position(), glm::vec3(2, 1, 0));
  h.Step(5);  // both fall the same way
  EXPECT_EQ(body->position() + apart, fresh->GetComponent<RigidBody>()->position());
  EXPECT_EQ(body->velocity(), fresh->GetComponent<RigidBody>()->velocity());
}

TEST(InstancePool, ParkingAndReArmingAllocateNothingOnceWarm) {
  testing::SceneHarness h;
  Scene& scene = h.scene();
  auto prefab = MakeEffect("fx_warm");
  scene.WarmPool(*prefab, 3);
  EXPECT_EQ(scene.pool().Waiting(*prefab->root()), 3);
  auto burst = [&] {
    GameObject* made[3];
    for (GameObject*& go : made)
      go = scene.Instantiate(*prefab, glm::vec3(1), glm::quat(1, 0, 0, 0));
    h.Step();
    for (GameObject* go : made) scene.Destroy(go);
    h.Step();
  };
  burst();  // the scene's own lists reach their size
  const std::uint64_t before = ThreadAllocations();
  for (int i = 0; i < 5; ++i) burst();
  EXPECT_EQ(ThreadAllocations() - before, 0u);
  EXPECT_EQ(scene.pool().Waiting(*prefab->root()), 3);
}

// A floating "+N" label: a canvas over a text, shown and destroyed again and again. Once warm it
// is re-armed in place, laid out over its own elements, and the round trip (the layouts
// included) never reaches the heap.
TEST(InstancePool, FloatingLabelsAreReArmedAndLaidOutOffTheHeap) {
  testing::SceneHarness h;
  Scene& scene = h.scene();
  auto prefab = std::make_unique<Prefab>("fx_label");
  GameObject* root = prefab->AddObject("fx_label", nullptr);
  root->AddComponent<Canvas>()->sortOrder = 2;
  root->AddComponent<RectTransform>();
  GameObject* text = prefab->AddObject("Text", root);
  text->AddComponent<RectTransform>()->sizeDelta = glm::vec2(600, 160);
  text->AddComponent<UIText>()->text = "+0";
  scene.WarmPool(*prefab, 2);
  ASSERT_EQ(scene.pool().Waiting(*prefab->root()), 2);

  GameObject* shown = nullptr;
  auto show = [&] {
    shown = scene.Instantiate(*prefab);
    shown->GetComponentInChildren<UIText>()->text = "+10";
    h.Step();
    scene.Destroy(shown);
    h.Step();
  };
  show();
  show();  // both warmed copies used once
  const std::uint64_t before = ThreadAllocations();
  for (int i = 0; i < 4; ++i) show();
  EXPECT_EQ(ThreadAllocations() - before, 0u);

  GameObject* again = scene.Instantiate(*prefab);
  EXPECT_EQ(again, shown) << "the label was parked and taken again";
  EXPECT_EQ(again->GetComponentInChildren<UIText>()->text, "+0");
  h.Step();
  const Canvas& canvas = *again->GetComponent<Canvas>();
  EXPECT_EQ(canvas.sortOrder, 2);
  ASSERT_EQ(canvas.elements().size(), 2u);
  EXPECT_EQ(canvas.elements()[1].get(),
            again->transform().GetChild(0)->gameObject().GetComponent<RectTransform>());
}

// Freeing what is not pooled stays off the heap too: the object table's list of free ids grows
// with the table, not when a crowd's worth of objects is freed in one frame.
TEST(InstancePool, FreeingAClonedCrowdDoesNotAllocate) {
  testing::SceneHarness h;
  Scene& scene = h.scene();
  auto prefab = MakeEffect("fx_crowd");
  prefab->root()->AddComponent<Keepsake>();
  std::vector<GameObject*> crowd;
  for (int i = 0; i < 60; ++i) crowd.push_back(scene.Instantiate(*prefab));
  h.Step();
  const std::uint64_t before = ThreadAllocations();
  for (GameObject* go : crowd) scene.Destroy(go);
  h.Step();
  EXPECT_EQ(ThreadAllocations() - before, 0u);
}

TEST(InstancePool, PrefabsThatCannotBeReArmedAreClonedAndFreedAsBefore) {
  testing::SceneHarness h;
  Scene& scene = h.scene();
  LogCapture log;
  auto prefab = MakeEffect("fx_keepsake");
  prefab->root()->transform().GetChild(0)->gameObject().AddComponent<Keepsake>();
  scene.WarmPool(*prefab, 2);
  EXPECT_EQ(scene.pool().Waiting(*prefab->root()), 0);
  const uint32_t live = ObjectRegistry::LiveCount();
  GameObject* made = scene.Instantiate(*prefab);
  scene.Destroy(made);
  h.Step();
  EXPECT_EQ(ObjectRegistry::LiveCount(), live) << "freed, not kept";
  EXPECT_EQ(scene.pool().Waiting(*prefab->root()), 0);
  EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
}

TEST(InstancePool, AnInstanceThatChangedShapeIsFreedWithWhatHangsOnIt) {
  testing::SceneHarness h;
  Scene& scene = h.scene();
  auto prefab = MakeEffect("fx_shape");
  GameObject* made = scene.Instantiate(*prefab);
  Ref<GameObject> rider = h.Create("rider", made);
  scene.Destroy(made);
  h.Step();
  EXPECT_FALSE(rider);
  EXPECT_EQ(scene.pool().Waiting(*prefab->root()), 0);

  made = scene.Instantiate(*prefab);
  made->AddComponent<Keepsake>();
  scene.Destroy(made);
  h.Step();
  EXPECT_EQ(scene.pool().Waiting(*prefab->root()), 0);
}

TEST(InstancePool, DelayedDestroyParksOnTimeAndNeverReachesTheNextUse) {
  testing::SceneHarness h;
  Scene& scene = h.scene();
  auto prefab = MakeEffect("fx_delay");
  Ref<GameObject> made = scene.Instantiate(*prefab);
  scene.Destroy(made.get(), 0.5f);
  h.StepSeconds(0.4);
  EXPECT_TRUE(made);
  EXPECT_EQ(scene.pool().Waiting(*prefab->root()), 0);
  h.StepSeconds(0.2);
  EXPECT_FALSE(made);
  EXPECT_EQ(scene.pool().Waiting(*prefab->root()), 1);

  // A delayed destroy still pending when its instance goes early must not end the next user of
  // the same memory.
  GameObject* early = scene.Instantiate(*prefab);
  scene.Destroy(early, 1.0f);
  scene.Destroy(early);
  h.Step();
  Ref<GameObject> next = scene.Instantiate(*prefab);
  EXPECT_EQ(next.get(), early);
  h.StepSeconds(1.5);
  EXPECT_TRUE(next);
}

TEST(InstancePool, ParkedInstancesAreFreedWithTheirScene) {
  const uint32_t liveBefore = ObjectRegistry::LiveCount();
  auto prefab = MakeEffect("fx_unload");
  const uint32_t liveTemplate = ObjectRegistry::LiveCount();
  {
    SceneSetup setup;
    setup.loader = [](Scene&, std::string_view) { return true; };
    testing::SceneHarness h(std::move(setup));
    Scene& scene = h.scene();
    scene.WarmPool(*prefab, 2);
    GameObject* made = scene.Instantiate(*prefab);
    scene.Destroy(made);
    h.Step();
    EXPECT_EQ(scene.pool().Waiting(*prefab->root()), 2);
    // One still live when the scene unloads goes with the rest instead of being parked.
    scene.Instantiate(*prefab);
    scene.LoadScene("next");
    EXPECT_EQ(scene.pool().Waiting(*prefab->root()), 0);
    EXPECT_EQ(ObjectRegistry::LiveCount(), liveTemplate);
    scene.WarmPool(*prefab, 1);
  }
  EXPECT_EQ(ObjectRegistry::LiveCount(), liveTemplate) << "the scene's teardown frees its pool";
  prefab.reset();
  EXPECT_EQ(ObjectRegistry::LiveCount(), liveBefore);
}

}  // namespace
}  // namespace sky
