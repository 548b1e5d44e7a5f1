#pragma once
// The drag / release hint carried by a tutorial enemy, driven by its ragdoll controller.

#include "engine/assets/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace game {

enum class Tip { Drag = 0, Release = 1 };

class TipManager : public sky::Component {
 public:
  sky::Ref<sky::GameObject> tipDrag;
  sky::Ref<sky::GameObject> tipRelease;

  static void Describe(sky::FieldSet<TipManager>& f);

  // Shows the hint for `t`, hiding the other.
  void EnableTip(Tip t);
  // Hides both hints.
  void DisableTip();
};

}  // namespace game

namespace sky {
template <>
struct EnumNames<game::Tip> {
  static constexpr const char* names[] = {"Drag", "Release"};
};
}  // namespace sky
