// The anchor ragdoll workload, twice: through the engine (puppets, scene, Physics::Raycast) and on
// raw Bullet with nothing around it (the floor any engine on Bullet pays). Same bodies, joints,
// drop, throws and landing rays in both.
//
//   ragdoll_bench floor|engine N [R] [SLEEP] [ORDER]   runs N steps of one stack with R
//                                      ragdolls (8, a multiple of 8) and prints a JSON line (set-up
//                                      is done before the count starts; N = 0 measures set-up
//                                      alone, for callgrind differences). SLEEP: the floor's sleep
//                                      time in seconds (default the engine's, 1 s). ORDER: how the
//                                      bodies go into the world (below)
//   ragdoll_bench [benchmark flags]    Google Benchmark timings of both
//
// tools/bench/ragdoll-vs-floor runs both under callgrind and prints instructions per step.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"
#include "engine/puppet/Puppet.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace {

// ---- The workload ------------------------------------------------------------------------------
// A static 20 x 1 x 20 floor; 8 ragdolls of 11 capsules (1.8 m humanoids) dropped with the pelvis
// 2.2 m up in a 4 x 2 grid; every 50 steps one ragdoll in turn is thrown by an impulse on its
// pelvis; one 1.7 m landing ray down from every pelvis each step; steps of 1/50 s.
// More ragdolls come as more such tiles of 8, each on its own floor 30 m along x from the last
// (too far apart to touch), so every ragdoll does the same physical work at any count and the
// cost per ragdoll shows what the stack adds as the world grows.

constexpr int kTile = 8;           // ragdolls per floor
constexpr float kTileGap = 30.0f;  // floor centre to floor centre
// Bullet's sleep timer is one global (gDeactivationTime, 2 s by default): the floor runs at the
// engine's sleep settings (1.6 u/s, 2.5 rad/s, 1 s) so both stacks do the same physical work.
constexpr float kEngineSleepTime = 1.0f;
constexpr float kStep = 0.02f;
constexpr int kThrowEvery = 50;
constexpr float kRayLength = 1.7f;
const glm::vec3 kThrow{3.0f, 60.0f, 1.0f};

struct Part {
  const char* bone;
  int parent;              // index of the part it is jointed to, -1 for the pelvis
  glm::vec3 center;        // capsule centre, relative to the pelvis
  glm::vec3 pivot;         // joint to the parent, relative to the pelvis
  float radius, cylinder;  // cylinder: length of the straight part, caps excluded
  bool alongX;             // arms lie along x, the rest along y
  bool hinge;              // elbows and knees
  float mass;
};

const Part kParts[11] = {
    {"Pelvis", -1, {0, 0, 0}, {0, 0, 0}, 0.15f, 0.20f, false, false, 8},
    {"Spine", 0, {0, 0.35f, 0}, {0, 0.15f, 0}, 0.15f, 0.28f, false, false, 8},
    {"Head", 1, {0, 0.75f, 0}, {0, 0.60f, 0}, 0.10f, 0.05f, false, false, 2},
    {"UpperArm.L", 1, {-0.35f, 0.45f, 0}, {-0.18f, 0.45f, 0}, 0.05f, 0.33f, true, false, 2},
    {"LowerArm.L", 3, {-0.70f, 0.45f, 0}, {-0.53f, 0.45f, 0}, 0.04f, 0.25f, true, true, 2},
    {"UpperArm.R", 1, {0.35f, 0.45f, 0}, {0.18f, 0.45f, 0}, 0.05f, 0.33f, true, false, 2},
    {"LowerArm.R", 5, {0.70f, 0.45f, 0}, {0.53f, 0.45f, 0}, 0.04f, 0.25f, true, true, 2},
    {"UpperLeg.L", 0, {-0.18f, -0.45f, 0}, {-0.18f, -0.15f, 0}, 0.07f, 0.45f, false, false, 2},
    {"LowerLeg.L", 7, {-0.18f, -1.05f, 0}, {-0.18f, -0.75f, 0}, 0.05f, 0.37f, false, true, 2},
    {"UpperLeg.R", 0, {0.18f, -0.45f, 0}, {0.18f, -0.15f, 0}, 0.07f, 0.45f, false, false, 2},
    {"LowerLeg.R", 9, {0.18f, -1.05f, 0}, {0.18f, -0.75f, 0}, 0.05f, 0.37f, false, true, 2},
};
// Cone joints swing 45 degrees each way and twist 90; hinges bend 0..144 degrees.
constexpr float kSwing = 45.0f, kTwist = 90.0f, kHingeBend = 144.0f;

