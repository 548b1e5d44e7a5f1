#pragma once
// One-shot sound effects on the engine's effects channel and the music loop under them, with the
// player's sound setting; reached through GameContext::Of(scene).sound(). The registered instance
// survives scene loads together with its whole root object, so it sits on a root of its own (never
// on the game manager object). Clip fields name sounds known to sky::Audio.

#include <string>
#include <string_view>

#include "engine/assets/Fields.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/core/LevelType.h"
#include "game/feedback/SoundType.h"

namespace game {

class EnvironmentManager;

class SoundManager : public sky::Component {
 public:
  std::string shoot;
  std::string manDeath;
  std::string womanDeath;
  std::string hit;
  std::string manScream;
  std::string womanScream;
  std::string whoosh;  // a body let go into its spin
  std::string coin;    // a coin icon arriving in the counter
  std::string tick;    // one step of a band winding on, pitched up as the wrap fills
  std::string puff;    // an enemy gone in a cloud below the island

  static void Describe(sky::FieldSet<SoundManager>& f);

  // Plays `clip` once at `volume` and `pitch`, over whatever still plays.
  void PlaySingle(const std::string& clip, float volume, float pitch);
  // The clip for `type` (Shoot for unknown values) at pitch 1.
  void PlayClip(SoundType type, float volume);
  // Stops every effect playing.
  void StopClip();
  // The "Sound" preference (default 1).
  int GetSound() const;
  // True when "Sound" is 1.
  bool SoundOn() const;
  // Flips "Sound" and applies it.
  void ToggleSound();
  // Listener volume, the effects channel and the music follow the setting.
  void ChangeVolume();

  // The music loop of a level: the boss loop on boss levels, else the loop of the normal
  // environment in use (bonus, cat and tower levels keep their environment's sky, and its loop).
  static std::string_view MusicFor(int environmentIndex, LevelType levelType);
  // Plays the loop of the scenery `environment` shows (nothing while "Sound" is 0; the loop
  // playing goes on where there is no environment, as in the chest room) and ducks it while
  // effects sound. Called every frame with the game's environment manager.
  void UpdateMusic(const EnvironmentManager* environment);

  // Registers the first instance with the scene's context and keeps it across loads.
  void Awake() override;
  // Loads the clips and applies the sound setting.
  void Start() override;
  void Update() override;

 private:
  friend class GameContext;
  const std::string& ClipFor(SoundType type) const;

  float musicLevel_ = 0.0f;  // the music volume now, gliding to its ducked or full level
  bool standIn_ = false;     // the context's silent sound: no clips, never touches the audio
};

}  // namespace game
