#pragma once
// Moves the held thing's indicator by the finger: finger travel since the capture, scaled by the
// screen width, becomes local x/y travel at a fixed depth, clamped to the platform's limit
// markers; the indicator chases that point within the handle's speed and acceleration. One per
// platform; a handful of transform reads and one write per frame.

#include <limits>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/assets/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/sequences/Sequence.h"
#include "game/rope/ControllerDirection.h"

namespace game {

class DragController : public sky::Component {
 public:
  enum class RangeType { RECTANGLE = 0, ROUND = 1 };

  float moveSpeed = 10.0f;
  float rotateSpeed = 0.15f;
  RangeType rangeType = RangeType::RECTANGLE;
  ControllerDirection movementType = ControllerDirection::Horizontal;
  bool ShowStop = false;
  bool controllable = false;
  bool setStartPosition = false;
  bool FollowRotate = true;
  bool unStop = false;
  glm::vec2 moveStepUnit{10.0f, 10.0f};
  glm::vec2 moveRange{0.0f};
  glm::vec2 worldStartPos{0.0f};
  glm::vec2 worldDistance{0.0f};
  glm::vec2 deltaSpeed{0.0f};
  glm::vec3 posStart{0.0f};
  glm::vec3 posCenter{0.0f};
  glm::vec3 posDistance{0.0f};
  bool isReset = false;
  float resetTimer = 0.0f;
  sky::Ref<sky::GameObject> parentChild;
  sky::Ref<sky::GameObject> indicatorChild;
  bool horizontal = false;
  float rotateAngleY = 0.0f;
  std::vector<sky::Ref<sky::Transform>> limits;
  float startZ = 0.0f;
  // The indicator chases the finger's point at no more than this speed (local units per second)
  // and acceleration: a finger sweeps a phone's screen in a fraction of a second, which would
  // move a handle metres in one physics step and tear apart the ragdoll hung on it. Infinite:
  // the indicator sits on the finger's point.
  float handleMaxSpeed = std::numeric_limits<float>::infinity();
  float handleMaxAcceleration = std::numeric_limits<float>::infinity();

  static void Describe(sky::FieldSet<DragController>& f);

  bool Controllable() const { return controllable; }
  void SetControllable(bool value) { controllable = value; }

  // Appends the platform's limit markers: lower x, upper x, lower y, upper y.
  void SetLimits(const std::vector<sky::Ref<sky::Transform>>& limits);
  // Drag depth: the indicator's local z, at least 8.
  void SetStartZ();
  // Vertical finger travel is ignored from now on.
  void SetHorizontal();
  // Captures the finger and indicator positions the drag is measured from.
  void GetDistanceMove();
  // Places the indicator from the finger travel since the capture.
  void Movement();

  // "HolderPlayer" lookup, step units and the screen width divisor.
  void Start() override;
  // The drag itself, after all frame updates.
  void LateUpdate() override;
  // A bounded handle's chase of the finger's point.
  void FixedUpdate() override;
  // Every enabled stretch captures anew.
  void OnDisable() override;

 private:
  // Keeps `p` inside the range (markers read every frame) at the drag depth and flags a re-base
  // at the reach; false when RECTANGLE has fewer than four markers (nothing moves).
  bool ClampToRange(glm::vec3& p);
  // The re-base 0.2 s after the drag reached its reach: the finger's position becomes the new
  // reference, so travel beyond the reach is forgotten.
  sky::Sequence RecaptureSequence();

  // The indicator's local x and y moved towards `to` within the handle's bounds; z at once.
  glm::vec3 Chase(const glm::vec3& from, const glm::vec3& to, float dt);
  // A bounded handle moves once per physics step, by that step's time: moved per frame, a step
  // after two frames saw it jump twice as far as after one, and the body hung on it was jerked
  // between the two speeds (frames and steps do not line up). A sideways slide (a hanging hostage
  // over its stand) is aimed, not thrown: it stays on the finger, as does an unbounded handle.
  bool ChasesInSteps() const;

  sky::SequenceHandle recapture_;
  // Where the finger puts the indicator (local): what a capture measures from, as the indicator
  // may still be on its way there.
  glm::vec3 handleTarget_{0.0f};
  bool chasing_ = false;
  glm::vec2 handleVelocity_{0.0f};
  // The indicator the capture was taken from: a holder that hands over a new one without
  // disabling the controller in between gets a fresh capture, not a jump.
  sky::Ref<sky::GameObject> capturedIndicator_;
  bool warnedLimits_ = false;
};

}  // namespace game

namespace sky {
template <>
struct EnumNames<game::DragController::RangeType> {
  static constexpr const char* names[] = {"RECTANGLE", "ROUND"};
};
}  // namespace sky