glm::vec3 TileCentre(int tile) {
  return {kTileGap * float(tile), 0.0f, 0.0f};
}

glm::vec3 PelvisStart(int ragdoll) {
  const int r = ragdoll % kTile;
  return TileCentre(ragdoll / kTile) +
         glm::vec3{-6.0f + 4.0f * float(r % 4), 2.2f, r < 4 ? -3.0f : 3.0f};
}

// The ragdoll each tile throws at this step, or -1 for none.
int ThrownInTile(int step) {
  return step % kThrowEvery == 0 ? (step / kThrowEvery) % kTile : -1;
}

// The order bodies and joints go into the world. Bullet's islands, pairs and solver rows follow
// it, and a settling pile of ragdolls is chaotic: a different order alone keeps a different number
// of bodies awake. The engine adds every new body of a frame first and their joints after.
//   ragdoll:  each ragdoll's bodies and joints, ragdoll after ragdoll (the floor's default)
//   batched:  all ragdolls' bodies, then all joints (the engine's order; the floor only)
//   reversed: as the stack's default, the ragdolls last to first (both stacks)
enum class Order { Ragdoll, Batched, Reversed };

struct Setup {
  int ragdolls = kTile;
  float floorSleepTime = kEngineSleepTime;
  Order order = Order::Ragdoll;
};

// The ragdoll built in place `i` of the stack's creation order.
int BuiltAt(int i, const Setup& setup) {
  return setup.order == Order::Reversed ? setup.ragdolls - 1 - i : i;
}

struct Totals {
  int rayHits = 0;
  long awakeBodySteps = 0;  // summed over steps: how many bodies were awake after each
};

// ---- Raw Bullet ------------------------------------------------------------------------------

class RawFloor {
 public:
  explicit RawFloor(const Setup& setup) {
    gDeactivationTime = setup.floorSleepTime;
    world_.setGravity(btVector3(0, -9.81f, 0));
    for (int t = 0; t < setup.ragdolls / kTile; ++t) {
      const glm::vec3 c = TileCentre(t);
      AddBody(std::make_unique<btBoxShape>(btVector3(10, 0.5f, 10)), 0.0f,
              btTransform(btQuaternion::getIdentity(), btVector3(c.x, -0.5f, c.z)));
    }
    pelvises_.resize(size_t(setup.ragdolls));
    for (int i = 0; i < setup.ragdolls; ++i) {
      const int r = BuiltAt(i, setup);
      pelvises_[size_t(r)] = AddRagdoll(PelvisStart(r), setup.order != Order::Batched);
    }
    for (const PendingJoint& j : pending_) Join(*j.parent, *j.child, *j.part, j.base);
    pending_.clear();
  }
  ~RawFloor() {
    for (auto& j : joints_) world_.removeConstraint(j.get());
    for (auto& b : bodies_) world_.removeRigidBody(b.get());
  }

