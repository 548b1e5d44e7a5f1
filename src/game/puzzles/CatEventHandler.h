#pragma once
// Forwards the cat model's moments (got up, may walk) to the cat; bound by name as animation
// events and as the puppet's get-up messages.

#include "engine/assets/Fields.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

class CatController;

class CatEventHandler : public sky::Component {
 public:
  sky::Ref<CatController> catController;

  static void Describe(sky::FieldSet<CatEventHandler>& f);

  void StandUp();
  void Move();
};

}  // namespace game
