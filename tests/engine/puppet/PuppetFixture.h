#pragma once
// A scene with physics, a wide ground slab (top at y = 0) and helpers to make and read puppets.

#include <gtest/gtest.h>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Fields.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"
#include "engine/puppet/Puppet.h"
#include "support/SceneHarness.h"

namespace sky::testing {

// Counts the get-up handlers that reach its object through SendMessage.
class GetUpProbe : public Component {
 public:
  int back = 0;
  int front = 0;
  void OnGetUpBack() { ++back; }
  void OnGetUpFront() { ++front; }
  static void Describe(FieldSet<GetUpProbe>& f) {
    f.Message("OnGetUpBack", &GetUpProbe::OnGetUpBack)
        .Message("OnGetUpFront", &GetUpProbe::OnGetUpFront);
  }
};

class PuppetFixture : public ::testing::Test {
 protected:
  PuppetFixture() {
    RegisterPuppetComponents();
    ComponentRegistry::Register<GetUpProbe>("GetUpProbe");
    PhysicsSystem::Of(h.scene());
    GameObject* ground = h.Create("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    Collider* c = ground->AddComponent<Collider>();
    c->size = {60, 1, 60};
  }

  Puppet* MakePuppet(glm::vec3 position, glm::quat rotation = glm::quat(1, 0, 0, 0),
                     GameObject* parent = nullptr) {
    GameObject* go = h.Create("Enemy Puppet", parent);
    go->transform().SetPositionAndRotation(position, rotation);
    Puppet* p = go->AddComponent<Puppet>();
    probe = go->AddComponent<GetUpProbe>();
    p->onGetUpBack().Connect([this] { ++signalBack; });
    p->onGetUpFront().Connect([this] { ++signalFront; });
    return p;
  }

  // The game's knock: limp for a moment, then alive again so that it recovers by itself.
  void Knock(Puppet* p) {
    p->SetState(PuppetState::Dead);
    h.StepSeconds(0.1);
    p->SetState(PuppetState::Alive);
  }

  // Steps until the puppet follows its pose again, at most `seconds`; false on time-out.
  bool StepUntilStanding(Puppet* p, double seconds) {
    for (double t = 0; t < seconds; t += SceneHarness::kFrame) {
      h.Step();
      if (p->mode() == PuppetMode::Following) return true;
    }
    return false;
  }

  static glm::vec3 Pos(const GameObject* go) { return go->transform().position(); }

  SceneHarness h;
  GetUpProbe* probe = nullptr;
  int signalBack = 0;
  int signalFront = 0;
};

}  // namespace sky::testing
