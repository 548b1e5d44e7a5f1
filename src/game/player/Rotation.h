#pragma once
// Spins its object steadily about its own axes (a flying hook, a prop on show). Runs after all
// frame updates, so it turns whatever pose the frame left.

#include "engine/assets/Fields.h"
#include "engine/scene/Component.h"

namespace game {

class Rotation : public sky::Component {
 public:
  bool x = false;  // about the object's own right axis
  bool y = false;  // about its own up axis, taken after the x turn
  bool z = false;  // about its own forward axis
  bool reverse = false;
  int speed = 0;  // degrees per second

  static void Describe(sky::FieldSet<Rotation>& f);

  // One frame's turn: frame time x speed degrees about each chosen axis, x then y then z.
  void LateUpdate() override;
};

}  // namespace game
