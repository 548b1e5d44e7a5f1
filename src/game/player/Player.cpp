#include "game/player/Player.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/render/TubeRenderer.h"

namespace game {

void Player::Describe(sky::FieldSet<Player>& f) {
  f.Field("virtualCamera", &Player::virtualCamera)
      .Field("hose", &Player::hose)
      .Field("ropeHandPoint", &Player::ropeHandPoint)
      .Field("ropeThrowPoint", &Player::ropeThrowPoint)
      .Field("hand", &Player::hand)
      .Field("ropeMat", &Player::ropeMat)
      .Field("tapeMat", &Player::tapeMat)
      .Field("wrapperMat", &Player::wrapperMat)
      .Field("tape", &Player::tape)
      .Field("tapeRope", &Player::tapeRope)
      .Field("wind", &Player::wind)
      .Field("Controllable", &Player::Controllable);
}

void Player::MoveToTarget(sky::Transform* target, bool isSwinging) {}

void Player::MoveToGun(sky::Transform* gun) {}

void Player::SetTargets(sky::Transform* ropeTarget, sky::Transform* handLookTarget) {}

void Player::ThrowRope() {}

void Player::PullRope() {}

void Player::ChangeRopeColor(int matIndex) {}

void Player::SetRopeTargetHost(sky::Transform* host) {}

bool Player::CheckPullRope(const sky::Transform* host) const {
  return {};
}

void Player::SetThrowPointPointParent() {}

void Player::HandLookToEnemy() {}

void Player::ThrowRopeMovement() {}

void Player::PullRopeMovement() {}

void Player::Complete() {}

void Player::GameOver() {}

void Player::Start() {}

void Player::FixedUpdate() {}

}  // namespace game
