#pragma once
// The dead look of a ragdoll enemy.

#include <string>
#include <vector>

#include "engine/assets/Fields.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace sky {
class MeshRenderer;
}

namespace game {

class DeathManager : public sky::Component {
 public:
  std::vector<std::string> bodyMaterials;  // material names
  sky::Ref<sky::MeshRenderer> body;
  sky::Ref<sky::MeshRenderer> head;

  static void Describe(sky::FieldSet<DeathManager>& f);

  // Body gets the dead materials; the head, if any, the body's first one.
  void ChangeMaterials();
};

}  // namespace game
