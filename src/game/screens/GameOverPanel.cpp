#include "game/screens/GameOverPanel.h"

namespace game {

void GameOverPanel::Describe(sky::FieldSet<GameOverPanel>& f) {
  f.Field("replayButton", &GameOverPanel::replayButton)
      .Field("title", &GameOverPanel::title)
      .Message("Replay", &GameOverPanel::Replay);
}

void GameOverPanel::Replay() {}

void GameOverPanel::_CallbackHandler() {}

void GameOverPanel::WaitAndEnable(float time, sky::GameObject* object) {}

sky::Sequence GameOverPanel::_WaitAndEnable(float time, sky::Ref<sky::GameObject> object) {
  co_return;
}

void GameOverPanel::OnEnable() {}

void GameOverPanel::OnDisable() {}

}  // namespace game