  void Step(int step, Totals& totals) {
    if (const int thrown = ThrownInTile(step); thrown >= 0) {
      for (size_t t = 0; t < pelvises_.size(); t += kTile) {
        btRigidBody* p = pelvises_[t + size_t(thrown)];
        p->activate(true);
        p->applyCentralImpulse(btVector3(kThrow.x, kThrow.y, kThrow.z));
      }
    }
    world_.stepSimulation(kStep, 1, kStep);
    for (btRigidBody* p : pelvises_) {
      const btVector3 from = p->getCenterOfMassPosition();
      const btVector3 to = from - btVector3(0, kRayLength, 0);
      btCollisionWorld::ClosestRayResultCallback ray(from, to);
      world_.rayTest(from, to, ray);
      totals.rayHits += ray.hasHit() ? 1 : 0;
    }
    for (auto& b : bodies_) totals.awakeBodySteps += b->getInvMass() > 0 && b->isActive();
  }

 private:
  btRigidBody* AddBody(std::unique_ptr<btCollisionShape> shape, float mass, const btTransform& t) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
    info.m_startWorldTransform = t;
    bodies_.push_back(std::make_unique<btRigidBody>(info));
    shapes_.push_back(std::move(shape));
    world_.addRigidBody(bodies_.back().get());
    return bodies_.back().get();
  }

  struct PendingJoint {
    btRigidBody* parent;
    btRigidBody* child;
    const Part* part;
    btVector3 base;
  };

  // The pelvis. `joinNow` false: the joints wait in pending_ for every body to be added.
  btRigidBody* AddRagdoll(glm::vec3 pelvis, bool joinNow) {
    const btVector3 base(pelvis.x, pelvis.y, pelvis.z);
    btRigidBody* made[11];
    for (int i = 0; i < 11; ++i) {
      const Part& p = kParts[i];
      btTransform t(btQuaternion::getIdentity(),
                    base + btVector3(p.center.x, p.center.y, p.center.z));
      if (p.alongX) t.setRotation(btQuaternion(btVector3(0, 0, 1), SIMD_HALF_PI));
      made[i] = AddBody(std::make_unique<btCapsuleShape>(p.radius, p.cylinder), p.mass, t);
      made[i]->setDamping(0.05f, 0.85f);
      made[i]->setSleepingThresholds(1.6f, 2.5f);
      if (p.parent < 0) continue;
      if (joinNow) {
        Join(*made[p.parent], *made[i], p, base);
      } else {
        pending_.push_back({made[p.parent], made[i], &p, base});
      }
    }
    return made[0];
  }

  void Join(btRigidBody& parent, btRigidBody& child, const Part& p, const btVector3& base) {
    const btTransform pivot(btQuaternion::getIdentity(),
                            base + btVector3(p.pivot.x, p.pivot.y, p.pivot.z));
    const btTransform inParent = parent.getWorldTransform().inverse() * pivot;
    const btTransform inChild = child.getWorldTransform().inverse() * pivot;
    std::unique_ptr<btTypedConstraint> joint;
    if (p.hinge) {
      auto hinge = std::make_unique<btHingeConstraint>(parent, child, inParent, inChild);
      hinge->setLimit(0.0f, glm::radians(kHingeBend));
      joint = std::move(hinge);
    } else {
      auto cone = std::make_unique<btConeTwistConstraint>(parent, child, inParent, inChild);
      cone->setLimit(glm::radians(kSwing), glm::radians(kSwing), glm::radians(kTwist));
      joint = std::move(cone);
    }
    world_.addConstraint(joint.get(), true);
    joints_.push_back(std::move(joint));
  }

  btDefaultCollisionConfiguration configuration_;
  btCollisionDispatcher dispatcher_{&configuration_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &configuration_};
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::vector<std::unique_ptr<btRigidBody>> bodies_;
  std::vector<std::unique_ptr<btTypedConstraint>> joints_;
  std::vector<btRigidBody*> pelvises_;
  std::vector<PendingJoint> pending_;
};

// ---- Through the engine ------------------------------------------------------------------------

