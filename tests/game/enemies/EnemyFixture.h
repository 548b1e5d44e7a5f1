#pragma once
// A platform on a ground slab (top at y = 0, ground layer 9) in a scene in play, with a player,
// a drag controller and a camera group, and a builder for ragdoll enemies whose three body parts
// (hips, spine, head) carry their muscles, rope bend and rope wrapper as the templates do.

#include <gtest/gtest.h>

#include "../GrabTouch.h"
#include "engine/camera/TargetGroup.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"
#include "engine/puppet/Puppet.h"
#include "game/GameComponents.h"
#include "game/core/GameContext.h"
#include "game/core/GameManager.h"
#include "game/enemies/Armors.h"
#include "game/enemies/Muscle.h"
#include "game/enemies/RagdollController.h"
#include "game/platforms/Platform.h"
#include "game/player/Player.h"
#include "game/rope/DragController.h"
#include "game/rope/RopeWrapper.h"
#include "support/GameWorld.h"
#include "support/SceneHarness.h"

namespace game::testing {

struct RagdollEnemy {
  sky::GameObject* root = nullptr;
  RagdollController* ctrl = nullptr;
  sky::Puppet* puppet = nullptr;
  sky::GameObject* pose = nullptr;
  sky::ConfigurableJoint* joint = nullptr;
  Muscle* hips = nullptr;
  Muscle* spine = nullptr;
  Muscle* head = nullptr;
  sky::GameObject* spinParticle = nullptr;

  // A type other than head or spine gives the hips.
  Muscle* Part(MuscleType type) const {
    return type == MuscleType::Head ? head : type == MuscleType::Spine ? spine : hips;
  }
};

// The defaults describe a normal enemy with three health that wakes at once. The armor flag
// matters for the armored type alone, since other types get no Armors component.
struct RagdollSetup {
  glm::vec3 position{0.0f};
  EnemyType type = EnemyType::Normal;
  int health = 3;
  bool armorPieces = false;  // Armored: an Armors component that still reports pieces
  bool wake = true;          // false: left asleep, for a test to add to the enemy first
};

class EnemyFixture : public ::testing::Test {
 protected:
  static constexpr int kGroundLayer = 9;

  EnemyFixture() {
    sky::RegisterPhysicsComponents();
    sky::RegisterPuppetComponents();
    RegisterGameComponents();
    sky::PhysicsSystem::Of(h.scene());

    ground = MakeGround(h, {0, -0.5f, 0}, {60, 1, 60});
    ground->layer = kGroundLayer;

    gameManager = MakeGameManagers(h, kNoSiblings).game;

    player = h.Create("Player")->AddComponent<Player>();
    player->transform().SetPosition({0, 0, -12});
    player->Controllable = true;

    platformObject = h.Create("Platform");
    group = h.Create("LookGroup")->AddComponent<sky::TargetGroup>();
    drag = h.Create("DragController")->AddComponent<DragController>();
    drag->SetEnabled(false);
    platform = platformObject->AddComponent<Platform>();
    platform->LookTargetGroup = group;
    platform->dragController = drag;
  }

  // Built under an inactive root so that the puppet adopts the spelled-out parts.
  RagdollEnemy MakeRagdoll(const RagdollSetup& setup = {}) {
    RagdollEnemy e;
    e.root = h.Create("Enemy", platformObject);
    e.root->SetActive(false);
    e.root->transform().SetPosition(setup.position);
    e.ctrl = e.root->AddComponent<RagdollController>();
    e.ctrl->enemyType = setup.type;
    e.ctrl->health = setup.health;
    if (setup.type == EnemyType::Armored) {
      e.root->AddComponent<Armors>()->armored = setup.armorPieces;
    }

    sky::GameObject* jointObject = h.Create("Joint", e.root);
    jointObject->AddComponent<sky::RigidBody>()->isKinematic = true;
    e.joint = jointObject->AddComponent<sky::ConfigurableJoint>();
    e.joint->xMotion = e.joint->yMotion = e.joint->zMotion = sky::JointMotion::Locked;

    e.pose = h.Create("Pose", e.root);
    sky::GameObject* hipsBone = h.Create("Hips", e.pose);
    hipsBone->transform().SetLocalPosition({0, 1.0f, 0});
    sky::GameObject* spineBone = h.Create("Spine", hipsBone);
    spineBone->transform().SetLocalPosition({0, 0.35f, 0});
    h.Create("Head", spineBone)->transform().SetLocalPosition({0, 0.4f, 0});

    sky::GameObject* puppetObject = h.Create("Puppet", e.root);
    e.puppet = puppetObject->AddComponent<sky::Puppet>();
    e.puppet->target = &e.pose->transform();
    e.puppet->description.propBone.clear();
    e.hips = MakePart(puppetObject, "Hips", MuscleType::Hip, {0, 1.0f, 0}, nullptr);
    e.spine = MakePart(puppetObject, "Spine", MuscleType::Spine, {0, 1.35f, 0}, e.hips);
    e.head = MakePart(puppetObject, "Head", MuscleType::Head, {0, 1.75f, 0}, e.spine);

    e.spinParticle = h.Create("SpinParticle", e.root);
    e.spinParticle->SetActive(false);
    e.ctrl->puppet = e.puppet;
    e.ctrl->pose = e.pose;
    e.ctrl->spine = &e.spine->gameObject();
    e.ctrl->spinParticle = e.spinParticle;
    e.ctrl->joint = e.joint;
    e.root->SetActive(setup.wake);
    return e;
  }

