#pragma once
// Moves and turns its object after an indicator the finger drags over the ground plane: finger
// travel since the capture, times `moveStepUnit` per screen width, moves the indicator in local
// x and z inside a rectangle or a sphere; the object follows it. A few transform reads and
// writes per frame.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/assets/Fields.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/rope/ControllerDirection.h"

namespace game {

class ControllerFollowFinger : public sky::Component {
 public:
  enum class RangeType { RECTANGLE = 0, ROUND = 1 };

  float moveSpeed = 10.0f;    // follow speed (1 to 20)
  float rotateSpeed = 0.15f;  // turn blend per frame (0 to 10)
  RangeType rangeType = RangeType::RECTANGLE;
  ControllerDirection movementType = ControllerDirection::Horizontal;
  bool ShowStop = false;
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
  sky::Ref<sky::GameObject> parentChild;     // the holder ("HolderPlayer")
  sky::Ref<sky::GameObject> indicatorChild;  // the indicator, a sibling under the holder
  bool isHolder = false;
  float rotateAngleY = 0.0f;  // degrees; the holder's world rotation about y

  static void Describe(sky::FieldSet<ControllerFollowFinger>& f);

  // Finds the holder and takes the range and the screen scale.
  void Start() override;
  void Update() override;

  // Finger and indicator positions the drag is measured from.
  void Capture();
  // The indicator after the finger, kept inside the range.
  void MoveIndicator();
  // The object towards the indicator (and turned to face it).
  void Follow();
  // Distance from `point` to `center` (the sphere test of the round range).
  static float PointInsideSphere(glm::vec3 point, glm::vec3 center, float radius);
};

}  // namespace game

namespace sky {
template <>
struct EnumNames<game::ControllerFollowFinger::RangeType> {
  static constexpr const char* names[] = {"RECTANGLE", "ROUND"};
};
}  // namespace sky
