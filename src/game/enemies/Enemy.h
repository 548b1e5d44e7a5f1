#pragma once
// Root of an animated (non-puppet) enemy or the boss: registers with its platform, plays the sick
// effect while wrapped, switches its face, and dies into a plain or spinning ragdoll.

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/assets/Fields.h"
#include "engine/assets/Prefab.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/enemies/EnemyType.h"

namespace sky {
class MeshRenderer;
}

namespace game {

class Platform;
class Player;
class RopeWrapper;

class Enemy : public sky::Component {
 public:
  EnemyType enemyType = EnemyType::Normal;
  sky::Ref<Player> player;
  sky::Ref<Platform> platform;
  sky::Ref<RopeWrapper> ropeWrapper;
  std::vector<std::string> faceMat;  // face material names: 0 normal, 1 grabbed
  sky::Ref<sky::MeshRenderer> faceMesh;
  sky::AssetRef<sky::Prefab> ragdoll;
  sky::AssetRef<sky::Prefab> spinRagdoll;
  sky::AssetRef<sky::Prefab> holeEffect;
  sky::Ref<sky::Transform> head;
  bool oneTime = true;
  glm::quat ropeWrapStartRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 ropeWrapStartScale{1.0f};
  float startY = 0.0f;
  Direction direction = Direction::None;
  sky::Ref<sky::Transform> ragdollTarget;
  float reForce = 0.0f;
  sky::SequenceHandle scaleHead;

  static void Describe(sky::FieldSet<Enemy>& f);

  // Shows the head props and starts the head pulse, once per wrap.
  void StartSickEffect();
  // Hides the props, resets head and wrapper and allows the effect again.
  void StopSickEffect();
  // Face material `matIndex` (0 normal, 1 grabbed).
  void ChangeFace(int matIndex);
  // Replaced by a ragdoll (spinning when `deathPosition` is given), leaves its platform's lists.
  // The ragdoll is one of the bodies made in Start: posing and showing it allocates nothing.
  void Death(sky::Transform* deathPosition);
  // Head swelling between about 1.2 and 1.4, one step per physics step until stopped.
  sky::Sequence ScaleHeadSequence();

  // Platform registration, camera group, wrapper rest pose and start height; makes the death
  // bodies (about 40 objects each) and parks them inactive.
  void Start() override;
  // Starts the sick effect while wrapped.
  void Update() override;

 private:
  // The parked copy of `prefab` shown at the pose; a fresh copy if none was parked.
  sky::GameObject* TakeBody(sky::Ref<sky::GameObject>& parked,
                            const sky::AssetRef<sky::Prefab>& prefab, const glm::vec3& position,
                            const glm::quat& rotation);

  bool dead_ = false;  // two blows in the frame of the death leave one body, not two
  // Death bodies made with the level: inactive root objects, awake (the puppet built its parts
  // and pose), never drawn, simulated or found by scans until a death shows one. The one not
  // used, or both if the enemy never dies, go with the level.
  sky::Ref<sky::GameObject> plainBody_;
  sky::Ref<sky::GameObject> spinBody_;
};

}  // namespace game
