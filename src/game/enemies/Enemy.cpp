/*
 * Gives an animated enemy its wrapped look and replaces it with a ragdoll when it dies. Start
 * enters it in its parent platform's enemy list, records the wrapper's rest pose and the start
 * height, and parks the death bodies. Update polls the wrapper and starts the head pulse, with
 * oneTime holding back a second pulse until StopSickEffect allows it again. Death shows one of the
 * bodies, and for a throw copies direction, reForce and ragdollTarget into it, so these must be
 * set before Death is called.
 */
#include "game/enemies/Enemy.h"

#include <algorithm>

#include "engine/assets/AssetDatabase.h"  // the prefab lookup behind AssetRef<Prefab>
#include "engine/camera/TargetGroup.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "game/core/GameContext.h"
#include "game/core/GameManager.h"
#include "game/core/IControllable.h"
#include "game/core/Level.h"
#include "game/core/LevelManager.h"
#include "game/enemies/Ragdoll.h"
#include "game/platforms/Platform.h"
#include "game/player/Player.h"
#include "game/rope/RopeWrapper.h"

namespace game {

namespace {

constexpr float kPulseStep = 0.01f;
constexpr float kPulseHigh = 1.4f;
constexpr float kPulseLow = 1.2f;
constexpr float kHoleMaxRise = 0.5f;      // above the start height, a throw leaves no hole
constexpr float kHoleLift = 0.2f;         // the mark floats this far above the floor
constexpr float kHoleLifetime = 2.0f;     // seconds
constexpr float kRagdollLifetime = 3.0f;  // seconds, except on the leaning tower

// Every head child that is a prop (not an always-on accessory) shown or hidden.
void SetHeadPropsActive(sky::Transform* head, bool active) {
  if (!head) return;
  for (sky::Transform* child : head->children()) {
    if (child->gameObject().CompareTag("Accessory")) continue;
    child->gameObject().SetActive(active);
  }
}

}  // namespace

void Enemy::Describe(sky::FieldSet<Enemy>& f) {
  // The strings are the stored keys and need not match the members: "ragdol" and "spinRagdol" fill
  // ragdoll and spinRagdoll. Members left out here are runtime state.
  f.Field("enemyType", &Enemy::enemyType)
      .Field("ropeWrapper", &Enemy::ropeWrapper)
      .Field("faceMat", &Enemy::faceMat)
      .Field("faceMesh", &Enemy::faceMesh)
      .Field("ragdol", &Enemy::ragdoll)
      .Field("spinRagdol", &Enemy::spinRagdoll)
      .Field("holeEffect", &Enemy::holeEffect)
      .Field("head", &Enemy::head)
      .Field("oneTime", &Enemy::oneTime);
}

void Enemy::StartSickEffect() {
  // Update calls this on every frame in which the wrapper is wrapped. Without this gate each of
  // those frames would start another pulse, and scaleHead would hold only the newest handle.
  if (!oneTime) return;
  SetHeadPropsActive(head.get(), true);
  scaleHead = StartSequence(ScaleHeadSequence());
  oneTime = false;
}

void Enemy::StopSickEffect() {
  SetHeadPropsActive(head.get(), false);
  StopSequence(scaleHead);
  if (head) head->SetLocalScale(glm::vec3(1.0f));
  if (ropeWrapper) {
    ropeWrapper->transform().SetLocalRotation(ropeWrapStartRotation);
    ropeWrapper->transform().SetLocalScale(ropeWrapStartScale);
  }
  oneTime = true;
  if (ropeWrapper) ropeWrapper->DisableWrap();
}

void Enemy::ChangeFace(int matIndex) {
  if (!faceMesh) return;
  // EnemyController passes 0 and 1, so faceMat needs two entries to show both faces. With one
  // entry, index 1 logs the error and the face stays as it was.
  if (matIndex < 0 || matIndex >= static_cast<int>(faceMat.size())) {
    sky::Log::Error(sky::Str("Enemy '", gameObject().name, "': no face material ", matIndex,
                             " (faceMat has ", faceMat.size(), ")"));
    return;
  }
  faceMesh->SetMaterial(faceMat[matIndex]);
}

void Enemy::Death(sky::Transform* deathPosition) {
  if (dead_) return;
  dead_ = true;
  Platform* plat = platform.get();
  if (plat) {
    if (plat->LookTargetGroup) plat->LookTargetGroup->RemoveMember(transform());
    std::erase(plat->enemies, sky::Ref<sky::GameObject>(&gameObject()));
  }

  sky::GameObject* body = nullptr;
  if (deathPosition) {
    body = TakeBody(spinBody_, spinRagdoll, deathPosition->position(), deathPosition->rotation());
    if (body) {
      if (Ragdoll* spinning = body->GetComponentInChildren<Ragdoll>(true)) {
        // The throw was stored on this enemy beforehand; EnemyController does it in
        // CheckThrowDirection just before it calls Death.
        spinning->target = ragdollTarget;
        spinning->direction = direction;
        spinning->reForce = reForce;
      }
    } else {
      sky::Log::Error(sky::Str("Enemy '", gameObject().name, "': no spinRagdol template '",
                               spinRagdoll.name, "'"));
    }
    const glm::vec3 at = deathPosition->position();
    // Only a drop near the start height, with no side and no target, leaves a hole. With startY
    // 2.0 the limit is 2.5: a body at 2.4 puts the mark at 2.2, one at 2.6 leaves none.
    const bool lowAndPlain =
        at.y <= startY + kHoleMaxRise && !ragdollTarget && direction == Direction::None;
    if (lowAndPlain && holeEffect) {
      const glm::quat flat = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
      sky::GameObject* hole =
          sky::Instantiate(*holeEffect, glm::vec3(at.x, startY + kHoleLift, at.z), flat);
      sky::Destroy(hole, kHoleLifetime);
    }
  } else if (ragdoll.get()) {
    body = TakeBody(plainBody_, ragdoll, transform().position(), transform().rotation());
  } else {
    sky::Log::Error(
        sky::Str("Enemy '", gameObject().name, "': no ragdol template '", ragdoll.name, "'"));
  }

  const bool towerKeepsBodies = plat && plat->platformType == PlatformType::Pisa;
  if (body && !towerKeepsBodies) sky::Destroy(body, kRagdollLifetime);

  if (plat) {
    // EnemyController::OnDestroy erases the same entry again later, which then finds nothing to
    // remove.
    if (IControllable* control = gameObject().GetComponent<IControllable>()) {
      std::erase(plat->controllables, sky::Ref<IControllable>(control));
    }
  }
  if (player) player->SetThrowPointParent();
  sky::Destroy(&gameObject());
  // Comes last, when both platform lists have already lost this enemy.
  if (plat) plat->CheckPersonLeft();
}

sky::GameObject* Enemy::TakeBody(sky::Ref<sky::GameObject>& parked,
                                 const sky::AssetRef<sky::Prefab>& prefab,
                                 const glm::vec3& position, const glm::quat& rotation) {
  sky::GameObject* body = parked.get();
  // Cleared on first use, so a parked body is handed out once. Any further call instantiates the
  // template, or returns null if there is none.
  parked.reset();
  if (!body) {
    const sky::Prefab* made = prefab.get();
    return made ? sky::Instantiate(*made, position, rotation) : nullptr;
  }
  // Posed while inactive, so its bodies are made where it shows up, with no jump.
  body->transform().SetPositionAndRotation(position, rotation);
  body->SetActive(true);
  return body;
}

sky::Sequence Enemy::ScaleHeadSequence() {
  // From a scale of 1.0 the head takes about 40 steps of 0.01 to reach 1.4. Then reach turns true
  // and keeps it shrinking until it is no longer above 1.2; that step only clears reach, and
  // growth resumes. Without the flag the scale would jitter around 1.4.
  bool reach = false;
  for (;;) {
    if (head) {
      const glm::vec3 scale = head->localScale();
      if (!reach && scale.x < kPulseHigh) {
        head->SetLocalScale(scale + glm::vec3(kPulseStep));
      } else if (scale.x > kPulseLow) {
        reach = true;
        head->SetLocalScale(scale - glm::vec3(kPulseStep));
      } else {
        reach = false;
      }
    }
    co_await sky::NextFixedStep();
  }
}

void Enemy::Start() {
  // The death templates are read now, with the level, not from disk in the frame of the death,
  // and the bodies are copied and woken now: a death in play only poses and shows one.
  sky::WarmPool(holeEffect.get(), 3);  // the holes of a crowd's deaths within their life
  if (sky::Scene* scene = gameObject().scene()) {
    const glm::vec3 at = transform().position();
    const glm::quat facing = transform().rotation();
    if (const sky::Prefab* plain = ragdoll.get())
      plainBody_ = scene->InstantiateParked(*plain, at, facing);
    if (const sky::Prefab* spin = spinRagdoll.get())
      spinBody_ = scene->InstantiateParked(*spin, at, facing);
  }
  player = GameContext::Of(*this).player();
  sky::Transform* parent = transform().parent();
  platform = parent ? parent->gameObject().GetComponent<Platform>() : nullptr;
  if (Platform* plat = platform.get()) {
    // Death erases this entry by comparing references, so it has to refer to the enemy's own
    // object.
    plat->enemies.emplace_back(&gameObject());
    if (plat->LookTargetGroup) plat->LookTargetGroup->AddMember(transform(), 1.0f, 1.0f);
  } else {
    sky::Log::Error(sky::Str("Enemy '", gameObject().name, "': its parent has no Platform"));
  }
  if (ropeWrapper) {
    ropeWrapStartRotation = ropeWrapper->transform().localRotation();
    ropeWrapStartScale = ropeWrapper->transform().localScale();
  }
  startY = transform().position().y;
}

void Enemy::Update() {
  if (ropeWrapper && ropeWrapper->wrapped) StartSickEffect();
}

}  // namespace game
