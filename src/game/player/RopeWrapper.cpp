#include "game/player/RopeWrapper.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/GameManager.h"
#include "game/core/Level.h"
#include "game/core/LevelManager.h"
#include "game/feedback/SoundManager.h"
#include "game/feedback/TapticManager.h"
#include "game/player/Player.h"

namespace game {
namespace {

constexpr float kDefaultSpeed = 40.0f;   // growth of the band length per frame
constexpr float kShrinkFactor = 3.0f;    // the band unwinds three times as fast as it grew
constexpr float kWrappedShift = 0.075f;  // the finished band settles along its own X

// Band colours when no materials are named: yellow while winding, vivid green once wrapped.
constexpr glm::vec4 kBandColours[] = {{1.0f, 0.85f, 0.1f, 1.0f}, {0.2f, 0.95f, 0.3f, 1.0f}};

}  // namespace

void RopeWrapper::Describe(sky::FieldSet<RopeWrapper>& f) {
  f.Field("mesh", &RopeWrapper::mesh)
      .Field("limit", &RopeWrapper::limit)
      .Field("speed", &RopeWrapper::speed);
}

void RopeWrapper::StartWrap() {
  transform().SetLocalPosition(defaultPosition);
  ChangeRopeMat(0);
  wrap = true;
  isWrapping = true;
}

void RopeWrapper::StartUnwrap() {
  ChangeRopeMat(0);
  wrap = false;
  wrapped = false;
}

void RopeWrapper::DisableWrap() {
  ChangeRopeMat(0);
  wrap = false;
  wrapped = false;
  SetLength(0.0f);
}

bool RopeWrapper::GetWrapped() const {
  return wrapped;
}

void RopeWrapper::ChangeRopeMat(int matIndex) {
  if (matIndex == shownColour_) return;  // the rope and tape already match this band
  shownColour_ = matIndex;
  if (sky::MeshRenderer* band = Band()) {
    if (matIndex >= 0 && matIndex < static_cast<int>(ropeMat.size())) {
      band->SetMaterial(ropeMat[matIndex]);
    } else if (ropeMat.empty() && matIndex >= 0 && matIndex < 2) {
      band->color = kBandColours[matIndex];
    }
  }
  if (Player* p = ResolvePlayer()) p->ChangeRopeColor(matIndex);
}

void RopeWrapper::Awake() {
  CheckSettings();
  ResolvePlayer();
  child = transform().FirstChild();
  sky::MeshRenderer* band = Band();
  if (band && !mesh.empty()) band->SetMesh(mesh);
  defaultPosition = transform().localPosition();
  // Which colour the band shows as built, so the first change to it is recognised.
  if (band) {
    auto it = std::find(ropeMat.begin(), ropeMat.end(), band->material.name);
    if (it != ropeMat.end()) shownColour_ = static_cast<int>(it - ropeMat.begin());
  }
  SetLength(transform().localScale().z);
}

void RopeWrapper::CheckSettings() {
  // Named only when there is something to report: a band wakes on its enemy's first touch.
  const auto where = [this] {
    return sky::Str("RopeWrapper on '", transform().root().gameObject().name, "/",
                    gameObject().name, "'");
  };
  if (speed <= 0.0f) {
    // A band that never grows never wraps: its thing could never be dragged.
    sky::Log::Warning(
        sky::Str(where(), ": speed ", speed, " must be above 0; using ", kDefaultSpeed));
    speed = kDefaultSpeed;
  }
  if (limit <= 0.0f) {
    sky::Log::Warning(
        sky::Str(where(), ": limit ", limit, " leaves no band to see; it wraps at once"));
  }
  if (!transform().FirstChild()) {
    sky::Log::Warning(sky::Str(where(), ": no band child; the wrap is not drawn"));
  }
}

void RopeWrapper::Update() {
  if (!isWrapping) return;
  if (wrap) {
    Grow();
  } else {
    Shrink();
  }
}

void RopeWrapper::Grow() {
  if (wrapped) return;
  const float length = transform().localScale().z;
  if (length < limit) {
    GameManager* gm = GameManager::Instance();
    if (gm && gm->tapticManager) gm->tapticManager->Impact(HapticTypes::LightImpact, 0.0f, 1);
    SetLength(length + speed);
    return;
  }
  if (SoundManager* sound = SoundManager::Instance.get()) sound->PlaySingle(sound->hit, 1.0f, 1.0f);
  wrapped = true;
  ChangeRopeMat(1);
  sky::Transform& t = transform();
  t.SetPosition(t.position() + t.rotation() * glm::vec3(kWrappedShift, 0.0f, 0.0f));
  SetLength(limit);
}

void RopeWrapper::Shrink() {
  const float length = transform().localScale().z;
  if (length > 0.0f) {
    SetLength(length - kShrinkFactor * speed);
    return;
  }
  SetLength(0.0f);
  isWrapping = false;
}

void RopeWrapper::SetLength(float length) {
  sky::Transform& t = transform();
  glm::vec3 scale = t.localScale();
  scale.z = length;
  t.SetLocalScale(scale);
  // A band of no length (or an overshoot below zero) must not be drawn mirrored.
  if (sky::MeshRenderer* band = Band()) band->SetEnabled(length > 0.0f);
}

sky::MeshRenderer* RopeWrapper::Band() const {
  return child ? child->gameObject().GetComponent<sky::MeshRenderer>() : nullptr;
}

Player* RopeWrapper::ResolvePlayer() {
  if (!player) {
    // Wrappers built with the level template wake before the level is known: look again later.
    player = GameManager::LevelPlayer();
    if (player) ropeMat = player->wrapperMat;
  }
  return player.get();
}

}  // namespace game
