#pragma once
// Turns finger travel into swipes: each time the finger has travelled more than
// `minDistanceForSwipe` pixels (while held, or only at the release), the shared OnSwipe channel
// gets the direction of the larger travel. A held finger can make a chain of swipes.

#include <glm/vec2.hpp>

#include "engine/assets/Fields.h"
#include "engine/scene/Component.h"
#include "engine/signals/Signal.h"

namespace game {

enum class SwipeDirection : int32_t { Up = 0, Down = 1, Left = 2, Right = 3 };

struct SwipeData {
  glm::vec2 StartPosition{0.0f};  // pixels, y up
  glm::vec2 EndPosition{0.0f};
  SwipeDirection Direction = SwipeDirection::Up;
};

class SwipeDetector : public sky::Component {
 public:
  glm::vec2 fingerDownPosition{0.0f};  // pixels, y up
  glm::vec2 fingerUpPosition{0.0f};
  bool detectSwipeOnlyAfterRelease = false;
  float minDistanceForSwipe = 20.0f;
  // Shared by every detector; static, so listeners disconnect when hidden or destroyed.
  static sky::Signal<SwipeData> OnSwipe;

  static void Describe(sky::FieldSet<SwipeDetector>& f);

  void Update() override;

 private:
  void DetectSwipe();
};

}  // namespace game

namespace sky {
template <>
struct EnumNames<game::SwipeDirection> {
  static constexpr const char* names[] = {"Up", "Down", "Left", "Right"};
};
}  // namespace sky
