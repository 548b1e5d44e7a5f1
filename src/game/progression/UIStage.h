#pragma once
// One stage marker of the home screen's level bar: its level number, whether it is passed or
// the current level, and the taller look of the special (boss and bonus) stages.

#include "engine/assets/Fields.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/UIText.h"

namespace game {

class UIStage : public sky::Component {
 public:
  enum class StageType { Normal = 0, Special = 1 };

  sky::Ref<sky::GameObject> active;  // the current-level mark
  sky::Ref<sky::GameObject> marked;  // the passed-level mark
  sky::Ref<sky::GameObject> icon;    // the special stage's icon
  sky::Ref<sky::UIText> levelTxt;

  static void Describe(sky::FieldSet<UIStage>& f);

  // Shows the marks for `level`; a special stage grows to its tall size and shows its icon.
  void SetLevel(int level, bool isMarked, bool isActive, StageType type);
};

}  // namespace game

namespace sky {
template <>
struct EnumNames<game::UIStage::StageType> {
  static constexpr const char* names[] = {"Normal", "Special"};
};
}  // namespace sky
