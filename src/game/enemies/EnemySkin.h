#pragma once
// Outfit of a ragdoll enemy, chosen once from the current environment.

#include <string>
#include <vector>

#include "engine/assets/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace sky {
class MeshRenderer;
}

namespace game {

class EnemySkin : public sky::Component {
 public:
  // One outfit: materials and an optional accessory (hat or the like).
  struct SkinData {
    int index = 0;
    bool hasAccessory = false;
    sky::Ref<sky::GameObject> accessory;
    std::vector<std::string> materials;  // material names
    static void Describe(sky::FieldSet<SkinData>& f);
  };

  std::vector<SkinData> skins;
  sky::Ref<sky::MeshRenderer> mesh;
  int skinIndex = 0;

  static void Describe(sky::FieldSet<EnemySkin>& f);

  // A dead enemy loses its accessory.
  void HideSkin();

  // Outfit of the current environment.
  void Awake() override;
};

}  // namespace game
