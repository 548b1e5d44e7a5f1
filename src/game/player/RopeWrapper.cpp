#include "game/player/RopeWrapper.h"

namespace game {

void RopeWrapper::Describe(sky::FieldSet<RopeWrapper>& f) {
  f.Field("mesh", &RopeWrapper::mesh)
      .Field("limit", &RopeWrapper::limit)
      .Field("speed", &RopeWrapper::speed);
}

void RopeWrapper::StartWrap() {}

void RopeWrapper::StartUnwrap() {}

void RopeWrapper::DisableWrap() {}

bool RopeWrapper::GetWrapped() const {
  return {};
}

void RopeWrapper::ChangeRopeMat(int matIndex) {}

void RopeWrapper::Awake() {}

void RopeWrapper::Update() {}

}  // namespace game
