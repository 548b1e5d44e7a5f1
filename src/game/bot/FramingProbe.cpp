/*
 * Measures how well the camera keeps a fight in the picture and adds the result to running
 * figures. On each OnAfterUpdate, FightingPlayer supplies the player, whose current platform lists
 * the enemies; EnemyInView judges each active one, and a roped target is judged by its position
 * alone. One miss makes the whole frame unframed. Frames without a fight, a camera or anything to
 * judge leave the figures untouched.
 */
#include "game/bot/FramingProbe.h"

#include <algorithm>

#include <glm/vec3.hpp>

#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/core/GameManager.h"
#include "game/core/Level.h"
#include "game/core/LevelManager.h"
#include "game/platforms/IslandBounds.h"
#include "game/platforms/Platform.h"
#include "game/player/Player.h"

namespace game {
namespace {

// A standing enemy is this tall at scale 1 (the boss is scaled up from it).
constexpr float kEnemyHeight = 1.8f;

bool Inside(const glm::vec3& screen) {
  // The depth test comes first because a point behind the camera can still project to x and y
  // within the screen.
  return screen.z > 0.0f && screen.x >= 0.0f && screen.y >= 0.0f &&
         screen.x <= static_cast<float>(sky::Screen::width()) &&
         screen.y <= static_cast<float>(sky::Screen::height());
}

// A roped thing must be in view while it is over the island; dragged or thrown past the rim it
// may fall out of the picture.
bool OverIsland(const Platform& platform, const sky::Transform& thing) {
  bool found = false;
  const sky::Bounds island = IslandBounds(platform.gameObject(), &found);
  const glm::vec3 p = thing.position();
  // With no bounds to compare against, the thing counts as over the island and must be in view.
  // Height is ignored.
  return !found ||
         (p.x >= island.min.x && p.x <= island.max.x && p.z >= island.min.z && p.z <= island.max.z);
}

Player* FightingPlayer() {
  GameManager* gm = GameManager::Instance();
  if (!gm || gm->gameState != GameState::Play || !gm->levelManager) return nullptr;
  Level* level = gm->levelManager->currentLevel.get();
  Player* player = level ? level->player.get() : nullptr;
  // Walking or swinging between platforms is not the fight.
  if (!player || player->move || !player->currentPlatform) return nullptr;
  return player;
}

}  // namespace

FramingProbe& FramingProbe::Of(sky::Scene& scene) {
  if (FramingProbe* existing = scene.GetSystem<FramingProbe>()) return *existing;
  return scene.AddSystem<FramingProbe>();
}

bool FramingProbe::EnemyInView(const sky::Camera& camera, const sky::GameObject& enemy,
                               float* height) {
  bool inView = true;
  bool any = false;
  glm::vec3 low(0.0f);
  for (const sky::Collider* collider : enemy.GetComponentsInChildren<sky::Collider>()) {
    if (collider->isTrigger) continue;
    const sky::Bounds b = collider->bounds();
    if (b.max == b.min) continue;  // not live
    for (int corner = 0; corner < 8; ++corner) {
      // The bits of `corner` pick max or min per axis: 5 (binary 101) gives max x, min y, max z.
      const glm::vec3 p(corner & 1 ? b.max.x : b.min.x, corner & 2 ? b.max.y : b.min.y,
                        corner & 4 ? b.max.z : b.min.z);
      inView = inView && Inside(camera.WorldToScreenPoint(p));
    }
    const glm::vec3 bottom(b.Center().x, b.min.y, b.Center().z);
    if (!any || bottom.y < low.y) low = bottom;
    any = true;
  }
  // Without a live solid collider the enemy passes, and `*height` keeps the caller's value.
  if (!any) return true;
  // Height comes from scale, not from the collider bounds, so a pose cannot change it: scale 2
  // gives 3.6 units.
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
  bool framed = true;
  bool measured = false;
  for (const sky::Ref<sky::GameObject>& enemy : platform.enemies) {
    if (!enemy || !enemy->activeInHierarchy()) continue;
    float height = 1.0f;
    // The call stands left of `&&` so that `height` is still measured after an earlier enemy has
    // failed.
    framed = EnemyInView(*camera, *enemy, &height) && framed;
    figures_.minEnemyHeight = std::min(figures_.minEnemyHeight, height);
    measured = true;
  }
  if (player->throwRope && player->ropeTarget && OverIsland(platform, *player->ropeTarget)) {
    framed = Inside(camera->WorldToScreenPoint(player->ropeTarget->position())) && framed;
    measured = true;
  }
  if (!measured) return;
  ++figures_.frames;
  // Adds 1 or 0, so `framed` never grows faster than `frames`.
  figures_.framed += framed;
}

}  // namespace game
