#include "game/feedback/SoundManager.h"

namespace game {

sky::Ref<SoundManager> SoundManager::Instance;

void SoundManager::Describe(sky::FieldSet<SoundManager>& f) {
  f.Field("shoot", &SoundManager::shoot)
      .Field("manDeath", &SoundManager::manDeath)
      .Field("womanDeath", &SoundManager::womanDeath)
      .Field("hit", &SoundManager::hit)
      .Field("manScream", &SoundManager::manScream)
      .Field("womanScream", &SoundManager::womanScream);
}

void SoundManager::PlaySingle(const std::string& clip, float volume, float pitch) {}

void SoundManager::PlayClip(SoundType type, float volume) {}

void SoundManager::StopClip() {}

int SoundManager::GetSound() const {
  return {};
}

bool SoundManager::SoundOn() const {
  return {};
}

void SoundManager::ToggleSound() {}

void SoundManager::ChangeVolume() {}

void SoundManager::Awake() {}

void SoundManager::Start() {}

}  // namespace game
