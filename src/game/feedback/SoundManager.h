#pragma once
// One-shot sound effects on the engine's effects channel, with the player's sound setting. The
// registered instance survives scene loads together with its whole root object, so it sits on a
// root of its own (never on the game manager object). Clip fields name sounds known to sky::Audio.

#include <string>

#include "engine/assets/Fields.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/feedback/SoundType.h"

namespace game {

class SoundManager : public sky::Component {
 public:
  static sky::Ref<SoundManager> Instance;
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
  // Listener volume and the effects channel follow the setting.
  void ChangeVolume();

  // Registers the first instance and keeps it across loads.
  void Awake() override;
  // Loads the clips and applies the sound setting.
  void Start() override;

 private:
  const std::string& ClipFor(SoundType type) const;
};

}  // namespace game
