#include "game/widgets/TipManager.h"

namespace game {

void TipManager::Describe(sky::FieldSet<TipManager>& f) {
  f.Field("tipDrag", &TipManager::tipDrag).Field("tipRelease", &TipManager::tipRelease);
}

void TipManager::EnableTip(Tip t) {}

void TipManager::DisableTip() {}

}  // namespace game
