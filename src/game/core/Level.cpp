#include "game/core/Level.h"

#include "game/player/Player.h"

namespace game {

void Level::Describe(sky::FieldSet<Level>& f) {
  f.Field("length", &Level::length)
      .Field("levelType", &Level::levelType)
      .Field("platform", &Level::platform)
      .Field("swingPlatform", &Level::swingPlatform)
      .Field("hostagePlatform", &Level::hostagePlatform)
      .Field("hangingHostagePlatform", &Level::hangingHostagePlatform)
      .Field("doorPlatform", &Level::doorPlatform)
      .Field("player", &Level::player)
      .Field("hasSwingPlatform", &Level::hasSwingPlatform)
      .Field("hasHostagePlatform", &Level::hasHostagePlatform)
      .Field("hasHangingHostagePlatform", &Level::hasHangingHostagePlatform)
      .Field("hasDoorPlatform", &Level::hasDoorPlatform);
}

void Level::StartPlay() {}

void Level::GenerateLevel() {}

int Level::FindSpecialPlatformIndex() {
  return {};
}

void Level::Start() {}

void Level::OnDestroy() {}

}  // namespace game
