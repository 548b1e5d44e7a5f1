#include "game/widgets/UICoin.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/animation/Animator.h"
#include "engine/assets/Fields.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameContext.h"
#include "game/core/GameManager.h"
#include "game/feedback/SoundManager.h"
#include "game/feedback/TapticManager.h"
#include "game/widgets/SpreadCollectable.h"

namespace game {
namespace {

constexpr float kLifetime = 2.5f;  // longer than both waits (at most 2 s): every icon pulses once
// Each arriving icon ticks a step higher than the last, up to kTickSteps steps.
constexpr float kTickStep = 0.06f;
constexpr int kTickSteps = 10;
constexpr float kTickVolume = 0.6f;

// Moves `rt` under `parent` so that it stays where it is drawn. Anchors and pivot sit at the
// centre, so the anchored position is the offset from the parent's centre. Elements that were
// never laid out (no canvas) keep their offset.
void ReparentInPlace(sky::RectTransform& rt, sky::GameObject& parent) {
  const sky::RectTransform* to = parent.GetComponent<sky::RectTransform>();
  const bool placed = rt.laidOut() && to && to->laidOut() && to->pixelScale() > 0.0f;
  const glm::vec2 offset =
      placed ? (rt.screenRect().center() - to->screenRect().center()) / to->pixelScale()
             : rt.anchoredPosition;
  rt.transform().SetParent(&parent.transform(), true);
  rt.anchorMin = rt.anchorMax = rt.pivot = glm::vec2(0.5f);
  rt.anchoredPosition = offset;
}

}  // namespace

void UICoin::Describe(sky::FieldSet<UICoin>& f) {
  (void)f;  // all of its state is drawn or found at run time
}

void UICoin::Start() {
  SpreadCollectable* burst = gameObject().GetComponentInParent<SpreadCollectable>();
  if (!burst) {
    sky::Log::Warning(sky::Str("UICoin '", gameObject().name, "' is not inside a coin burst"));
    sky::Destroy(&gameObject());
    return;
  }
  spreadCollectable = burst;
  euler = transform().localEulerAngles();
  euler.z = sky::Random::Range(0.0f, 360.0f);
  randomDelay = sky::Random::Range(0.8f, 1.0f);
  if (sky::GameObject* target = burst->targetObject.get()) {
    animator = target->GetComponent<sky::Animator>();
  }
  transform().SetLocalEulerAngles(euler);
  transform().SetLocalScale(glm::vec3(burst->startSize));
  StartSequence(SendSequence());
}

sky::Sequence UICoin::SendSequence() {
  sky::Destroy(&gameObject(), kLifetime);
  SpreadCollectable* burst = spreadCollectable.get();
  sky::RectTransform* rt = GetComponent<sky::RectTransform>();
  if (!burst || !rt) co_return;
  if (transform().parent() != &burst->transform()) ReparentInPlace(*rt, burst->gameObject());
  // One draw per statement, so every compiler draws them in the same order (y first).
  const float dy = sky::Random::Range(-burst->spreadRangeY, burst->spreadRangeY);
  const float dx = sky::Random::Range(-burst->spreadRangeX, burst->spreadRangeX);
  spreadPosition = rt->anchoredPosition + glm::vec2(dx, dy);
  co_await sky::Wait(randomDelay);

  burst = spreadCollectable.get();
  sky::GameObject* target = burst ? burst->targetObject.get() : nullptr;
  if (target) ReparentInPlace(*rt, *target);
  isSpread = false;
  co_await sky::Wait(randomDelay);

  if (sky::Animator* pulse = animator.get()) pulse->Play("CollectableScale");
  GameContext::Of(*this).haptics().Impact(HapticTypes::LightImpact, 0.0f, 1);
  Tick();
}

void UICoin::Tick() {
  SpreadCollectable* burst = spreadCollectable.get();
  if (!burst) return;
  // Steps of a fixed size, so the few pitches are resampled once and reused.
  const int step = std::min(burst->arrived++, kTickSteps);
  SoundManager& sound = GameContext::Of(*this).sound();
  sound.PlaySingle(sound.coin, kTickVolume, 1.0f + kTickStep * static_cast<float>(step));
}

void UICoin::LateUpdate() {
  SpreadCollectable* burst = spreadCollectable.get();
  sky::RectTransform* rt = GetComponent<sky::RectTransform>();
  if (!burst || !rt) return;
  const float dt = sky::Time::deltaTime();
  if (isSpread) {
    const float t = std::clamp(dt * static_cast<float>(burst->spreadSpeed), 0.0f, 1.0f);
    rt->anchoredPosition += (spreadPosition - rt->anchoredPosition) * t;
    return;
  }
  const float k = dt * static_cast<float>(burst->speed);
  rt->anchoredPosition -= rt->anchoredPosition * std::clamp(k, 0.0f, 1.0f);
  transform().SetLocalRotation(glm::slerp(transform().localRotation(),
                                          glm::quat(1.0f, 0.0f, 0.0f, 0.0f), std::min(k, 1.0f)));
  const glm::vec3 scale = transform().localScale();
  if (scale.x >= 0.0f) transform().SetLocalScale(scale - glm::vec3(dt));
}

}  // namespace game
