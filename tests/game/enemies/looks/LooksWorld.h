/*
 * Builds the world that the looks tests share and steps it for them. The fixture's constructor
 * loads the templates, brings up physics, navigation and the game managers, and then places
 * player, ground and platform in that order, so a test body starts with a complete level. The
 * builders put enemies under the platform, keeping the root inactive until its components and
 * references are set, because components read those fields when they wake. What they return are
 * plain structs of pointers into the harness's scene, which owns the objects. Tests then change
 * fields or send touches and advance time through the harness.
 */
#pragma once
// A level in play on a walkable ground slab (top at y = 0, nav mesh built) with the player at
// (0, 0, -12), one platform with its drag controller and camera group, the humanoid animator
// controllers and a few small templates (spinning and plain ragdolls, a hit spark, loose armour
// pieces), and builders for animated and ragdoll enemies as their templates lay them out.

#include <string>

#include <gtest/gtest.h>

#include "../../duel/GunKit.h"
#include "engine/animation/AnimationAssets.h"
#include "engine/animation/Animator.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/camera/CameraComponents.h"
#include "engine/camera/TargetGroup.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"
#include "engine/puppet/Puppet.h"
#include "engine/render/RenderAssets.h"
#include "game/GameComponents.h"
#include "game/core/GameContext.h"
#include "game/core/GameManager.h"
#include "game/core/Level.h"
#include "game/core/LevelManager.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/RagdollController.h"
#include "game/enemies/RagdollMovement.h"
#include "game/platforms/Platform.h"
#include "game/player/Player.h"
#include "game/progression/EnvironmentManager.h"
#include "game/rope/DragController.h"
#include "game/rope/RopeWrapper.h"
#include "support/GameWorld.h"
#include "support/SceneHarness.h"

namespace game::testing {

// The component refers to the children Body and Tornado by name and to the spark by its asset key,
// so a rename has to be made in both places. The root body has no gravity while the Body child
// keeps the default.
inline constexpr const char* kSpinTemplate = R"({"name": "SpinRagdoll",
  "components": [{"type": "RigidBody", "useGravity": false},
                 {"type": "Ragdol", "rb": "Body", "tornadoEffect": "Tornado",
                  "hitParticle": "TestHitSpark"}],
  "children": [{"name": "Body", "position": [0.3, 1, 0],
                "components": [{"type": "RigidBody"}, {"type": "Collider", "size": [0.4, 1, 0.3]}]},
               {"name": "Tornado"}]})";

// The templates the looks tests spawn, beside a copy of the game's animation assets.
inline void LoadLooksAssets() {
  // The first string of a pair is the asset key and the name inside the JSON is what the spawned
  // object is called. TestPlainRagdoll, for example, appears in the scene as PlainRagdoll, and
  // LoosePlate as Plate, the names by which tests look for them.
  LoadTemplates(
      {{"TestSpinRagdoll", kSpinTemplate},
       {"TestPlainRagdoll", R"({"name": "PlainRagdoll", "components": [{"type": "RigidBody"}]})"},
       {"TestHitSpark", R"({"name": "HitSpark"})"},
       {"Helmet", R"({"name": "Helmet", "components": [{"type": "RigidBody"}]})"},
       {"LoosePlate", R"({"name": "Plate", "components": [{"type": "RigidBody"}]})"}},
      /*withGameAnimations=*/true);
}

// Borrowed pointers to the parts of one enemy. They dangle once the enemy has died and a step has
// passed, so a test that goes on after a death takes a sky::Ref beforehand.
struct AnimatedEnemy {
  sky::GameObject* root = nullptr;
  Enemy* enemy = nullptr;
  EnemyController* ctrl = nullptr;
  sky::NavMeshAgent* agent = nullptr;
  sky::Animator* animator = nullptr;
  sky::Transform* body = nullptr;
  sky::RigidBody* bodyRb = nullptr;
  RopeWrapper* wrapper = nullptr;
  // Reads the state the controller last gave the animator. In the animated enemy's tests 0 is
  // standing, 1 running and 2 hanging in the grip.
  int Action() const { return animator->GetInteger("Action"); }
};

// Borrowed pointers like those above. The mesh is kept apart from the root because the agent moves
// the root while the mesh below it is turned.
struct RagdollMover {
  sky::GameObject* root = nullptr;
  RagdollController* ctrl = nullptr;
  RagdollMovement* movement = nullptr;
  sky::NavMeshAgent* agent = nullptr;
  sky::Animator* animator = nullptr;
  sky::Transform* mesh = nullptr;
  int Action() const { return animator->GetInteger("Action"); }
};

class LooksWorld : public ::testing::Test {
 protected:
  LooksWorld() {
    // The templates name their components by type, so the types are registered before the
    // templates are loaded.
    RegisterShippedTypes();
    LoadLooksAssets();
    sky::PhysicsSystem::Of(h.scene());
    sky::NavigationSystem::Of(h.scene());

    const GameManagers managers = MakeGameManagers(h, kLevels | kEnvironments);
    levels = managers.levels;
    environments = managers.environments;
    gameManager = managers.game;

    player = MakeLevelPlayer(h, levels).player;
    player->transform().SetPosition({0, 0, -12});

    // A slab 1 thick centred at -0.5 has its top at height 0, and a width of 60 reaches 30 units
    // each way, enough for the player at z = -12 and the enemies around the origin.
    sky::GameObject* ground = MakeGround(h, {0, -0.5f, 0}, {60, 1, 60});
    surface = ground->AddComponent<sky::NavMeshSurface>();
    // Googletest's fatal assertions cannot be used in a constructor, so a failed build is recorded
    // here and the setup carries on.
    EXPECT_TRUE(surface->Build());

    platformObject = h.Create("Platform");
    platform = platformObject->AddComponent<Platform>();
    platform->LookTargetGroup = h.Create("LookGroup")->AddComponent<sky::TargetGroup>();
    drag = h.Create("DragController")->AddComponent<DragController>();
    // Starts switched off, as the grab is expected to enable it and the release to disable it
    // again.
    drag->SetEnabled(false);
    platform->dragController = drag;
  }

