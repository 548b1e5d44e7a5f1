#include "game/core/PanelManager.h"

namespace game {

void PanelManager::Describe(sky::FieldSet<PanelManager>& f) {
  f.Field("homePanel", &PanelManager::homePanel)
      .Field("hudPanel", &PanelManager::hudPanel)
      .Field("levelCompletePanel", &PanelManager::levelCompletePanel)
      .Field("gameOverPanel", &PanelManager::gameOverPanel)
      .Field("settingsPanel", &PanelManager::settingsPanel)
      .Field("skinUnlockedPanel", &PanelManager::skinUnlockedPanel)
      .Field("shopPanel", &PanelManager::shopPanel)
      .Field("networkPanel", &PanelManager::networkPanel)
      .Field("ratePanel", &PanelManager::ratePanel);
}

void PanelManager::ChangeState(Panels panel, bool state, float delay) {}

sky::Sequence PanelManager::_ChangeState(Panels panel, bool state, float delay) {
  co_return;
}

sky::GameObject* PanelManager::FindPanel(Panels panel) const {
  return {};
}

void PanelManager::Awake() {}

}  // namespace game
