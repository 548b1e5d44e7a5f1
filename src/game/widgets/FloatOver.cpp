#include "game/widgets/FloatOver.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/enemies/RagdollController.h"

namespace game {

void FloatOver::Describe(sky::FieldSet<FloatOver>& f) {
  f.Field("body", &FloatOver::body).Field("height", &FloatOver::height);
}

void FloatOver::Start() {
  enemy_ = gameObject().GetComponentInParent<RagdollController>();
}

void FloatOver::LateUpdate() {
  const sky::Transform* over = body.get();
  if (!over) return;  // a hint without a body stays where the scene put it
  transform().SetPosition(over->position() + glm::vec3(0.0f, height, 0.0f));
  const RagdollController* enemy = enemy_.get();
  ShowParts(!enemy || enemy->IsDragging());
}

// The hint's own object is switched by whoever shows the hint; only its parts are switched here.
void FloatOver::ShowParts(bool shown) {
  if (shown == shown_) return;
  shown_ = shown;
  for (sky::Transform* part : transform().children()) part->gameObject().SetActive(shown);
}

}  // namespace game
