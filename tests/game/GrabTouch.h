#pragma once
// Touches sent to a touchable as the input system sends them: to the components of its object,
// where its rope grab takes them.

#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "game/rope/RopeGrab.h"

inline game::RopeGrab* GrabOn(const sky::Component& touchable) {
  game::RopeGrab* grab = touchable.gameObject().GetComponent<game::RopeGrab>();
  EXPECT_NE(grab, nullptr) << "'" << touchable.gameObject().name << "' has no RopeGrab";
  return grab;
}

inline void SendTouchDown(const sky::Component& touchable) {
  if (game::RopeGrab* grab = GrabOn(touchable)) grab->OnTouchDown();
}

inline void SendTouchDrag(const sky::Component& touchable) {
  if (game::RopeGrab* grab = GrabOn(touchable)) grab->OnTouchDrag();
}

inline void SendTouchUp(const sky::Component& touchable) {
  if (game::RopeGrab* grab = GrabOn(touchable)) grab->OnTouchUp();
}
