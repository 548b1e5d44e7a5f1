#include "game/rope/RopeWrapper.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/time/Time.h"
#include "game/core/GameContext.h"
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
// Winding feedback: a tick per step rising from pitch 1 to 1 + kTickRise as the band fills, and
// a light tap no more often than kTapGap real seconds (a tap every frame would be a buzz).
constexpr float kTickRise = 0.6f;
constexpr float kTickVolume = 0.7f;
constexpr float kTapGap = 0.06f;
// The click into the wrapped state swells the band's girth to kPopScale and back.
constexpr float kPopScale = 1.15f;
constexpr float kPopSeconds = 0.15f;

// Band colours when no materials are named: yellow while winding, vivid green once wrapped.
constexpr glm::vec4 kBandColours[] = {{1.0f, 0.85f, 0.1f, 1.0f}, {0.2f, 0.95f, 0.3f, 1.0f}};

}  // namespace

void RopeWrapper::Describe(sky::FieldSet<RopeWrapper>& f) {
  f.Field("mesh", &RopeWrapper::mesh)
      .Field("limit", &RopeWrapper::limit)
      .Field("speed", &RopeWrapper::speed);
}

void RopeWrapper::StartWrap() {
  EndPop();
  transform().SetLocalPosition(defaultPosition);
  ChangeRopeMat(0);
  wrap = true;
  isWrapping = true;
}

void RopeWrapper::StartUnwrap() {
  EndPop();
  ChangeRopeMat(0);
  wrap = false;
  wrapped = false;
}

void RopeWrapper::DisableWrap() {
  EndPop();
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
    const std::vector<std::string>& names = materials();
    if (matIndex >= 0 && matIndex < static_cast<int>(names.size())) {
      band->SetMaterial(names[matIndex]);
    } else if (names.empty() && matIndex >= 0 && matIndex < 2) {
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
  restGirth_ = glm::vec2(transform().localScale());
  // Which colour the band shows as built, so the first change to it is recognised.
  if (band) {
    const std::vector<std::string>& names = materials();
    auto it = std::find(names.begin(), names.end(), band->material.name);
    if (it != names.end()) shownColour_ = static_cast<int>(it - names.begin());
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
    SetLength(length + speed);
    // A band re-wound from an overshoot below zero can still be short of a limit of 0.
    WindingTick(limit > 0.0f ? std::clamp((length + speed) / limit, 0.0f, 1.0f) : 1.0f);
    return;
  }
  SoundManager& sound = GameContext::Of(*this).sound();
  sound.PlaySingle(sound.hit, 1.0f, 1.0f);
  wrapped = true;
  ChangeRopeMat(1);
  sky::Transform& t = transform();
  t.SetPosition(t.position() + t.rotation() * glm::vec3(kWrappedShift, 0.0f, 0.0f));
  SetLength(limit);
  popSequence_ = StartSequence(PopSequence());
}

void RopeWrapper::WindingTick(float fill) {
  GameContext& context = GameContext::Of(*this);
  context.haptics().ImpactLimited(HapticTypes::LightImpact, kTapGap);
  SoundManager& sound = context.sound();
  sound.PlaySingle(sound.tick, kTickVolume, 1.0f + kTickRise * fill);
}

sky::Sequence RopeWrapper::PopSequence() {
  for (float elapsed = 0.0f; elapsed < kPopSeconds; elapsed += sky::Time::deltaTime()) {
    // Up and back down on a half sine: no jump at either end.
    SetGirth(1.0f + (kPopScale - 1.0f) * std::sin(glm::pi<float>() * elapsed / kPopSeconds));
    co_await sky::Wait(0.0f);
  }
  SetGirth(1.0f);
}

void RopeWrapper::EndPop() {
  if (!popSequence_) return;
  StopSequence(popSequence_);
  SetGirth(1.0f);
}

void RopeWrapper::SetGirth(float factor) {
  sky::Transform& t = transform();
  const glm::vec3 scale = t.localScale();
  t.SetLocalScale({restGirth_.x * factor, restGirth_.y * factor, scale.z});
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
    player = GameContext::Of(*this).player();
  }
  return player.get();
}

const std::vector<std::string>& RopeWrapper::materials() const {
  // Read in place, never copied: a band wakes on its enemy's first touch, in play.
  const Player* p = player.get();
  return p ? p->wrapperMat : ropeMat;
}

}  // namespace game
