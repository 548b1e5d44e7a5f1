/*
 * Switches two hint objects on and off so that showing one hides the other; either reference may
 * be empty, and the remaining hint is still switched.
 */
#include "game/widgets/TipManager.h"

namespace game {

void TipManager::Describe(sky::FieldSet<TipManager>& f) {
  f.Field("tipDrag", &TipManager::tipDrag).Field("tipRelease", &TipManager::tipRelease);
}

void TipManager::EnableTip(Tip t) {
  sky::GameObject* drag = tipDrag.get();
  sky::GameObject* release = tipRelease.get();
  if (t == Tip::Drag) {
    // Hiding comes first, so both hints are not active together between the two calls.
    if (release) release->SetActive(false);
    if (drag) drag->SetActive(true);
    return;
  }
  // A value outside the two enumerators leaves both hints as they are.
  if (t == Tip::Release) {
    if (drag) drag->SetActive(false);
    if (release) release->SetActive(true);
  }
}

void TipManager::DisableTip() {
  if (sky::GameObject* drag = tipDrag.get()) drag->SetActive(false);
  if (sky::GameObject* release = tipRelease.get()) release->SetActive(false);
}

}  // namespace game
