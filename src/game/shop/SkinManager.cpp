/*
 * Keeps the theme list and the selection, which lives only in the preferences as an index. Awake
 * registers the first manager and sends the stored index through ChangeSkin, which saves it and
 * raises OnChange; listeners then read the theme back through SelectedSkin.
 */
#include "game/shop/SkinManager.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Preferences.h"
#include "game/core/GameContext.h"
#include "game/core/SaveKeys.h"

namespace game {

sky::Signal<> SkinManager::OnChange;

void SkinData::Describe(sky::FieldSet<SkinData>& f) {
  f.Field("skinName", &SkinData::skinName)
      .Field("playButton", &SkinData::playButton)
      .Field("replayButton", &SkinData::replayButton)
      .Field("coin", &SkinData::coin)
      .Field("playButtonColor", &SkinData::playButtonColor);
}

void SkinManager::Describe(sky::FieldSet<SkinManager>& f) {
  f.Field("skins", &SkinManager::skins);
}

void SkinManager::Awake() {
  GameContext& context = GameContext::Of(*this);
  SkinManager* live = context.registeredSkins();
  // This test comes before Register, so a duplicate never replaces the live manager.
  if (live && live != this) {
    sky::Destroy(&gameObject());
    return;
  }
  context.Register(*this);
  if (skins.empty()) {
    sky::Log::Error(sky::Str("SkinManager on '", gameObject().name,
                             "': no themes; the interface keeps its scene look"));
    return;
  }
  // With 3 themes a stored 5 is logged, SelectedIndex turns it into 0, and ChangeSkin(0) writes
  // that back over the 5.
  const int stored = save::Get(save::kSkinIndex, 0);
  if (stored < 0 || stored >= static_cast<int>(skins.size())) {
    sky::Log::Error(sky::Str("SkinManager: stored \"SkinIndex\" ", stored, " names no theme (",
                             skins.size(), " themes); using theme 0"));
  }
  // The theme chosen last time stays (a stored index with no theme falls back to the first).
  ChangeSkin(SelectedIndex());
}

int SkinManager::SelectedIndex() const {
  const int stored = save::Get(save::kSkinIndex, 0);
  return stored >= 0 && stored < static_cast<int>(skins.size()) ? stored : 0;
}

const SkinData* SkinManager::SelectedSkin() const {
  // The pointer leads into `skins`, so it holds only until that list is changed; callers fetch it
  // again when needed.
  return skins.empty() ? nullptr : &skins[SelectedIndex()];
}

void SkinManager::ChangeSkin(int index) {
  if (index < 0 || index >= static_cast<int>(skins.size())) {
    sky::Log::Error(sky::Str("SkinManager: there is no theme ", index, " (", skins.size(),
                             " themes); keeping the current one"));
    return;
  }
  // Saving must come before the raise: listeners read the index back from the preferences and
  // would otherwise restyle to the previous theme.
  save::Set(save::kSkinIndex, index);
  OnChange.Raise();
}

}  // namespace game