// The workload's ragdoll as a puppet build sheet: bone origins at the joint pivots, the capsule
// hanging off each.
sky::PuppetDescription WorkloadDescription() {
  sky::PuppetDescription d;
  d.hipsBone = "Pelvis";
  d.spineBone = "Spine";
  d.propBone.clear();
  for (const Part& p : kParts) {
    sky::PuppetBodyDesc b;
    b.bone = p.bone;
    b.parent = p.parent >= 0 ? kParts[p.parent].bone : "";
    b.position = p.pivot;
    b.capsuleCenter = p.center - p.pivot;
    b.radius = p.radius;
    b.length = p.cylinder + 2.0f * p.radius;
    b.capsuleAxis = p.alongX ? 0 : 1;
    b.mass = p.mass;
    if (p.hinge) {
      // Bends about the bone's z (the arms lie along x, the legs along y, both bend in the
      // plane of the body as the raw hinge does). The raw hinge measures the child against the
      // parent, the engine's joint (on the child) the parent against the child: the raw
      // 0..144 degrees is -144..0 here. With 0..144 the knees and elbows bent the other way
      // from the floor's, and those ragdolls landed and rocked awake a quarter longer.
      b.twistAxis = {0, 0, 1};
      b.swingAxis = {1, 0, 0};
      b.lowTwist = -kHingeBend;
      b.highTwist = 0.0f;
      b.swing1 = b.swing2 = 0.0f;
    } else {
      // The raw cone's frame is the world's: it twists about x.
      b.twistAxis = {1, 0, 0};
      b.swingAxis = {0, 1, 0};
      b.lowTwist = -kTwist;
      b.highTwist = kTwist;
      b.swing1 = b.swing2 = kSwing;
    }
    d.bodies.push_back(b);
  }
  return d;
}

// The engine's drag d scales a velocity by 1 / (1 + d dt) per step, Bullet's damping c by
// (1 - c)^dt: the d that damps alike at the workload's step.
float DragFor(float bulletDamping) {
  return (1.0f / std::pow(1.0f - bulletDamping, kStep) - 1.0f) / kStep;
}

// Bullet multiplies its default frictions (0.5 x 0.5); the engine averages the two sides.
constexpr float kFriction = 0.25f;

class EngineWorkload {
 public:
  explicit EngineWorkload(const Setup& setup) {
    sky::RegisterPuppetComponents();
    physics_ = &sky::PhysicsSystem::Of(*scene_);
    for (int t = 0; t < setup.ragdolls / kTile; ++t) {
      sky::GameObject* floor = scene_->CreateGameObject("Floor");
      floor->transform().SetPosition(TileCentre(t) + glm::vec3{0, -0.5f, 0});
      sky::Collider* ground = floor->AddComponent<sky::Collider>();
      ground->size = {20, 1, 20};
      ground->friction = kFriction;
    }
    const sky::PuppetDescription description = WorkloadDescription();
    puppets_.resize(size_t(setup.ragdolls));
    for (int i = 0; i < setup.ragdolls; ++i) {
      const int r = BuiltAt(i, setup);
      sky::GameObject* go = scene_->CreateGameObject("Ragdoll");
      go->transform().SetPosition(PelvisStart(r));
      go->SetActive(false);  // Awake builds the parts: set up first
      sky::Puppet* puppet = go->AddComponent<sky::Puppet>();
      puppet->description = description;
      puppet->state = sky::PuppetState::Dead;  // limp from the start
      go->SetActive(true);
      puppets_[size_t(r)] = puppet;
    }
    scene_->Frame(0.0);  // builds the parts; no step yet
    for (sky::Puppet* p : puppets_) {
      sky::RigidBody* pelvis = p->hips()->GetComponent<sky::RigidBody>();
      pelvises_.push_back(pelvis);
      for (const sky::PuppetBody& b : p->bodies()) {
        // The raw floor's damping (Bullet's 0.05 linear, 0.85 angular) as per-second drag.
        b.rigidbody->SetDrag(DragFor(0.05f));
        b.rigidbody->SetAngularDrag(DragFor(0.85f));
        b.collider->friction = kFriction;
      }
    }
  }

