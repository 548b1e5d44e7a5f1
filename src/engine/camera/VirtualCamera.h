#pragma once
// A virtual camera: where the main camera should be and where it should look. It follows a
// target at an offset and looks at another (a TargetGroup's object is framed as a group), easing
// both with damping; with a group it backs away along its view line until the group's sphere fits
// the view (vertical field of view and the screen's aspect). The live virtual camera (highest
// priority; CameraBrain) drives the transform of the camera object each frame after LateUpdate.
//
// Damping values are seconds to cover 99 % of a jump; 0 follows at once.

#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace sky {

template <class T>
class FieldSet;

class VirtualCamera : public Component {
 public:
  int priority = 10;
  Ref<Transform> follow;
  Ref<Transform> lookAt;
  glm::vec3 followOffset{0.0f, 4.0f, -6.0f};  // world axes: behind and above a +z-facing player
  glm::vec3 followDamping{1.0f, 1.0f, 1.0f};  // per world axis
  glm::vec3 trackedObjectOffset{0.0f};        // world offset of the aim point from the target
  float lookAtDamping = 0.5f;
  float fieldOfView = 55.0f;  // vertical, degrees
  // Writes `fieldOfView` to the output's render camera (a registered "Camera" component with a
  // "fieldOfView" field), so the framing and the picture agree.
  bool driveLens = true;
  float aspect = 0.0f;  // width / height; 0 follows the screen
  // Back away along the view line until every member of a looked-at group (each a sphere of its
  // radius, whatever its weight) and `keepInView` fit the view's frustum.
  bool frameGroup = true;
  float groupFramingSize = 0.8f;  // share of each half-angle (across and up) framed things may use
  // How far the aim moves from the group's weighted centre towards the middle of everything
  // framed (0: not at all, 1: to the middle). Centring lets a wide spread fit from nearer.
  float groupCentring = 0.0f;
  // Shares of the screen height at the top and bottom that framed things keep clear of (the
  // level caption, an ad banner).
  float topInset = 0.0f;
  float bottomInset = 0.0f;
  float framingDamping = 0.5f;      // coming back in once less needs framing
  float framingOutDamping = 0.15f;  // backing away: quicker, so a fast drag does not leave the view
  float maxDistance = 60.0f;        // never backs further than this from the aim point
  // Frame the followed target too (a sphere of this radius around its middle, `followHeight`
  // above its origin) so the player never walks out of the bottom of the picture; 0: not framed.
  float followFramingRadius = 0.0f;
  float followHeight = 1.0f;
  // Framed like a group member but never aimed at (a roped body, a thrown thing); empty: none.
  Ref<Transform> keepInView;
  float keepInViewRadius = 0.6f;
  // When set, `keepInView` is framed only inside this world box (its point clamped into it):
  // a thrown thing is kept in the picture while it is over the island, not as it falls away.
  bool clampKeepInView = false;
  glm::vec3 keepInViewMin{0.0f};
  glm::vec3 keepInViewMax{0.0f};
  // The group's members are framed only inside that box (`keepInViewMin`..`keepInViewMax`): an
  // enemy thrown off the island, or the root of a ragdoll left at a drag limit past the rim, does
  // not pull the camera back after it.
  bool clampGroup = false;
  // While `keepInView` is set (something on the rope) the view keeps the direction it had when
  // it was set and only moves across and back to frame: it travels with a dragged thing instead
  // of turning after it, and never swings out the other way when it must back away.
  bool steadyWhileKeeping = false;
  float steadyDamping = 0.25f;  // of the camera's travel while steady: it keeps up with a drag
  // Seconds the view holds still once `keepInView` is cleared (a throw), so that what the finger
  // aims at next is still where it was seen. Ends early at the next touch (it has been aimed),
  // when the followed target walks off (`releaseHoldTravel` from where it stood) or when the
  // look-at target changes.
  float releaseHold = 0.0f;
  float releaseHoldTravel = 0.5f;
  // The camera object it drives; empty: the object tagged "MainCamera", else its own transform.
  Ref<Transform> output;

  static void Describe(FieldSet<VirtualCamera>& f);

  VirtualCamera();
  ~VirtualCamera() override;

  // Shakes the view by up to `amplitude` metres, dying away over `duration` seconds of game
  // time (a hard landing). A new shake replaces a running one.
  void Shake(float amplitude, float duration);
  // The next update jumps to its targets instead of easing (a level start, a teleport).
  void SnapToTargets();

  // One camera update of `dt` seconds: eases towards the targets and writes the output. Called by
  // the CameraBrain for the live camera; tests may call it directly.
  void UpdateCamera(float dt);

  // The view is holding still after a release (see `releaseHold`).
  bool holdingStill() const;

  // The pose it computed last (without shake) and the eased aim point.
  glm::vec3 statePosition() const;
  glm::quat stateRotation() const;
  glm::vec3 aimPoint() const;
  // The transform it writes to (see `output`).
  Transform& OutputTransform();

  // Distance from `aim` along `back` (unit length, pointing from the aim to the camera) at which
  // every group member and `keepInView` fit the frustum, framed at `groupFramingSize`; 0 when
  // there is nothing to frame. O(members).
  float FrustumDistance(const glm::vec3& aim, const glm::vec3& back) const;
  // Offset from `aim`, across and up the view seen along -`back`, to the middle of the framed
  // things' extents. O(members).
  glm::vec3 FramedMiddle(const glm::vec3& aim, const glm::vec3& back) const;
  // Distance at which a sphere of `radius` fills `framing` of the narrower half-angle of a view
  // with vertical field `fovDegrees` and `aspect` (width / height).
  static float FramingDistance(float radius, float fovDegrees, float aspect, float framing);
  // `current` moved towards `target` so that 99 % of the gap closes in `dampTime` seconds.
  static float Damp(float current, float target, float dampTime, float dt);

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct State;
  Sequence ShakeSequence(float amplitude, float duration);
  Sequence HoldStillSequence(float seconds);
  // Starts or ends the steady view and the hold after a release as `keepInView` comes and goes.
  void TrackKeptThing();
  // The hold ends at a touch, once the followed target walked off or when the view looks at
  // something else.
  bool HoldBroken() const;
  float EffectiveAspect() const;
  void WriteLens(Transform& out);
  // Calls visit(position, radius) for every live group member and `keepInView`.
  template <class Visit>
  void ForEachFramed(Visit&& visit) const;

  std::unique_ptr<State> s_;  // not copied: a copy starts by snapping to its targets
};

}  // namespace sky
