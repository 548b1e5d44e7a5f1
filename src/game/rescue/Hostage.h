#pragma once
// The hostage character: tied under a pole (follows the rope's end, crying) or hanging from a
// turbo; once freed it cheers with a happy face, a cool emoji and confetti a second later.

#include <string>

#include "engine/assets/Fields.h"
#include "engine/assets/Prefab.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/rescue/HostageType.h"

namespace sky {
class Animator;
}

namespace game {

class Hostage : public sky::Component {
 public:
  sky::Ref<sky::Transform> target;   // the pole's rope end a tied hostage follows
  sky::Ref<sky::Animator> animator;  // integer "state": 1 tied .. 5 landed
  bool rotate = false;
  bool followTarget = false;
  sky::Ref<sky::GameObject> emojiHappy;
  sky::Ref<sky::GameObject> emojiCry;
  sky::Ref<sky::GameObject> emojiCool;
  sky::Ref<sky::GameObject> face;
  sky::Ref<sky::GameObject> rope;  // the binding rope around a tied hostage
  sky::AssetRef<sky::Prefab> confetti;
  sky::Ref<sky::GameObject> help;
  std::string happyFace;  // face material once saved
  HostageType hostageType = HostageType::Wrapped;
  sky::Ref<sky::Transform> parent;  // the HangingTurbo rig of a hanging hostage
  sky::Ref<sky::Transform> turbo;

  static void Describe(sky::FieldSet<Hostage>& f);

  // Freed from the pole: rope off, stands on its own, turns to the player, cheers.
  void Untie();
  // Saved: happy face and cool emoji, the rig is told, confetti after 1 s.
  void Happy();
  // Records the rig that owns a hanging hostage.
  void SetParent(sky::Transform* rig);
  // Hangs the turbo on the hostage's model so the two move together.
  void SetTurbo(sky::Transform* turbo);
  // The turbo stays behind in the air (world position kept).
  void ChangeTurboParent();
  // Waits 1 s, then bursts confetti at the hostage.
  sky::Sequence SpawnConfettiSequence();

  // Tied or hanging pose, emoji and the body's controllability.
  void Start() override;
  // Following the rope end at 5 units per second and turning to the player.
  void FixedUpdate() override;

 private:
  void SetState(int state);
};

}  // namespace game
