/*
 * Spawns one hostage at the end of a rope and, in each physics step, lengthens or shortens that
 * rope according to a flag that ChangeDirection sets. The rope's length has no variable of its
 * own: it is read from and written to the rope object's local y scale. Start looks up the platform
 * before it spawns, because spawning lists the hostage there. Once reachedTarget is set, the rope
 * only draws in.
 */
#include "game/rescue/Pole.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/assets/AssetDatabase.h"  // the prefab lookup behind AssetRef<Prefab>
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"
#include "game/platforms/Platform.h"
#include "game/rescue/Hostage.h"
#include "game/widgets/HintBoard.h"

namespace game {
namespace {

constexpr float kPayOutSpeed = 1.5f;  // rope units per second while the handle is held
constexpr float kDrawInSpeed = 2.5f;
constexpr float kShortestRope = 1.0f;

}  // namespace

void Pole::Describe(sky::FieldSet<Pole>& f) {
  f.Field("rope", &Pole::rope)
      .Field("hostages", &Pole::hostages)
      .Field("hostagePosition", &Pole::hostagePosition)
      .Field("downTarget", &Pole::downTarget);
}

float Pole::RopeLength() const {
  // A missing rope reads as 0, which is below the shortest length, so Up returns at once.
  return rope ? rope->transform().localScale().y : 0.0f;
}

void Pole::SetRopeLength(float length) {
  if (!rope) return;
  glm::vec3 scale = rope->transform().localScale();
  scale.y = length;
  rope->transform().SetLocalScale(scale);
}

void Pole::Start() {
  platform = gameObject().GetComponentInParent<Platform>();
  SpawnHostage();
}

void Pole::SpawnHostage() {
  sky::Scene* scene = gameObject().scene();
  if (hostages.empty() || !hostagePosition || !scene) {
    sky::Log::Warning(sky::Str("Pole '", gameObject().name,
                               "': needs hostage templates and a hostagePosition; no hostage"));
    return;
  }
  const int drawn = sky::Random::Range(0, static_cast<int>(hostages.size()));
  const sky::Prefab* prefab = hostages[drawn].get();
  if (!prefab || !prefab->root()) {
    sky::Log::Warning(sky::Str("Pole '", gameObject().name, "': hostage template '",
                               hostages[drawn].name, "' not found; no hostage"));
    return;
  }
  const glm::quat tilted(glm::radians(glm::vec3(25.0f, 180.0f, 0.0f)));
  sky::GameObject* made =
      scene->Instantiate(*prefab, hostagePosition->position(), tilted, &transform());
  hostage = made->GetComponent<Hostage>();
  if (!hostage) {
    sky::Log::Warning(sky::Str("Pole '", gameObject().name, "': template '", prefab->name(),
                               "' has no Hostage on its root"));
    return;
  }
  hostage->target = hostagePosition;
  // Without a platform the hostage can still be lowered and untied; it is just not listed
  // anywhere.
  if (!platform) return;
  platform->AddMemberToGroup(&made->transform(), 1);
  platform->hostages.emplace_back(made);
}

void Pole::Down() {
  // From length 1 to the default downTarget of 3 this takes 2 / 1.5, about 1.3 seconds of holding.
  SetRopeLength(RopeLength() + kPayOutSpeed * sky::Time::fixedDeltaTime());
}

void Pole::Up(float speed) {
  // Without this test a rope that starts at 0.8 would be stretched to 1 by the max below.
  if (RopeLength() <= kShortestRope) return;
  // With a step of 0.02 s at speed 2.5, a rope at 1.03 would fall to 0.98; the max stops it at 1.
  SetRopeLength(std::max(kShortestRope, RopeLength() - speed * sky::Time::fixedDeltaTime()));
}

void Pole::ChangeDirection(bool value) {
  down = value;
}

void Pole::FixedUpdate() {
  Hostage* tied = hostage.get();
  if (!reachedTarget && tied) {
    if (down) {
      if (RopeLength() < downTarget) {
        if (tied->emojiCry) tied->emojiCry->SetActive(false);
        if (tied->emojiHappy) tied->emojiHappy->SetActive(true);
        Down();
        return;
      }
      // Set once, this keeps later steps out of the block, so the untying, the hint and the list
      // removal happen a single time.
      reachedTarget = true;
      tied->Untie();
      if (HintBoard* hints = HintBoard::Of()) hints->Done(Hint::HoldPole);
      if (Platform* p = platform.get()) {
        // Removed before CheckPersonLeft, so that call runs on a list without this hostage.
        std::erase(p->hostages, sky::Ref<sky::GameObject>(&tied->gameObject()));
        p->CheckPersonLeft();
      }
      return;
    }
    if (tied->emojiHappy) tied->emojiHappy->SetActive(false);
    if (tied->emojiCry) tied->emojiCry->SetActive(true);
  }
  // Reached when the handle is let go, when there is no hostage, and after the untying even if the
  // handle is still held.
  Up(kDrawInSpeed);
}

}  // namespace game
