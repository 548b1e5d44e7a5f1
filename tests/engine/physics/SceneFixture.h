/*
 * Gives scene tests a harness scene, the physics system belonging to it, and builders that place
 * named boxes and balls. The builders just add components and set fields, so a test can still
 * adjust them before it steps. Log attaches a recorder whose maps fill from physics callbacks, and
 * the test reads them by the other object's name. Attach it before the event of interest, as it
 * counts nothing earlier.
 */
#pragma once
// Scene-level physics tests: a harness scene with builders for bodies and colliders, and a
// component that records the physics callbacks its object receives.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"
#include "support/SceneHarness.h"

namespace sky::test {

// Counts the callbacks by the other side's object name.
class EventLog : public Component {
 public:
  std::map<std::string, int> enters, exits, triggerEnters, triggerExits;
  // Holds the latest contact enter from whichever object, so a later one overwrites it.
  Collision lastEnter;

  void OnCollisionEnter(const Collision& c) override {
    ++enters[c.gameObject->name];
    lastEnter = c;
  }
  void OnCollisionExit(const Collision& c) override { ++exits[c.gameObject->name]; }
  void OnTriggerEnter(Collider& other) override { ++triggerEnters[other.gameObject().name]; }
  void OnTriggerExit(Collider& other) override { ++triggerExits[other.gameObject().name]; }

  int Total() const {
    int n = 0;
    for (const auto* m : {&enters, &exits, &triggerEnters, &triggerExits}) {
      for (const auto& [name, count] : *m) n += count;
    }
    return n;
  }
};

class PhysicsScene : public ::testing::Test {
 public:
  sky::testing::SceneHarness h;
  // Must stay declared after `h`, whose scene it is initialised from.
  PhysicsSystem& physics = PhysicsSystem::Of(h.scene());

  Collider* AddBox(GameObject* go, glm::vec3 size, bool trigger = false) {
    Collider* c = go->AddComponent<Collider>();
    c->size = size;
    c->isTrigger = trigger;
    return c;
  }

  GameObject* StaticBox(const std::string& name, glm::vec3 at, glm::vec3 size,
                        bool trigger = false) {
    GameObject* go = h.Create(name);
    go->transform().SetPosition(at);
    AddBox(go, size, trigger);
    return go;
  }

  GameObject* Ground(float top = 0.0f) {
    // The box is 1 high, so its centre sits half a unit under `top`.
    return StaticBox("Ground", {0, top - 0.5f, 0}, {40, 1, 40});
  }

  GameObject* Ball(const std::string& name, glm::vec3 at, float radius = 0.5f,
                   bool kinematic = false) {
    GameObject* go = h.Create(name);
    go->transform().SetPosition(at);
    RigidBody* rb = go->AddComponent<RigidBody>();
    rb->isKinematic = kinematic;
    Collider* c = go->AddComponent<Collider>();
    c->shape = ColliderShape::Sphere;
    c->radius = radius;
    return go;
  }

  static EventLog* Log(GameObject* go) {
    // Returns a log already present, so calling this twice neither loses counts nor adds a second
    // recorder.
    EventLog* log = go->GetComponent<EventLog>();
    return log ? log : go->AddComponent<EventLog>();
  }
};

}  // namespace sky::test
