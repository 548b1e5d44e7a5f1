#pragma once
// Shows one random floor shape of its list.

#include <vector>

#include "engine/assets/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace game {

class Floor : public sky::Component {
 public:
  std::vector<sky::Ref<sky::GameObject>> shapes;

  static void Describe(sky::FieldSet<Floor>& f);

  // Picks the shape to show, hiding the others.
  void Awake() override;
};

}  // namespace game
