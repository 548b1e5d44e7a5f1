// One physics step of a platform with 8 ragdoll-like enemies (11 capsule bodies and 10 limited
// joints each: 88 bodies, 80 joints) tumbling, plus the 8 ray casts a step of the game makes
// (landing tests). Kept tumbling by throwing the heap up again every three seconds. Measured on
// the bare world and through the scene's physics system (components, pose sync, write-back).

#include <benchmark/benchmark.h>

#include <random>

#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Scene.h"

namespace sky {
namespace {

constexpr float kStep = 0.02f;
constexpr int kEnemies = 8;
constexpr int kRethrowSteps = 150;

// One bone of the ragdoll: where its centre sits relative to the pelvis, its capsule, and the
// bone it hangs from (-1 for the pelvis).
struct Bone {
  glm::vec3 at;
  float radius, height;
  int parent;
};
// Parents must come before their children, since both scene constructors look the parent up among
// the bones already made. Index 1 must stay the spine: the landing rays start there.
constexpr Bone kBones[] = {
    {{0, 0, 0}, 0.16f, 0.45f, -1},                                                  // pelvis
    {{0, 0.45f, 0}, 0.15f, 0.5f, 0},                                                // spine
    {{0, 0.9f, 0}, 0.12f, 0.3f, 1},                                                 // head
    {{-0.3f, 0.6f, 0}, 0.07f, 0.35f, 1},                                            // upper arms
    {{0.3f, 0.6f, 0}, 0.07f, 0.35f, 1},    {{-0.3f, 0.25f, 0}, 0.06f, 0.35f, 3},    // lower arms
    {{0.3f, 0.25f, 0}, 0.06f, 0.35f, 4},   {{-0.12f, -0.4f, 0}, 0.09f, 0.45f, 0},   // upper legs
    {{0.12f, -0.4f, 0}, 0.09f, 0.45f, 0},  {{-0.12f, -0.85f, 0}, 0.07f, 0.45f, 7},  // lower legs
    {{0.12f, -0.85f, 0}, 0.07f, 0.45f, 8},
};
// Bones are stored flat, enemy after enemy, so bone b of enemy e sits at e * kBoneCount + b; the
// spine of enemy 2 is 2 * 11 + 1 = 23.
constexpr int kBoneCount = sizeof(kBones) / sizeof(kBones[0]);

// Pelvis start in rows of four, 2 apart in x and 3 apart in z: enemy 5 gets x = -3 + 2 * 1 = -1
// and z = -1.5 + 3 * 1 = 1.5.
glm::vec3 EnemySpot(int e) {
  return {-3.0f + 2.0f * float(e % 4), 2.0f, -1.5f + 3.0f * float(e / 4)};
}

struct WorldScene {
  PhysicsWorld world;
  std::vector<BodyId> bodies;
  // A fixed seed gives each new scene the same series of throws, which keeps runs comparable.
  std::mt19937 random{11};
  int steps = 0;

  WorldScene() {
    ShapeDef platform;
    platform.halfExtents = {8, 0.5f, 8};
    // Half the box's height down, so its top face lies at y = 0.
    platform.local.position = {0, -0.5f, 0};
    // Must match the 1u << 9 mask of the rays in Tick.
    platform.layer = 9;
    world.CreateShape({}, platform);
    for (int e = 0; e < kEnemies; ++e) {
      // Index of this enemy's pelvis. Parent numbers in kBones count from there: for enemy 2 first
      // is 22, so the head's parent 1 is body 23.
      const size_t first = bodies.size();
      for (const Bone& bone : kBones) {
        BodyDef def;
        def.pose.position = EnemySpot(e) + bone.at;
        def.mass = 2.0f;
        const BodyId b = world.CreateBody(def);
        ShapeDef capsule;
        capsule.type = ShapeType::Capsule;
        capsule.radius = bone.radius;
        capsule.height = bone.height;
        world.CreateShape(b, capsule);
        if (bone.parent >= 0) {
          JointDef j;
          j.body = b;
          j.connectedBody = bodies[first + bone.parent];
          // Halfway from this bone's centre to its parent's, in the bone's own space; that holds
          // because bodies start unrotated. For the head: (0.45 - 0.9) * 0.5 = -0.225 in y.
          j.anchor = (kBones[bone.parent].at - bone.at) * 0.5f;
          j.xMotion = j.yMotion = j.zMotion = JointMotion::Locked;
          j.angularXMotion = j.angularYMotion = j.angularZMotion = JointMotion::Limited;
          j.lowAngularXLimit = -0.6f;
          j.highAngularXLimit = 1.2f;
          j.angularYLimit = j.angularZLimit = 0.5f;
          world.CreateJoint(j);
        }
        bodies.push_back(b);
      }
    }
  }

  // Throws each ragdoll upwards at 3 to 9 with a random sideways drift. All its bones share one
  // linear velocity, so it leaves as a whole instead of its joints being yanked apart; the spin is
  // drawn per bone.
  void Rethrow() {
    std::uniform_real_distribution<float> spread(-3.0f, 3.0f);
    for (int e = 0; e < kEnemies; ++e) {
      const glm::vec3 v(spread(random), 6.0f + spread(random), spread(random));
      for (int b = 0; b < kBoneCount; ++b) {
        world.SetLinearVelocity(bodies[e * kBoneCount + b], v);
        world.SetAngularVelocity(bodies[e * kBoneCount + b], glm::vec3(spread(random)));
      }
    }
  }

