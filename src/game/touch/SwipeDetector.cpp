/*
 * Measures travel from an anchor, fingerUpPosition, to the latest finger point,
 * fingerDownPosition, and raises OnSwipe when either axis exceeds the minimum. A touch-down sets
 * both to the same point, so travel starts at zero.
 */
#include "game/touch/SwipeDetector.h"

#include <cmath>

#include "game/touch/TouchFinger.h"

namespace game {

sky::Signal<SwipeData> SwipeDetector::OnSwipe;

void SwipeDetector::Describe(sky::FieldSet<SwipeDetector>& f) {
  f.Field("detectSwipeOnlyAfterRelease", &SwipeDetector::detectSwipeOnlyAfterRelease)
      .Field("minDistanceForSwipe", &SwipeDetector::minDistanceForSwipe);
}

void SwipeDetector::Update() {
  if (sky::Input::GetTouchDown()) {
    fingerUpPosition = fingerDownPosition = FingerUp();
  }
  if (!detectSwipeOnlyAfterRelease && sky::Input::GetTouch()) {
    fingerDownPosition = FingerUp();
    DetectSwipe();
  }
  if (sky::Input::GetTouchUp()) {
    fingerDownPosition = FingerUp();
    DetectSwipe();
  }
}

void SwipeDetector::DetectSwipe() {
  const glm::vec2 travel = fingerDownPosition - fingerUpPosition;
  const float vertical = std::abs(travel.y);
  const float horizontal = std::abs(travel.x);
  if (vertical <= minDistanceForSwipe && horizontal <= minDistanceForSwipe) return;
  SwipeData data;
  data.StartPosition = fingerDownPosition;
  data.EndPosition = fingerUpPosition;
  // Equal travel on both axes counts as horizontal.
  if (vertical > horizontal) {
    data.Direction = travel.y > 0.0f ? SwipeDirection::Up : SwipeDirection::Down;
  } else {
    data.Direction = travel.x > 0.0f ? SwipeDirection::Right : SwipeDirection::Left;
  }
  OnSwipe.Raise(data);
  // Moves the anchor to the current point, so the next swipe needs a full minimum distance again
  // and a release right after a swipe does not report it twice.
  fingerUpPosition = fingerDownPosition;
}

}  // namespace game
