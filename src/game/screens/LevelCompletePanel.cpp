#include "game/screens/LevelCompletePanel.h"

namespace game {

void LevelCompletePanel::Describe(sky::FieldSet<LevelCompletePanel>& f) {
  f.Field("skin", &LevelCompletePanel::skin)
      .Field("gaugeSystem", &LevelCompletePanel::gaugeSystem)
      .Field("title", &LevelCompletePanel::title);
}

void LevelCompletePanel::ShowLevelCollectable(float time) {}

sky::Sequence LevelCompletePanel::_ShowLevelCollectable(float time) {
  co_return;
}

void LevelCompletePanel::Replay() {}

void LevelCompletePanel::OnEnable() {}

}  // namespace game
