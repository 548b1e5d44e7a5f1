/*
 * Launches a burst of coin icons and holds the settings they share. Awake draws the two rates,
 * Spawn makes the icons as children of this object, and each UICoin then finds this component
 * through its parents and reads range, rates, size and target from it as it moves.
 */
#include "game/widgets/SpreadCollectable.h"

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/time/Random.h"
#include "engine/ui/RectTransform.h"

namespace game {

void SpreadCollectable::Describe(sky::FieldSet<SpreadCollectable>& f) {
  f.Field("spawnObject", &SpreadCollectable::spawnObject)
      .Field("targetObject", &SpreadCollectable::targetObject)
      .Field("spreadRangeX", &SpreadCollectable::spreadRangeX)
      .Field("spreadRangeY", &SpreadCollectable::spreadRangeY)
      .Field("startSize", &SpreadCollectable::startSize)
      .Field("spawnCount", &SpreadCollectable::spawnCount);
}

void SpreadCollectable::Awake() {
  speed = sky::Random::Range(8, 10);
  spreadSpeed = sky::Random::Range(2, 4);
}

void SpreadCollectable::Spawn() {
  const sky::Prefab* icon = spawnObject.get();
  if (!icon || !icon->root()) {
    sky::Log::Error(sky::Str("SpreadCollectable on '", gameObject().name, "': coin icon template '",
                             spawnObject.name, "' not found; no coins fly"));
    return;
  }
  sky::Scene* scene = gameObject().scene();
  if (!scene) return;
  // The bound is inclusive: a spawnCount of 0 still makes one icon, and only a negative one makes
  // none.
  for (int i = 0; i <= spawnCount; ++i) {
    sky::GameObject* coin = scene->Instantiate(*icon, &transform());
    // Centred on the burst whatever the template's own placement.
    if (sky::RectTransform* rt = coin->GetComponent<sky::RectTransform>()) {
      // With centred anchors, anchoredPosition is the offset from the burst's centre, the origin
      // UICoin adds its scatter offset to.
      rt->anchorMin = rt->anchorMax = rt->pivot = glm::vec2(0.5f);
      rt->anchoredPosition = glm::vec2(0.0f);
    }
    coin->transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  }
}

}  // namespace game
