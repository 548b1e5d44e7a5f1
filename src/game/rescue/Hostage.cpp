/*
 * Runs a hostage's pose, emoji and movement from captivity to rescue. Start splits on hostageType:
 * a hanging hostage hands control to its HostageController body, while any other follows the
 * target in FixedUpdate. A tied hostage is freed through Untie and a hanging one by its body
 * calling Happy directly, so both end in Happy, which reports to the rig if there is one and
 * starts the confetti.
 */
#include "game/rescue/Hostage.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/animation/Animator.h"
#include "engine/assets/AssetDatabase.h"  // the prefab lookup behind AssetRef<Prefab>
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "game/rescue/HangingTurbo.h"
#include "game/rescue/HostageController.h"

namespace game {
namespace {

constexpr float kFollowSpeed = 5.0f;    // units per second towards the rope end
constexpr float kFollowReached = 0.1f;  // closer than this it stops following
constexpr float kTurnFactor = 5.0f;     // slerp factor per second towards the player
constexpr float kConfettiDelay = 1.0f;
constexpr float kConfettiSeconds = 1.5f;  // its object outlives the particles, then is pooled

void Show(const sky::Ref<sky::GameObject>& object, bool visible) {
  if (object) object->SetActive(visible);
}

// Takes degrees, with pitch about X and yaw about Y; roll stays zero.
glm::quat Euler(float pitch, float yaw) {
  return glm::quat(glm::radians(glm::vec3(pitch, yaw, 0.0f)));
}

}  // namespace

void Hostage::Describe(sky::FieldSet<Hostage>& f) {
  f.Field("target", &Hostage::target)
      .Field("animator", &Hostage::animator)
      .Field("emojiHappy", &Hostage::emojiHappy)
      .Field("emojiCry", &Hostage::emojiCry)
      .Field("emojiCool", &Hostage::emojiCool)
      .Field("face", &Hostage::face)
      .Field("rope", &Hostage::rope)
      .Field("confetti", &Hostage::confetti)
      .Field("help", &Hostage::help)
      .Field("happyFace", &Hostage::happyFace)
      .Field("hostageType", &Hostage::hostageType);
}

void Hostage::SetState(int state) {
  if (animator) animator->SetInteger("state", state);
}

void Hostage::Start() {
  sky::WarmPool(confetti.get(), 1);  // one rescue per hostage
  HostageController* body = gameObject().GetComponentInChildren<HostageController>();
  if (hostageType == HostageType::Hang) {
    Show(rope, false);
    SetState(2);
    // Makes the body dynamic and grabbable. It uses the rigid body that the controller fetched in
    // its Awake.
    if (body) body->EnableControl();
  } else {
    Show(rope, true);
    SetState(1);
    followTarget = true;
    if (body) body->controllable = false;  // a tied hostage is lowered, never grabbed
  }
  Show(emojiCry, true);
}

void Hostage::FixedUpdate() {
  const float dt = sky::Time::fixedDeltaTime();
  if (followTarget && target) {
    const glm::vec3 from = transform().position();
    const glm::vec3 to = target->position();
    const float distance = glm::distance(from, to);
    // Inside this radius the hostage stays put instead of chasing tiny offsets. followTarget
    // remains set, so it moves again as soon as the rope end gets further away.
    if (distance > kFollowReached) {
      const float step = kFollowSpeed * dt;
      // Moves at constant speed without overshooting. With dt 0.02 the step is 0.1, so at distance
      // 0.5 it covers a fifth of the way; a distance no longer than the step lands exactly on the
      // target.
      transform().SetPosition(distance <= step ? to : from + (to - from) * (step / distance));
    }
  }
  if (rotate) {
    // Each step turns by a share of the angle still left, so the turn eases out. With dt 0.02 the
    // share is 0.1, and 180 degrees left become 162, then 145.8. The cap at 1 keeps a long step
    // from turning past the goal.
    transform().SetRotation(
        glm::slerp(transform().rotation(), Euler(0.0f, 180.0f), glm::min(1.0f, kTurnFactor * dt)));
  }
}

void Hostage::Untie() {
  Show(rope, false);
  // Must be cleared, or FixedUpdate would go on pulling the freed hostage to the rope end.
  followTarget = false;
  transform().SetParent(nullptr);
  rotate = true;
  Happy();
}

void Hostage::Happy() {
  if (face && !happyFace.empty()) {
    if (auto* renderer = face->GetComponent<sky::MeshRenderer>()) renderer->SetMaterial(happyFace);
  }
  SetState(3);
  Show(help, false);
  Show(emojiCry, false);
  // The cool emoji takes the place of both others, so the happy one is switched off too.
  Show(emojiHappy, false);
  Show(emojiCool, true);
  // Needs the rig recorded through SetParent; a tied hostage has none to tell and goes straight to
  // the confetti.
  if (hostageType == HostageType::Hang && parent) {
    if (auto* rig = parent->gameObject().GetComponent<HangingTurbo>()) rig->HostageSaved();
  }
  StartSequence(SpawnConfettiSequence());
}

void Hostage::SetParent(sky::Transform* rig) {
  parent = rig;
}

void Hostage::SetTurbo(sky::Transform* value) {
  turbo = value;
  // The turbo becomes a child of the hostage and keeps its world position, so hanging it on causes
  // no jump. Passing null just clears the reference.
  if (turbo) turbo->SetParent(&transform(), true);
}

void Hostage::ChangeTurboParent() {
  // Called when the wrapped body is let go, before it falls, so that later movement of the hostage
  // does not carry the turbo along.
  if (turbo) turbo->SetParent(nullptr, true);
}

sky::Sequence Hostage::SpawnConfettiSequence() {
  co_await sky::Wait(kConfettiDelay);
  const sky::Prefab* prefab = confetti.get();
  sky::Scene* scene = gameObject().scene();
  if (!prefab || !prefab->root() || !scene) co_return;
  // The position is read after the wait, so the burst appears where the hostage is by then.
  // Destroy is given a delay, which lets the sequence end here without waiting for the particles.
  scene->Destroy(scene->Instantiate(*prefab, transform().position(), Euler(-90.0f, 0.0f)),
                 kConfettiSeconds);
}

}  // namespace game
