#include "game/enemies/Enemy.h"

#include "engine/render/MeshRenderer.h"
#include "game/player/RopeWrapper.h"

namespace game {

void Enemy::Describe(sky::FieldSet<Enemy>& f) {
  f.Field("enemyType", &Enemy::enemyType)
      .Field("ropeWrapper", &Enemy::ropeWrapper)
      .Field("faceMat", &Enemy::faceMat)
      .Field("faceMesh", &Enemy::faceMesh)
      .Field("ragdol", &Enemy::ragdol)
      .Field("spinRagdol", &Enemy::spinRagdol)
      .Field("holeEffect", &Enemy::holeEffect)
      .Field("head", &Enemy::head)
      .Field("oneTime", &Enemy::oneTime);
}

void Enemy::StartWrap() {}

void Enemy::StartUnWrap() {}

bool Enemy::IsFullyWrapped() const {
  return {};
}

void Enemy::StartSickEffect() {}

void Enemy::StopSickEffect() {}

void Enemy::ChangeFace(int matIndex) {}

void Enemy::Death(sky::Transform* deathPosition) {}

sky::Sequence Enemy::ScaleHead() {
  co_return;
}

void Enemy::Start() {}

void Enemy::Update() {}

}  // namespace game
