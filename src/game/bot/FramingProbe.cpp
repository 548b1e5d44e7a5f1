#include "game/bot/FramingProbe.h"

#include <algorithm>

#include <glm/vec3.hpp>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/puppet/Puppet.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/core/GameContext.h"
#include "game/core/GameManager.h"
#include "game/core/Level.h"
#include "game/core/LevelManager.h"
#include "game/enemies/RagdollController.h"
#include "game/platforms/Platform.h"
#include "game/player/Player.h"

namespace game {
namespace {

// A standing enemy is this tall at scale 1 (the boss is scaled up from it).
constexpr float kEnemyHeight = 1.8f;

// The part of the screen the fight must keep to: clear of the caption band on top and the banner
// band below, as the live camera keeps them.
struct FramedBand {
  float top = 0.0f;
  float bottom = 0.0f;
  bool Inside(const glm::vec3& screen) const {
    const float h = static_cast<float>(sky::Screen::height());
    return screen.z > 0.0f && screen.x >= 0.0f && screen.y >= top * h &&
           screen.x <= static_cast<float>(sky::Screen::width()) && screen.y <= (1.0f - bottom) * h;
  }
};

FramedBand BandOf(sky::Scene* scene) {
  sky::CameraBrain* brain = scene ? scene->GetSystem<sky::CameraBrain>() : nullptr;
  const sky::VirtualCamera* live = brain ? brain->live() : nullptr;
  return live ? FramedBand{live->topInset, live->bottomInset} : FramedBand{};
}

// Every solid collider's box under `object` inside the band.
bool CollidersInView(const sky::Camera& camera, const FramedBand& band,
                     const sky::GameObject& object) {
  for (const sky::Collider* collider : object.GetComponentsInChildren<sky::Collider>()) {
    if (collider->isTrigger) continue;
    const sky::Bounds b = collider->bounds();
    if (b.max == b.min) continue;  // not live
    for (int corner = 0; corner < 8; ++corner) {
      const glm::vec3 p(corner & 1 ? b.max.x : b.min.x, corner & 2 ? b.max.y : b.min.y,
                        corner & 4 ? b.max.z : b.min.z);
      if (!band.Inside(camera.WorldToScreenPoint(p))) return false;
    }
  }
  return true;
}

// A held ragdoll's body hangs from its root (the drag handle), away from it: it is measured where
// its parts are. Once thrown it may fly off the island and out of the picture.
const sky::GameObject* HeldBody(const sky::GameObject& enemy) {
  const RagdollController* ragdoll = enemy.GetComponent<RagdollController>();
  const sky::Puppet* puppet = ragdoll && ragdoll->Held() ? ragdoll->puppet.get() : nullptr;
  if (!puppet || puppet->transform().IsChildOf(enemy.transform())) return nullptr;
  return &puppet->gameObject();
}

Player* FightingPlayer() {
  GameManager& gm = GameContext::Of(*sky::Scene::Current()).game();
  if (gm.gameState != GameState::Play || !gm.levelManager) return nullptr;
  Level* level = gm.levelManager->currentLevel.get();
  Player* player = level ? level->player.get() : nullptr;
  // Walking or swinging between platforms is not the fight.
  if (!player || player->Moving() || !player->currentPlatform) return nullptr;
  return player;
}

}  // namespace

FramingProbe& FramingProbe::Of(sky::Scene& scene) {
  if (FramingProbe* existing = scene.GetSystem<FramingProbe>()) return *existing;
  return scene.AddSystem<FramingProbe>();
}

bool FramingProbe::EnemyInView(const sky::Camera& camera, const sky::GameObject& enemy,
                               float* height) {
  const FramedBand band = BandOf(enemy.scene());
  bool inView = CollidersInView(camera, band, enemy);
  if (const sky::GameObject* body = HeldBody(enemy)) {
    inView = CollidersInView(camera, band, *body) && inView;
  }
  bool any = false;
  glm::vec3 low(0.0f);
  for (const sky::Collider* collider : enemy.GetComponentsInChildren<sky::Collider>()) {
    if (collider->isTrigger) continue;
    const sky::Bounds b = collider->bounds();
    if (b.max == b.min) continue;  // not live
    const glm::vec3 bottom(b.Center().x, b.min.y, b.Center().z);
    if (!any || bottom.y < low.y) low = bottom;
    any = true;
  }
  if (!any) return inView;
  const float tall = kEnemyHeight * enemy.transform().lossyScale().y;
  const glm::vec3 feet = camera.WorldToScreenPoint(low);
  const glm::vec3 head = camera.WorldToScreenPoint(low + glm::vec3(0.0f, tall, 0.0f));
  *height = (feet.y - head.y) / static_cast<float>(std::max(sky::Screen::height(), 1));
  return inView;
}

void FramingProbe::OnAfterUpdate() {
  Player* player = FightingPlayer();
  const sky::Camera* camera = sky::Camera::main();
  if (!player || !camera) return;
  Platform& platform = *player->currentPlatform;
  const FramedBand band = BandOf(player->gameObject().scene());
  bool framed = CollidersInView(*camera, band, player->gameObject());
  const sky::VirtualCamera* rig = player->virtualCamera.get();
  const bool wide = player->RopeOut() || (rig && rig->holdingStill());
  bool measured = false;
  for (const sky::Ref<sky::GameObject>& enemy : platform.enemies) {
    if (!enemy || !enemy->activeInHierarchy()) continue;
    float height = 1.0f;
    framed = EnemyInView(*camera, *enemy, &height) && framed;
    // While a body is held (and the view holds still after the throw) the view is as wide as the
    // drag needed: the enemies' size counts where the view settles between drags.
    if (!wide) figures_.minEnemyHeight = std::min(figures_.minEnemyHeight, height);
    measured = true;
  }
  // Whatever the rope holds, wherever the finger drags it (it is let go of when thrown).
  if (player->RopeOut() && player->ropeTarget) {
    framed = band.Inside(camera->WorldToScreenPoint(player->ropeTarget->position())) && framed;
    measured = true;
  }
  if (!measured) return;
  ++figures_.frames;
  figures_.framed += framed;
}

}  // namespace game
