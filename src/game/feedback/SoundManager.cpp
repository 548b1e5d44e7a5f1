/*
 * Plays effects by clip name and applies the stored sound setting. PlayClip maps a kind to one of
 * the clip fields and hands it to PlaySingle, which passes it to the main audio object. The
 * setting lives in the preferences, not in a member; ChangeVolume reads it and carries it to the
 * audio, both at Start and after each toggle.
 */
#include "game/feedback/SoundManager.h"

#include "engine/audio/Audio.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Preferences.h"

namespace game {

sky::Ref<SoundManager> SoundManager::Instance;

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
  if (!audio || clip.empty()) return;
  sky::AudioClipId id = audio->Find(clip);
  // Start loads only the clips named in the fields, so another name passed in here is loaded on
  // first use.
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
  if (sky::Audio* audio = sky::Audio::Main()) audio->StopEffects();
}

int SoundManager::GetSound() const {
  return sky::Preferences::GetInt("Sound", 1);
}

bool SoundManager::SoundOn() const {
  return GetSound() == 1;
}

void SoundManager::ToggleSound() {
  // Anything but 1 counts as off: 1 becomes 0, while 0 or a stray 2 becomes 1.
  sky::Preferences::SetInt("Sound", GetSound() != 1 ? 1 : 0);
  ChangeVolume();
}

void SoundManager::ChangeVolume() {
  sky::Audio* audio = sky::Audio::Main();
  // Without audio the stored setting still stands, and the next call that finds audio applies it.
  if (!audio) return;
  const bool on = SoundOn();
  audio->SetListenerVolume(on ? 1.0f : 0.0f);
  audio->SetEffectsEnabled(on);
}

void SoundManager::Awake() {
  // A later instance leaves here, neither registered nor kept across loads.
  if (Instance) return;
  Instance = this;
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

}  // namespace game
