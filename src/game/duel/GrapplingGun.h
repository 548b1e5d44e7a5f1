#pragma once
// The grappling gun a Gun enemy (the host) holds: fires its hook on a hose slowly at the player,
// who loses when it arrives; a player who ropes the flying hook starts a 3 s tug of war decided
// by the HUD's power bar: at one half or more the hook strikes the host dead, below it the hook
// reels home dragging the player along and the level is lost. A host that goes limp (grabbed,
// hit, dead) while its hook is out reels it home at once.

#include <glm/gtc/quaternion.hpp>

#include "engine/assets/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace game {

class GrapplingHook;
class HUDPanel;
class Platform;
class Player;
class RagdollController;
class Rotation;
class UIPowerSlider;

class GrapplingGun : public sky::Component {
 public:
  sky::Ref<sky::GameObject> hook;
  sky::Ref<sky::GameObject> hose;  // shown while the hook is away from the gun
  sky::Ref<RagdollController> host;
  sky::Ref<sky::Transform> hookPosition;  // where the hook rests, under meshRoot
  sky::Ref<Rotation> hookRotation;        // spins the hook's model in flight
  sky::Ref<sky::Transform> meshRoot;
  sky::Ref<GrapplingHook> grapplingHook;
  glm::quat defaultRotation{1.0f, 0.0f, 0.0f, 0.0f};  // the hook's resting local rotation
  sky::Ref<sky::Transform> target;                    // where the hook is flying
  sky::Ref<Player> player;
  sky::SequenceHandle tapCoroutine;
  sky::Ref<Platform> platform;
  float moveSpeed = 2.0f;
  bool moveToTarget = false;
  bool look = false;  // the hook's back faces its target as it flies
  bool pullAndPush = false;
  bool changeDirection = false;
  bool killPlayer = false;
  bool killHost = false;
  bool pullHook = false;
  float countDown = 0.5f;  // time left in this half of the tug of war's shaking
  float distance = 1.0f;   // arrival distance of the current flight
  sky::Ref<HUDPanel> hudPanel;

  static void Describe(sky::FieldSet<GrapplingGun>& f);

  // Fires the hook at the player (the host's shooting moment). Ignored while the hook is away.
  void Shoot();
  // Reels the hook home at 20 (the host went limp, or the player lost the tug of war); a tug of
  // war it cuts short gives the player control back. Ignored while holstered or striking.
  void Pull();
  // The roped hook starts the tug of war: camera on the host, power bar up, player held.
  void Fight();
  // The won tug of war: the hook flies into the host's spine at 30 and kills it.
  void KillHost();
  // The hook stops where it is and stops spinning.
  void Stop();
  // 3 s of tapping, then the power bar decides.
  sky::Sequence CheckTapCountSequence();

  // True from the shot until the hook is back on the gun (or gone with a struck host).
  bool HookOut() const { return out_; }
  // The HUD's power bar, or null when the HUD has none.
  UIPowerSlider* PowerSlider() const;

  enum class Arrival { KillPlayer, KillHost, PullHook };
  // One of the hook's flights (the shot at 2, the strike at 30, the reel-in at 20).
  struct Flight {
    float speed;
    float arrival;  // distance that counts as arrived
    Arrival effect;
    bool look;  // the hook's back faces its target on the way
  };

  // Platform, the hook's resting rotation, player and HUD.
  void Start() override;
  // The hook's flight and the tug of war's shaking; a limp host reels its hook home.
  void FixedUpdate() override;
  // A hook flying on its own goes with the gun.
  void OnDestroy() override;

 private:
  // Sends the hook at `to` as `flight` says.
  void Fly(sky::Transform* to, const Flight& flight);
  void FlightStep(float dt);
  void ShakeStep(float dt);
  void Arrive();
  void ShowPowerBar(bool shown);
  // The host lies limp or dead: its hook must come home.
  bool HostDown() const;

  bool out_ = false;
};

}  // namespace game