  // Root with agent, box, Enemy and controller; the animated body (animator, kinematic rigid body,
  // capsule) and the rope wrapper below it.
  AnimatedEnemy MakeAnimated(glm::vec3 at, EnemyType type = EnemyType::Normal, float speed = 3.5f) {
    AnimatedEnemy e;
    e.root = h.Create("Goon", platformObject);
    // Kept inactive until the end of the builder. Woken earlier, the components would find speed,
    // type, wrapper and animator not yet set.
    e.root->SetActive(false);
    e.root->transform().SetPosition(at);
    e.agent = e.root->AddComponent<sky::NavMeshAgent>();
    e.agent->speed = speed;
    // High enough to reach 3.5 in about 0.035 s, so the time an enemy needs is practically
    // distance divided by speed.
    e.agent->acceleration = 100.0f;
    auto* box = e.root->AddComponent<sky::Collider>();
    box->size = {0.8f, 2.0f, 0.8f};
    // Half the height of 2 above the root, so the box stands on the root's origin and spans 0 to
    // 2.
    box->center = {0, 1, 0};
    box->isTrigger = true;
    e.enemy = e.root->AddComponent<Enemy>();
    e.enemy->enemyType = type;
    e.enemy->ragdoll = sky::AssetRef<sky::Prefab>("TestPlainRagdoll");
    e.enemy->spinRagdoll = sky::AssetRef<sky::Prefab>("TestSpinRagdoll");
    sky::GameObject* body = h.Create("Body", e.root);
    e.body = &body->transform();
    e.animator = body->AddComponent<sky::Animator>();
    e.animator->controller = sky::AssetRef<sky::AnimatorController>("Humanoid");
    e.bodyRb = body->AddComponent<sky::RigidBody>();
    e.bodyRb->isKinematic = true;
    auto* capsule = body->AddComponent<sky::Collider>();
    capsule->shape = sky::ColliderShape::Capsule;
    capsule->center = {0, 1, 0};
    capsule->radius = 0.3f;
    capsule->isTrigger = true;
    sky::GameObject* wrapperObject = h.Create("RopeWrapper", body);
    e.wrapper = wrapperObject->AddComponent<RopeWrapper>();
    // The band is inactive until a grab wakes it, which the grab test checks.
    wrapperObject->SetActive(false);
    e.enemy->ropeWrapper = e.wrapper;
    e.ctrl = e.root->AddComponent<EnemyController>();
    e.ctrl->animator = e.animator;
    e.root->SetActive(true);
    return e;
  }

  // A ragdoll enemy's walking half: controller (no puppet needed), movement, agent, the turned
  // mesh and the animator on it.
  RagdollMover MakeMover(glm::vec3 at, EnemyType type = EnemyType::Normal) {
    RagdollMover m;
    m.root = h.Create("Brute", platformObject);
    m.root->SetActive(false);
    m.root->transform().SetPosition(at);
    m.agent = m.root->AddComponent<sky::NavMeshAgent>();
    m.agent->speed = 4.0f;
    m.agent->acceleration = 100.0f;
    // Unlike the animated enemy's, this agent begins disabled, so the mover stands until something
    // switches it on.
    m.agent->SetEnabled(false);
    m.ctrl = m.root->AddComponent<RagdollController>();
    m.ctrl->enemyType = type;
    sky::GameObject* mesh = h.Create("Mesh", m.root);
    m.mesh = &mesh->transform();
    m.animator = mesh->AddComponent<sky::Animator>();
    m.animator->controller =
        sky::AssetRef<sky::AnimatorController>(type == EnemyType::Gun ? "GunHumanoid" : "Humanoid");
    m.movement = m.root->AddComponent<RagdollMovement>();
    m.movement->mesh = mesh;
    m.movement->animator = m.animator;
    if (type == EnemyType::Gun) {  // armed, or it would fight bare-handed
      MakeDuelHud(h, *gameManager);
      GiveGrapplingGun(h, *m.ctrl);
    }
    m.root->SetActive(true);
    return m;
  }

  // Steps until `done` holds or `seconds` ran out; true when it held.
  template <class Done>
  bool StepUntil(Done done, double seconds) {
    // The condition is tested before each step, so one that already holds costs no time, and once
    // more after the last step. The division is cut to whole frames, so the wait never runs longer
    // than asked.
    for (int i = 0; i < static_cast<int>(seconds / sky::testing::SceneHarness::kFrame); ++i) {
      if (done()) return true;
      h.Step();
    }
    return done();
  }

  // Straight distance between the two origins, height included. From the world origin to the
  // player it is 12.
  float ToPlayer(const sky::GameObject* o) const {
    return glm::distance(o->transform().position(), player->transform().position());
  }

  // Declared before the pointers because they refer to objects in its scene. They are not owned
  // here and need no cleanup.
  sky::testing::SceneHarness h;
  GameManager* gameManager = nullptr;
  LevelManager* levels = nullptr;
  EnvironmentManager* environments = nullptr;
  Player* player = nullptr;
  sky::NavMeshSurface* surface = nullptr;
  sky::GameObject* platformObject = nullptr;
  Platform* platform = nullptr;
  DragController* drag = nullptr;
};

}  // namespace game::testing
