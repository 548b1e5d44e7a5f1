#pragma once
// The player character: walks from platform to platform on the navigation mesh, swings on hooks,
// fires and retracts the rope for whatever touchable thing calls it, and ends the level.

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/assets/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/screens/GameOverCause.h"

namespace sky {
class Animator;
class NavMeshAgent;
class TubeRenderer;
class VirtualCamera;
}  // namespace sky

namespace game {

class Platform;

// How the player gets about. A ride (the swing off a rope, the hop off a hook) carries the body
// over a link in place of the agent; the walk goes on after it unless the game ended meanwhile.
enum class PlayerPhase {
  Standing,  // nowhere to go: arrived, or stopped by the game's end
  Walking,   // the agent heads for `target`
  Riding,    // over a link on the way to `target`
  Coasting,  // a ride the game's end cut short plays out; no walk after it
};

class Player : public sky::Component {
 public:
  sky::Ref<Platform> platform;
  sky::Ref<Platform> currentPlatform;  // the platform last sent to; kept after the arrival
  sky::Ref<sky::Transform> target;
  sky::Ref<sky::VirtualCamera> virtualCamera;
  sky::Ref<sky::Animator> camAnimator;
  sky::Ref<sky::NavMeshAgent> agent;
  sky::Ref<sky::TubeRenderer> hose;
  sky::Ref<sky::Transform> ropeHandPoint;
  sky::Ref<sky::Transform> ropeThrowPoint;
  sky::Ref<sky::Transform> hand;
  sky::Ref<sky::Transform> ropeTarget;
  sky::Ref<sky::Transform> handLookTarget;
  std::vector<std::string> ropeMat;     // material names by rope colour: 0 wrapping, 1 wrapped
  std::vector<std::string> tapeMat;     // same indexing
  std::vector<std::string> wrapperMat;  // same indexing; every rope wrapper takes this list
  sky::Ref<sky::Transform> tape;
  sky::Ref<sky::GameObject> tapeRope;
  sky::Ref<sky::GameObject> wind;
  bool Controllable = true;
  float swingSpeed = 9.0f;  // along the rope's arc, units per second

  static void Describe(sky::FieldSet<Player>& f);

  // Walks (or swings, with the wind effect) to `target`. A swing runs to the edge, then rides
  // the rope's arc over the link that ends at `target`, hanging from `ropeTarget`.
  void MoveToTarget(sky::Transform* target, bool isSwinging);
  // True while the player hangs on the rope between take-off and landing.
  bool InSwing() const { return Riding() && isSwinging_; }
  // Walks to the grappling gun, leaving the swing state and wind effect as they are.
  void MoveToGun(sky::Transform* gun);
  // The walk ends where the body stands; a ride under way still lands, with no walk after it.
  void Stop();
  PlayerPhase Phase() const { return phase_; }
  // On the way to `target`, walking or riding (not a ride cut short by the game's end).
  bool Moving() const { return phase_ == PlayerPhase::Walking || phase_ == PlayerPhase::Riding; }
  // The last move was a swing onto a hook (kept after the arrival).
  bool IsSwinging() const { return isSwinging_; }
  // The rope is out: thrown at something and not yet pulled back.
  bool RopeOut() const { return throwRope_; }
  // The tape roll spins while the rope is out (the wrapper's first colour).
  bool TapeRotate() const { return tapeRotate_; }
  // Where the rope end sticks and where the gun hand aims.
  void SetTargets(sky::Transform* ropeTarget, sky::Transform* handLookTarget);
  // Shows the hose, plays the shoot clip and sends the rope end out.
  void ThrowRope();
  // Hides the hose, resets its colour and tensions; the rope end returns to the hand.
  void PullRope();
  // Hose and tape strip follow the wrapper colour; the tape roll spins only at colour 0.
  void ChangeRopeColor(int matIndex);
  // Records the enemy root that holds the rope end.
  void SetRopeTargetHost(sky::Transform* host);
  // True when `host` is the recorded rope holder.
  bool CheckPullRope(const sky::Transform* host) const;
  // Returns the throw point under the hose's parent at scale 0.3.
  void SetThrowPointParent();
  // Turns the gun hand towards handLookTarget, level unless it is lifted more than 1.
  void HandLookToEnemy();
  // Physics step while the rope is out: the end flies to and sticks on ropeTarget.
  void ThrowRopeMovement();
  // Physics step while the rope is in: the end rests at the hand.
  void PullRopeMovement();
  // Level won: state Completed, HUD off, level-complete screen after 1 s.
  void Complete();
  // Level lost to `cause`: camera reaction, damage flash, state GameOver, the HUD's hints
  // cleared, game-over screen (naming the cause) after 2 s.
  void GameOver(GameOverCause cause);

  // Camera animator, agent, level progress bar and the hand's rest rotation.
  void Start() override;
  // Walking, arrival on a platform and the rope steps.
  void FixedUpdate() override;

 private:
  // Walking towards `target`; arrival within 1.5 hands the platform its controls.
  void Walk();
  // The link being crossed ends at `target` (not a crossing on the way there).
  bool CrossingLeadsToTarget() const;
  // Where the body stands at the far end of the link being crossed.
  glm::vec3 LinkLanding() const;
  // On the link to the roped hook: the ride on the rope to the link's far end.
  void Swing();
  // Off a hook onto the next island: a hop over the link instead of a glide through the air.
  void Drop();
  // Rides the current link along `path` (a SwingArc or HopArc) in place of the agent.
  template <class Path>
  void Ride(const Path& path);
  template <class Path>
  sky::Sequence RideSequence(Path path);
  // Gives the agent back its crossing at the link's far end.
  void Land();
  // Arrival on `platform`: controls on, then the hook route's next step where there is one.
  void Arrive();
  // The rope end flies out (and the tape roll spins) or rests at the hand.
  void RopeStep();
  // A sequence owns the transform and the agent's crossing (Riding or Coasting).
  bool Riding() const { return phase_ == PlayerPhase::Riding || phase_ == PlayerPhase::Coasting; }
  // The one place the phase changes.
  void EnterPhase(PlayerPhase next);
  // Shows or hides the hose object.
  void ShowHose(bool visible);
  // Gives a hose left without ends the gun's rest point and the throw point.
  void AnchorHose();
  // Runs the hidden hose's first wake (its mesh) now rather than on the first throw.
  void WakeHose();
  // A throw point destroyed with the thing it stuck to (the holder did not hand it back first)
  // is made anew at the hand, and a rope that was out comes in.
  void RecoverThrowPoint();

  PlayerPhase phase_ = PlayerPhase::Standing;
  glm::quat startHandRot{1.0f, 0.0f, 0.0f, 0.0f};
  sky::Ref<sky::Transform> ropeTargetHost;
  bool isSwinging_ = false;
  bool throwRope_ = false;
  bool tapeRotate_ = false;
  bool hadThrowPoint_ = false;  // the template gave the rope an end: keep one for the level
  bool hanging_ = false;        // landed below a hook: the next plain crossing is a drop
};

}  // namespace game