  void Step(int step, Totals& totals) {
    if (const int thrown = ThrownInTile(step); thrown >= 0) {
      for (size_t t = 0; t < pelvises_.size(); t += kTile) {
        pelvises_[t + size_t(thrown)]->AddForce(kThrow, sky::ForceMode::Impulse);
      }
    }
    scene_->Frame(kStep);
    sky::RaycastHit hit;
    for (sky::RigidBody* p : pelvises_) {
      totals.rayHits += sky::Physics::Raycast(p->worldCenterOfMass(), {0, -1, 0}, &hit, kRayLength);
    }
    // The step's awake bodies (the workload has no kinematic ones), as the floor counts them.
    totals.awakeBodySteps += long(physics_->world().AwakeBodies().size());
  }

  uint64_t FixedSteps() const { return scene_->clock().fixedStepCount(); }

 private:
  std::unique_ptr<sky::Scene> scene_ = std::make_unique<sky::Scene>();
  sky::PhysicsSystem* physics_ = nullptr;
  std::vector<sky::Puppet*> puppets_;
  std::vector<sky::RigidBody*> pelvises_;
};

template <class Stack>
int RunOnce(const char* name, int steps, const Setup& setup) {
  Stack stack(setup);
  Totals totals;
  const auto start = std::chrono::steady_clock::now();
  for (int s = 0; s < steps; ++s) stack.Step(s, totals);
  const double us =
      std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
  const double per = steps > 0 ? double(steps) : 1.0;
  std::printf(
      "{\"stack\":\"%s\",\"steps\":%d,\"ragdolls\":%d,\"us_per_step\":%.1f,"
      "\"ray_hits\":%d,\"awake_bodies\":%.1f}\n",
      name, steps, setup.ragdolls, us / per, totals.rayHits, double(totals.awakeBodySteps) / per);
  return 0;
}

template <class Stack>
void BM_Workload(benchmark::State& state) {
  Stack stack(Setup{int(state.range(0))});
  Totals totals;
  int step = 0;
  for (auto _ : state) stack.Step(step++, totals);
  state.counters["awake"] = double(totals.awakeBodySteps) / std::max(step, 1);
  state.counters["ray_hits"] = double(totals.rayHits) / std::max(step, 1);
}
BENCHMARK(BM_Workload<RawFloor>)
    ->Name("BM_RagdollRawBulletFloor")
    ->Arg(8)
    ->Arg(64)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Workload<EngineWorkload>)
    ->Name("BM_RagdollEngine")
    ->Arg(8)
    ->Arg(64)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && (std::strcmp(argv[1], "floor") == 0 || std::strcmp(argv[1], "engine") == 0)) {
    const int steps = argc >= 3 ? std::atoi(argv[2]) : 1000;
    Setup setup;
    if (argc >= 4) setup.ragdolls = std::atoi(argv[3]);
    if (argc >= 5) setup.floorSleepTime = float(std::atof(argv[4]));
    const char* order = argc >= 6 ? argv[5] : "ragdoll";
    const bool engine = argv[1][0] == 'e';
    if (std::strcmp(order, "batched") == 0 && !engine) {
      setup.order = Order::Batched;
    } else if (std::strcmp(order, "reversed") == 0) {
      setup.order = Order::Reversed;
    } else if (std::strcmp(order, "ragdoll") != 0) {
      std::fprintf(stderr, "ragdoll_bench: order is ragdoll, reversed or (floor) batched\n");
      return 2;
    }
    if (setup.ragdolls <= 0 || setup.ragdolls % kTile != 0 || !(setup.floorSleepTime > 0.0f)) {
      std::fprintf(stderr,
                   "ragdoll_bench: ragdolls must be a positive multiple of %d and the "
                   "sleep time positive\n",
                   kTile);
      return 2;
    }
    if (argv[1][0] == 'f') return RunOnce<RawFloor>("raw-bullet", steps, setup);
    return RunOnce<EngineWorkload>("engine", steps, setup);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
