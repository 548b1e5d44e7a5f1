#pragma once
// A platform world on the shipped content: the boss and bonus platform templates, their boss,
// items, prizes and chests, under real physics and animation, with a player that has the
// collider tagged "Player" a thrown boss item must reach.

#include <gtest/gtest.h>

#include "../platforms/PlatformWorld.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"
#include "game/boss/BossController.h"
#include "game/boss/BossItem.h"
#include "support/GameWorld.h"

namespace game::testing {

class EncounterWorld : public PlatformWorld {
 protected:
  EncounterWorld() {
    RegisterShippedTypes();
    static const bool loaded = sky::AssetDatabase::Instance().LoadAll(SKY_ASSETS_DIR);
    EXPECT_TRUE(loaded);
    sky::PhysicsSystem::Of(h.scene());
    player->gameObject().tag = "Player";
    player->gameObject().AddComponent<sky::RigidBody>()->isKinematic = true;
    auto* body = player->gameObject().AddComponent<sky::Collider>();
    body->shape = sky::ColliderShape::Capsule;
    body->radius = 0.35f;
    body->height = 1.8f;
    body->center = {0.0f, 0.9f, 0.0f};
  }

  // The platform template `name` at the origin with the player standing on its mark (or, not
  // `arrived`, still on its way).
  Platform* Load(const char* name, bool arrived = true) {
    const sky::Prefab* prefab = sky::AssetDatabase::Instance().FindPrefab(name);
    EXPECT_NE(prefab, nullptr) << name;
    if (!prefab) return nullptr;
    sky::GameObject* made =
        h.scene().Instantiate(*prefab, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    Platform* platform = made->GetComponent<Platform>();
    player->currentPlatform = arrived ? platform : nullptr;
    player->platform = platform;
    if (sky::Transform* mark = made->transform().Find("PlayerTarget")) {
      player->transform().SetPosition(mark->position());
    }
    h.Step(3);  // the spawner's first items wake a frame after it
    return platform;
  }

  std::vector<BossItem*> Items(bool ownedByPlayer) {
    std::vector<BossItem*> out;
    for (BossItem* item : h.scene().FindObjectsOfType<BossItem>()) {
      if (item->belongsToPlayer == ownedByPlayer) out.push_back(item);
    }
    return out;
  }

  // Steps until `done` or `seconds` have passed; true when `done`.
  template <class Done>
  bool StepUntil(Done done, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) {
      if (done()) return true;
      h.Step();
    }
    return done();
  }
};

}  // namespace game::testing