  // The first frames: the enemies register; then they get the level's player and the platform's
  // drag controller, which in a level come from the game manager and the platform's start.
  void Settle(std::initializer_list<RagdollEnemy*> enemies) {
    // The assignments come after the two frames because start-up code would otherwise overwrite
    // them. An enemy made later needs its own call.
    h.Step(2);
    for (RagdollEnemy* e : enemies) e->ctrl->player = player;
    platform->dragController = drag;
  }

  // A grab as the muscle's touch handlers see it: down, the wrap completing, and up.
  void Grab(Muscle* part) { SendTouchDown(*part); }
  void CompleteWrap(Muscle* part) {
    part->ropeWrapper->wrapped = true;
    SendTouchDrag(*part);
  }
  void Release(Muscle* part) { SendTouchUp(*part); }

  static sky::RigidBody* Body(Muscle* part) { return part->GetComponent<sky::RigidBody>(); }
  static glm::vec3 Pos(const sky::Component* c) { return c->transform().position(); }

  int Count(const sky::GameObject* enemy) const {
    int n = 0;
    for (const auto& e : platform->enemies) n += e.get() == enemy;
    return n;
  }
  int CountControl(RagdollController* ctrl) const {
    int n = 0;
    for (const auto& c : platform->controllables) n += c.get() == ctrl;
    return n;
  }

  sky::testing::SceneHarness h;
  sky::GameObject* ground = nullptr;
  GameManager* gameManager = nullptr;
  Player* player = nullptr;
  sky::GameObject* platformObject = nullptr;
  Platform* platform = nullptr;
  sky::TargetGroup* group = nullptr;
  DragController* drag = nullptr;

 private:
  Muscle* MakePart(sky::GameObject* puppetObject, const char* name, MuscleType type,
                   glm::vec3 local, Muscle* parent) {
    sky::GameObject* go = h.Create(name, puppetObject);
    go->tag = "Muscle";
    go->transform().SetLocalPosition(local);
    sky::Collider* c = go->AddComponent<sky::Collider>();
    c->shape = sky::ColliderShape::Box;
    c->size = type == MuscleType::Head ? glm::vec3(0.25f) : glm::vec3(0.3f, 0.34f, 0.2f);
    go->AddComponent<sky::RigidBody>()->mass = 5.0f;
    // The hips have no parent and so no joint here, which makes them the free root of the chain.
    if (parent) {
      sky::ConfigurableJoint* j = go->AddComponent<sky::ConfigurableJoint>();
      // Locked linear motion keeps neighbouring parts from pulling apart, while each angle may
      // bend up to 30 degrees either way.
      j->xMotion = j->yMotion = j->zMotion = sky::JointMotion::Locked;
      j->angularXMotion = j->angularYMotion = j->angularZMotion = sky::JointMotion::Limited;
      j->lowAngularXLimit = -30.0f;
      j->highAngularXLimit = 30.0f;
      j->angularYLimit = 30.0f;
      j->angularZLimit = 30.0f;
      // The parent must already have its rigid body, or the joint would be given a null one.
      j->connectedBody = Body(parent);
    }
    Muscle* m = go->AddComponent<Muscle>();
    m->muscleType = type;
    // Both rope children start hidden. The enemy's root is still inactive while they are made, so
    // they are in place before the muscle wakes.
    h.Create("RopeBend", go)->SetActive(false);
    sky::GameObject* wrapper = h.Create("RopeWrapper", go);
    wrapper->AddComponent<RopeWrapper>();
    wrapper->SetActive(false);
    return m;
  }
};

}  // namespace game::testing
