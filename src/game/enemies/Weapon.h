#pragma once
// A prop an enemy carries: shows the model variant of the current environment and, once dropped,
// falls as a root object at its natural size. Only the drop and the variant choice live here; the
// gun-model helpers around it arrive with the gun skins.

#include <vector>

#include "engine/assets/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace game {

class Weapon : public sky::Component {
 public:
  sky::Ref<sky::Transform> meshRoot;
  std::vector<sky::Ref<sky::GameObject>> meshes;  // one model variant per environment

  static void Describe(sky::FieldSet<Weapon>& f);

  // Starts the drop: 0.1 s later the prop leaves its parent and gets back scale 1.
  void FixScale();
  sky::Sequence FixScaleSequence();

  // Shows the variant of the current environment; one past the last variant shows the last.
  void Start() override;
};

}  // namespace game