  int Tick() {
    // The counter is tested before it is raised, so the very first tick throws, then ticks 150,
    // 300 and so on.
    if (steps++ % kRethrowSteps == 0) Rethrow();
    world.Step(kStep);
    int grounded = 0;
    ShapeHit hit;
    for (int e = 0; e < kEnemies; ++e) {
      const glm::vec3 spine = world.GetPose(bodies[e * kBoneCount + 1]).position;
      // Adds one for each spine with the platform at most 1.8 below it; the mask leaves other
      // layers out.
      grounded += world.Raycast(spine, {0, -1, 0}, 1.8f, {1u << 9}, &hit);
    }
    return grounded;
  }
};

void BM_WorldStepEightRagdolls(benchmark::State& state) {
  WorldScene scene;
  // 60 ticks of 0.02 s are 1.2 s, and include the first throw.
  for (int i = 0; i < 60; ++i) scene.Tick();  // into the tumble
  int grounded = 0;
  for (auto _ : state) grounded += scene.Tick();
  // Using the sum keeps the compiler from dropping the ray results as dead code.
  benchmark::DoNotOptimize(grounded);
  state.counters["bodies"] = scene.world.BodyCount();
  state.counters["joints"] = scene.world.JointCount();
}
BENCHMARK(BM_WorldStepEightRagdolls)->Unit(benchmark::kMillisecond);

// The same heap built from components, stepped through the scene's physics system.
struct ComponentScene {
  Scene scene;
  // Bound to the scene above, so it must be declared after it: members are initialised in
  // declaration order.
  PhysicsSystem& physics = PhysicsSystem::Of(scene);
  std::vector<RigidBody*> spines;
  std::vector<RigidBody*> all;
  std::mt19937 random{11};
  int steps = 0;

  ComponentScene() {
    GameObject* platform = scene.CreateGameObject("Platform");
    platform->layer = 9;
    platform->transform().SetPosition({0, -0.5f, 0});
    // Full size here, where ShapeDef takes half extents: the same 16 x 1 x 16 box.
    platform->AddComponent<Collider>()->size = {16, 1, 16};
    for (int e = 0; e < kEnemies; ++e) {
      GameObject* root = scene.CreateGameObject("Enemy");
      std::vector<GameObject*> made;
      for (const Bone& bone : kBones) {
        GameObject* go = scene.CreateGameObject("Bone", &root->transform());
        go->transform().SetPosition(EnemySpot(e) + bone.at);
        RigidBody* rb = go->AddComponent<RigidBody>();
        rb->mass = 2.0f;
        Collider* c = go->AddComponent<Collider>();
        c->shape = ColliderShape::Capsule;
        c->radius = bone.radius;
        c->height = bone.height;
        if (bone.parent >= 0) {
          ConfigurableJoint* j = go->AddComponent<ConfigurableJoint>();
          // `made` holds this enemy's bones only, so the parent number indexes it without an
          // offset.
          j->connectedBody = made[bone.parent]->GetComponent<RigidBody>();
          j->anchor = (kBones[bone.parent].at - bone.at) * 0.5f;
          j->xMotion = j->yMotion = j->zMotion = JointMotion::Locked;
          j->angularXMotion = j->angularYMotion = j->angularZMotion = JointMotion::Limited;
          // Limits are in degrees here and in radians in WorldScene; -35 degrees is about -0.61
          // radians.
          j->lowAngularXLimit = -35.0f;
          j->highAngularXLimit = 70.0f;
          j->angularYLimit = j->angularZLimit = 30.0f;
        }
        made.push_back(go);
        all.push_back(rb);
      }
      spines.push_back(made[1]->GetComponent<RigidBody>());
    }
  }

  int Tick() {
    if (steps++ % kRethrowSteps == 0) {
      std::uniform_real_distribution<float> spread(-3.0f, 3.0f);
      for (int e = 0; e < kEnemies; ++e) {
        const glm::vec3 v(spread(random), 6.0f + spread(random), spread(random));
        // Sets the linear velocity only, with no spin as in WorldScene, so the two heaps do not
        // move identically.
        for (int b = 0; b < kBoneCount; ++b) all[e * kBoneCount + b]->SetVelocity(v);
      }
    }
    // Steps the physics system directly rather than through a scene frame, so the other work of a
    // frame stays out of the timing.
    physics.OnFixedStep(kStep);
    int grounded = 0;
    for (RigidBody* spine : spines) {
      grounded += Physics::Raycast(spine->position(), {0, -1, 0}, nullptr, 1.8f, 1u << 9);
    }
    return grounded;
  }
};

void BM_SceneStepEightRagdolls(benchmark::State& state) {
  ComponentScene scene;
  for (int i = 0; i < 60; ++i) scene.Tick();
  int grounded = 0;
  for (auto _ : state) grounded += scene.Tick();
  benchmark::DoNotOptimize(grounded);
  state.counters["bodies"] = scene.physics.world().BodyCount();
  state.counters["joints"] = scene.physics.world().JointCount();
}
BENCHMARK(BM_SceneStepEightRagdolls)->Unit(benchmark::kMillisecond);

// The touch ray-cast alone: 8 rays into the heap (what a frame of input and aiming costs).
void BM_EightRaycastsIntoTheHeap(benchmark::State& state) {
  // The heap is stepped only before the timed loop, so every iteration casts the same rays into
  // the same frozen poses.
  WorldScene scene;
  for (int i = 0; i < 60; ++i) scene.Tick();
  ShapeHit hit;
  int hits = 0;
  for (auto _ : state) {
    for (int r = 0; r < 8; ++r) {
      // Parallel rays along +z, one apart from x = -4 to 3. They start in front of the platform's
      // edge at z = -8 and run 1 above its top, so they can only meet ragdolls. The reported time
      // covers all eight.
      hits += scene.world.Raycast({-4.0f + float(r), 1.0f, -10.0f}, {0, 0, 1}, 100.0f, {}, &hit);
    }
  }
  benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_EightRaycastsIntoTheHeap)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sky

BENCHMARK_MAIN();
