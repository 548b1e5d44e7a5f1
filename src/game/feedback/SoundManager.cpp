#include "game/feedback/SoundManager.h"

#include <algorithm>
#include <array>

#include "engine/audio/Audio.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Preferences.h"
#include "engine/time/Time.h"
#include "game/core/GameContext.h"
#include "game/core/GameManager.h"
#include "game/core/SaveKeys.h"
#include "game/progression/EnvironmentManager.h"

namespace game {
namespace {

// In the normal environments' unlock order (meadow, desert, night, snow: tools/gen-content's
// environments.py); a longer list wraps round.
constexpr std::array<std::string_view, 4> kEnvironmentMusic = {"music_meadow", "music_desert",
                                                               "music_night", "music_snow"};
constexpr std::string_view kBossMusic = "music_boss";
// Music sits under the effects, and lower still while one sounds, so a throw or a cry is never
// masked; the glide takes about a tenth of a second each way.
constexpr float kMusicVolume = 0.55f;
constexpr float kDuckedMusicVolume = 0.25f;
constexpr float kDuckRate = 10.0f;  // per second

}  // namespace

void SoundManager::Describe(sky::FieldSet<SoundManager>& f) {
  f.Field("shoot", &SoundManager::shoot)
      .Field("manDeath", &SoundManager::manDeath)
      .Field("womanDeath", &SoundManager::womanDeath)
      .Field("hit", &SoundManager::hit)
      .Field("manScream", &SoundManager::manScream)
      .Field("womanScream", &SoundManager::womanScream)
      .Field("whoosh", &SoundManager::whoosh)
      .Field("coin", &SoundManager::coin)
      .Field("tick", &SoundManager::tick)
      .Field("puff", &SoundManager::puff);
}

void SoundManager::PlaySingle(const std::string& clip, float volume, float pitch) {
  sky::Audio* audio = sky::Audio::Main();
  if (!audio || standIn_ || clip.empty()) return;
  sky::AudioClipId id = audio->Find(clip);
  if (!id) id = audio->Load(clip);
  // A disabled effects source (sound off) ignores the call.
  audio->PlayOneShot(id, volume, pitch);
}

const std::string& SoundManager::ClipFor(SoundType type) const {
  switch (type) {
    case SoundType::ManDeath:
      return manDeath;
    case SoundType::FemaleDeath:
      return womanDeath;
    case SoundType::Hit:
      return hit;
    case SoundType::ManScream:
      return manScream;
    case SoundType::WomanScream:
      return womanScream;
    case SoundType::Shoot:
      break;
  }
  // Shoot and values outside the enumerators both end here, so the returned reference is always to
  // a member.
  return shoot;
}

void SoundManager::PlayClip(SoundType type, float volume) {
  PlaySingle(ClipFor(type), volume, 1.0f);
}

void SoundManager::StopClip() {
  if (standIn_) return;
  if (sky::Audio* audio = sky::Audio::Main()) audio->StopEffects();
}

int SoundManager::GetSound() const {
  return save::Get(save::kSound, 1);
}

bool SoundManager::SoundOn() const {
  return GetSound() == 1;
}

void SoundManager::ToggleSound() {
  save::Set(save::kSound, GetSound() != 1 ? 1 : 0);
  ChangeVolume();
}

void SoundManager::ChangeVolume() {
  sky::Audio* audio = sky::Audio::Main();
  if (!audio || standIn_) return;
  const bool on = SoundOn();
  audio->SetListenerVolume(on ? 1.0f : 0.0f);
  audio->SetEffectsEnabled(on);
  if (!on) audio->StopMusic();
}

std::string_view SoundManager::MusicFor(int environmentIndex, LevelType levelType) {
  if (levelType == LevelType::Boss) return kBossMusic;
  const size_t count = kEnvironmentMusic.size();
  return kEnvironmentMusic[size_t(std::max(environmentIndex, 0)) % count];
}

void SoundManager::UpdateMusic(const EnvironmentManager* environment) {
  sky::Audio* audio = sky::Audio::Main();
  if (!audio || standIn_ || !SoundOn()) return;
  if (environment) {
    audio->PlayMusic(MusicFor(environment->environmentIndex, environment->levelType));
  }
  const float target = audio->VoicesPlaying() > 0 ? kDuckedMusicVolume : kMusicVolume;
  const float step = std::min(1.0f, kDuckRate * sky::Time::unscaledDeltaTime());
  musicLevel_ += (target - musicLevel_) * step;
  audio->SetMusicVolume(musicLevel_);
}

void SoundManager::Awake() {
  GameContext& context = GameContext::Of(*this);
  if (context.registeredSound()) return;
  context.Register(*this);
  sky::DontDestroyOnLoad(&gameObject());
}

void SoundManager::Start() {
  // Clips load here rather than on the first shot, which would stall that frame on file reads.
  if (sky::Audio* audio = sky::Audio::Main()) {
    for (const std::string* clip : {&shoot, &manDeath, &womanDeath, &hit, &manScream, &womanScream,
                                    &whoosh, &coin, &tick, &puff}) {
      // Unset fields and names the audio already knows are skipped.
      if (!clip->empty() && !audio->Find(*clip)) audio->Load(*clip);
    }
  }
  ChangeVolume();
}

void SoundManager::Update() {
  // Only the registered instance drives the music; a second one in a later scene stays quiet.
  GameContext& context = GameContext::Of(*this);
  if (context.registeredSound() != this) return;
  UpdateMusic(context.game().environmentManager.get());
}

}  // namespace game
