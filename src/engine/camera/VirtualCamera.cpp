/*
 * Turns a follow point, a look-at point and a set of spheres to frame into one eased camera pose
 * per update. UpdateCamera is the hub: it settles the hold and steady states, eases the aim, backs
 * the camera away as far as FrustumDistance asks, eases the position and writes the output
 * transform. The pose, timers and cached objects live in State, which keeps the unshaken pose so
 * that shake never feeds back into the easing. The valid flag decides between jumping and easing,
 * and SnapToTargets only clears it. Shake and hold run as sequences that change State between
 * updates.
 */
#include "engine/camera/VirtualCamera.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/quaternion.hpp>

#include "engine/assets/Fields.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/TargetGroup.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"

namespace sky {

namespace {

constexpr float kResidual = 0.01f;  // what damping leaves of a gap after its damp time

// Directions shorter than 1e-5 have no usable heading, so the caller's fallback is returned
// instead of dividing by almost zero.
glm::quat LookRotation(const glm::vec3& direction, const glm::quat& fallback) {
  const float length = glm::length(direction);
  if (length < 1e-5f) return fallback;
  const glm::vec3 dir = direction / length;
  // Looking almost straight up or down, world y is parallel to the view and gives no sideways
  // axis, so z stands in as up.
  const glm::vec3 up = std::abs(dir.y) > 0.9999f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  return glm::quatLookAtLH(dir, up);  // +z towards the target, as Transform::LookAt
}

// Right, up and forward of a view looking along a direction, as LookRotation turns it.
struct ViewBasis {
  glm::vec3 right, up, forward;
  static ViewBasis Along(const glm::vec3& forward) {
    const glm::quat r = LookRotation(forward, glm::quat(1, 0, 0, 0));
    return {r * glm::vec3(1, 0, 0), r * glm::vec3(0, 1, 0), r * glm::vec3(0, 0, 1)};
  }
};

}  // namespace

struct VirtualCamera::State {
  // False makes the next full update take its targets without damping; that update sets it again
  // at its end.
  bool valid = false;
  glm::vec3 position{0.0f};
  glm::quat rotation{1, 0, 0, 0};
  glm::vec3 aim{0.0f};
  float framing = 0.0f;   // eased distance the framed things need
  glm::vec3 shake{0.0f};  // camera-local
  SequenceHandle shaking;
  Ref<Transform> mainCamera;
  Ref<Component> lens;  // the render camera whose field of view it writes
  // Last field of view handed to the lens; -1 marks that nothing has been written to the current
  // one.
  float lensWritten = -1.0f;
  // The steady view of a hold: the direction from the aim back to the camera when it began.
  Ref<Transform> kept;
  bool steady = false;
  glm::vec3 steadyBack{0.0f, 0.0f, -1.0f};
  // The still view after a release, and what ends it early (HoldBroken).
  bool holding = false;
  SequenceHandle hold;
  glm::vec3 holdFollowFrom{0.0f};
  Ref<Transform> holdLookAt;
};

void VirtualCamera::Describe(FieldSet<VirtualCamera>& f) {
  f.Field("priority", &VirtualCamera::priority)
      .Field("follow", &VirtualCamera::follow)
      .Field("lookAt", &VirtualCamera::lookAt)
      .Field("followOffset", &VirtualCamera::followOffset)
      .Field("followDamping", &VirtualCamera::followDamping)
      .Field("trackedObjectOffset", &VirtualCamera::trackedObjectOffset)
      .Field("lookAtDamping", &VirtualCamera::lookAtDamping)
      .Field("fieldOfView", &VirtualCamera::fieldOfView)
      .Field("driveLens", &VirtualCamera::driveLens)
      .Field("aspect", &VirtualCamera::aspect)
      .Field("frameGroup", &VirtualCamera::frameGroup)
      .Field("groupFramingSize", &VirtualCamera::groupFramingSize)
      .Field("groupCentring", &VirtualCamera::groupCentring)
      .Field("topInset", &VirtualCamera::topInset)
      .Field("bottomInset", &VirtualCamera::bottomInset)
      .Field("framingDamping", &VirtualCamera::framingDamping)
      .Field("framingOutDamping", &VirtualCamera::framingOutDamping)
      .Field("maxDistance", &VirtualCamera::maxDistance)
      .Field("keepInView", &VirtualCamera::keepInView)
      .Field("keepInViewRadius", &VirtualCamera::keepInViewRadius)
      .Field("clampKeepInView", &VirtualCamera::clampKeepInView)
      .Field("keepInViewMin", &VirtualCamera::keepInViewMin)
      .Field("keepInViewMax", &VirtualCamera::keepInViewMax)
      .Field("steadyWhileKeeping", &VirtualCamera::steadyWhileKeeping)
      .Field("steadyDamping", &VirtualCamera::steadyDamping)
      .Field("releaseHold", &VirtualCamera::releaseHold)
      .Field("releaseHoldTravel", &VirtualCamera::releaseHoldTravel)
      .Field("followFramingRadius", &VirtualCamera::followFramingRadius)
      .Field("followHeight", &VirtualCamera::followHeight)
      .Field("output", &VirtualCamera::output);
}

VirtualCamera::VirtualCamera() : s_(std::make_unique<State>()) {}
// Defined here because unique_ptr needs the complete State to destroy it, and the header only
// declares that type.
VirtualCamera::~VirtualCamera() = default;

// Exponential easing, independent of how time is cut into frames while the target stands still.
// From 0 to 10 with a damp time of 0.5, one step of 0.5 keeps 0.01 of the gap and gives 9.9; two
// steps of 0.25 keep 0.1 each and give 9, then 9.9. A zero dt is tested first, so a paused frame
// holds still even with no damping.
float VirtualCamera::Damp(float current, float target, float dampTime, float dt) {
  if (dt <= 0.0f) return current;
  if (dampTime <= 0.0f) return target;
  const float keep = std::pow(kResidual, dt / dampTime);
  return target + (current - target) * keep;
}

// The one list of what must be in the picture, shared by FrustumDistance and FramedMiddle so that
// distance and centring agree. Weights are not consulted: a member of weight 0 is still framed.
// Inactive members are skipped, and the followed target is never clamped to the box.
template <class Visit>
void VirtualCamera::ForEachFramed(Visit&& visit) const {
  if (const Transform* target = lookAt.get()) {
    if (const TargetGroup* group = target->gameObject().GetComponent<TargetGroup>()) {
      const bool clamp = clampGroup;
      for (const TargetGroupMember& m : group->members) {
        const Transform* t = m.target.get();
        if (!t || !t->gameObject().activeInHierarchy()) continue;
        const glm::vec3 at = t->position();
        visit(clamp ? glm::clamp(at, keepInViewMin, keepInViewMax) : at, m.radius);
      }
    }
  }
  if (const Transform* extra = keepInView.get()) {
    const glm::vec3 at = extra->position();
    visit(clampKeepInView ? glm::clamp(at, keepInViewMin, keepInViewMax) : at, keepInViewRadius);
  }
  if (const Transform* followed = follow.get(); followed && followFramingRadius > 0.0f) {
    visit(followed->position() + glm::vec3(0.0f, followHeight, 0.0f), followFramingRadius);
  }
}

// A sphere at depth z past the aim fits at distance D when (offset + radius) / tan <= D + z, so D
// is solved for across and up, and the largest answer wins. With a field of 55, framing 0.8 and
// aspect 0.5625, tanH is about 0.234: a sphere of radius 1 at the aim needs about 4.27 across but
// only 2.40 up. Moved 2 farther from the camera, it needs 2.27.
float VirtualCamera::FrustumDistance(const glm::vec3& aim, const glm::vec3& back) const {
  const float halfV = glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)) * 0.5f;
  const float framing = std::clamp(groupFramingSize, 0.05f, 1.0f);
  const float tanV = std::tan(halfV) * framing;
  const float tanH = std::tan(halfV) * EffectiveAspect() * framing;
  // Screen bands kept clear (a caption on top, a banner below) narrow the view on their side.
  const float tanUp = tanV * std::max(1.0f - 2.0f * std::clamp(topInset, 0.0f, 0.45f), 0.05f);
  // An inset is a share of the whole height but narrows only one half, hence the factor 2: an
  // inset of 0.1 leaves 0.8 of that half.
  const float tanDown = tanV * std::max(1.0f - 2.0f * std::clamp(bottomInset, 0.0f, 0.45f), 0.05f);
  const ViewBasis view = ViewBasis::Along(-back);
  float need = 0.0f;
  ForEachFramed([&](const glm::vec3& p, float radius) {
    const glm::vec3 d = p - aim;
    const float depth = glm::dot(d, view.forward);
    const float up = glm::dot(d, view.up);
    need = std::max({need, (std::abs(glm::dot(d, view.right)) + radius) / tanH - depth,
                     (std::abs(up) + radius) / (up >= 0.0f ? tanUp : tanDown) - depth});
  });
  return need;
}

// Takes the box around the spheres in view axes and ignores their depth, so the offset slides the
// aim sideways without moving it along the view. Spheres of radius 1 at -2 and 6 across span -3 to
// 7, which gives a middle of 2.
glm::vec3 VirtualCamera::FramedMiddle(const glm::vec3& aim, const glm::vec3& back) const {
  const ViewBasis view = ViewBasis::Along(-back);
  glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  ForEachFramed([&](const glm::vec3& p, float radius) {
    const glm::vec2 at(glm::dot(p - aim, view.right), glm::dot(p - aim, view.up));
    lo = glm::min(lo, at - radius);
    hi = glm::max(hi, at + radius);
  });
  // The limits are still inverted when nothing was visited, so the aim stays where it is.
  if (lo.x > hi.x) return glm::vec3(0.0f);
  const glm::vec2 middle = (lo + hi) * 0.5f;
  return view.right * middle.x + view.up * middle.y;
}

float VirtualCamera::FramingDistance(float radius, float fovDegrees, float aspect, float framing) {
  if (radius <= 0.0f) return 0.0f;
  const float halfV = glm::radians(std::clamp(fovDegrees, 1.0f, 179.0f)) * 0.5f;
  const float halfH = std::atan(std::tan(halfV) * std::max(aspect, 0.01f));
  const float half = std::min(halfV, halfH) * std::clamp(framing, 0.05f, 1.0f);
  // The view's edge touches the sphere as a tangent, hence sine and not tangent: radius 1 in a
  // half-angle of 30 degrees gives 2.
  return radius / std::sin(half);
}

float VirtualCamera::EffectiveAspect() const {
  if (aspect > 0.0f) return aspect;
  const int h = Screen::height();
  return h > 0 ? static_cast<float>(Screen::width()) / static_cast<float>(h) : 9.0f / 16.0f;
}

// The explicit output comes first, then the cached tagged object; the scene is searched only while
// neither exists. The camera's own transform is the last resort, so a reference can always be
// returned.
Transform& VirtualCamera::OutputTransform() {
  if (Transform* t = output.get()) return *t;
  if (Transform* t = s_->mainCamera.get()) return *t;
  if (Scene* scene = gameObject().scene()) {
    if (GameObject* go = scene->FindWithTag("MainCamera")) {
      s_->mainCamera = &go->transform();
      return go->transform();
    }
  }
  return transform();
}

void VirtualCamera::SnapToTargets() {
  s_->valid = false;
}

// Acts only when keepInView differs from the object seen last time. Swapping one object for
// another takes a new steady direction; clearing it may start the hold. Both need a valid pose,
// since before the first update there is no view worth keeping.
void VirtualCamera::TrackKeptThing() {
  State& s = *s_;
  Transform* now = keepInView.get();
  if (now == s.kept.get()) return;
  const bool released = s.kept && !now;
  s.kept = now;
  s.steady = now && steadyWhileKeeping && s.valid;
  if (s.steady) s.steadyBack = s.rotation * glm::vec3(0.0f, 0.0f, -1.0f);
  // An older timer must go first, or it would end the new hold early.
  StopSequence(s.hold);
  s.holding = false;
  if (!released || releaseHold <= 0.0f || !s.valid || !gameObject().activeInHierarchy()) return;
  s.holding = true;
  s.holdFollowFrom = follow ? follow->position() : glm::vec3(0.0f);
  s.holdLookAt = lookAt;
  s.hold = StartSequence(HoldStillSequence(releaseHold));
}

bool VirtualCamera::HoldBroken() const {
  const State& s = *s_;
  // The next touch has been aimed at what the held view showed: it may re-frame from now on.
  if (s.holdLookAt != lookAt || Input::GetTouchDown()) return true;
  return follow && glm::distance(follow->position(), s.holdFollowFrom) > releaseHoldTravel;
}

Sequence VirtualCamera::HoldStillSequence(float seconds) {
  co_await Wait(seconds);
  s_->holding = false;
}

bool VirtualCamera::holdingStill() const {
  return s_->holding;
}

void VirtualCamera::UpdateCamera(float dt) {
  State& s = *s_;
  Transform& out = OutputTransform();
  // Start from where the output stands, so a camera without a follow or look-at target keeps that
  // position or rotation.
  if (!s.valid) {
    s.position = out.position();
    s.rotation = out.rotation();
  }
  TrackKeptThing();
  // Tested after TrackKeptThing, so a touch in the very frame of the release cancels the hold at
  // once.
  if (s.holding && HoldBroken()) {
    StopSequence(s.hold);
    s.holding = false;
  }
  // Aim and framing stay frozen as well, so easing resumes from the held view; a running shake
  // still shows.
  if (s.holding) {
    out.SetPositionAndRotation(s.position + s.rotation * s.shake, s.rotation);
    return;
  }

  bool hasAim = false;
  glm::vec3 aim = s.aim;
  if (Transform* target = lookAt.get()) {
    hasAim = true;
    aim = target->position();
    if (const TargetGroup* group = target->gameObject().GetComponent<TargetGroup>()) {
      aim = group->Bounds().centre;
    }
    aim += trackedObjectOffset;
  }
  // Without a follow target the camera's own last position serves as the wish.
  glm::vec3 desired = follow ? follow->position() + followOffset : s.position;
  // The direction from the aim back to the camera: held while steady, else through the follow
  // point.
  auto backFrom = [&](const glm::vec3& from) {
    // The lambda reads desired by reference, so it must run before the framing step below
    // overwrites that with the final position.
    if (s.steady) return s.steadyBack;
    const glm::vec3 d = desired - from;
    return d == glm::vec3(0.0f) ? glm::vec3(0, 0, -1) : glm::normalize(d);
  };
  if (hasAim && frameGroup && groupCentring > 0.0f) {
    aim += FramedMiddle(aim, backFrom(aim)) * std::min(groupCentring, 1.0f);
  }
  if (!s.valid) {
    s.aim = aim;
  } else {
    // The shorter of the two times applies, so that while steady the aim does not trail the
    // camera's own travel.
    const float damping = s.steady ? std::min(lookAtDamping, steadyDamping) : lookAtDamping;
    for (int i = 0; i < 3; ++i) s.aim[i] = Damp(s.aim[i], aim[i], damping, dt);
  }

  if (hasAim && frameGroup) {
    // Along the line from the eased aim back to the camera, never nearer than the follow offset
    // puts it, farther by as much as the framed things need.
    glm::vec3 back = backFrom(s.aim);
    // While steady only the part of the follow offset along the held direction counts: an offset
    // of (3, 4, 0) with back (0, 1, 0) gives 4, not 5. An offset pointing the other way counts as
    // 0.
    const float base =
        s.steady ? std::max(glm::dot(desired - s.aim, back), 0.0f) : glm::length(desired - s.aim);
    const float need = FrustumDistance(s.aim, back);
    const float damping = need > s.framing ? framingOutDamping : framingDamping;
    s.framing = s.valid ? Damp(s.framing, need, damping, dt) : need;
    // The cap comes last and also overrides the follow distance. With a base of 7.2, an eased need
    // of 12 puts the camera at 12, while a need of 5 leaves it at 7.2.
    const float distance = std::min(std::max(base, s.framing), std::max(maxDistance, 0.0f));
    desired = s.aim + back * distance;
  }
  if (!s.valid) {
    s.position = desired;
  } else {
    for (int i = 0; i < 3; ++i) {
      const float damping = s.steady ? steadyDamping : followDamping[i];
      s.position[i] = Damp(s.position[i], desired[i], damping, dt);
    }
  }
  if (s.steady) {
    // The turn comes from the stored direction and not from the aim, so lag between aim and
    // position cannot rotate the view.
    s.rotation = LookRotation(-s.steadyBack, s.rotation);
  } else if (hasAim) {
    s.rotation = LookRotation(s.aim - s.position, s.rotation);
  }
  s.valid = true;

  // Shake is camera-local, so it is turned into world axes and added to the output alone.
  out.SetPositionAndRotation(s.position + s.rotation * s.shake, s.rotation);
  if (driveLens) WriteLens(out);
}

void VirtualCamera::WriteLens(Transform& out) {
  // The render camera lives in a module this one does not depend on: it is reached through its
  // declared scene field, and written only when the value changes.
  State& s = *s_;
  Component* lens = s.lens.get();
  // The output may have changed to another object, so a cached lens counts only while it sits on
  // the current one. Clearing lensWritten makes a newly found lens receive its value.
  if (!lens || &lens->gameObject() != &out.gameObject()) {
    lens = nullptr;
    for (const auto& c : out.gameObject().components()) {
      if (c->type().name == "Camera") lens = c.get();
    }
    s.lens = lens;
    s.lensWritten = -1.0f;
  }
  // Compares with the last value written, not with the lens itself: a change made there by others
  // stays until fieldOfView changes.
  if (!lens || s.lensWritten == fieldOfView) return;
  for (const FieldInfo& f : lens->type().fields) {
    if (f.name != "fieldOfView") continue;
    FieldContext ctx;
    f.read(lens->type().self(lens), nlohmann::json(fieldOfView), ctx);
    s.lensWritten = fieldOfView;
  }
}

glm::vec3 VirtualCamera::statePosition() const {
  return s_->position;
}

glm::quat VirtualCamera::stateRotation() const {
  return s_->rotation;
}

glm::vec3 VirtualCamera::aimPoint() const {
  return s_->aim;
}

void VirtualCamera::Shake(float amplitude, float duration) {
  StopSequence(s_->shaking);
  // A stopped sequence leaves its last offset behind, so it is cleared here; a zero amplitude or
  // duration thus just ends the shake.
  s_->shake = glm::vec3(0.0f);
  if (amplitude <= 0.0f || duration <= 0.0f) return;
  s_->shaking = StartSequence(ShakeSequence(amplitude, duration));
}

Sequence VirtualCamera::ShakeSequence(float amplitude, float duration) {
  // Two sines at unrelated rates per axis read as a jolt rather than a wobble, and repeat
  // exactly from run to run (no draw from the game's random source).
  const float start = Time::time();
  for (;;) {
    const float t = Time::time() - start;
    if (t >= duration) break;
    // Each axis stays within 1, so the offset within sqrt(2): scale that to `amplitude`.
    const float strength = amplitude * 0.7071f * (1.0f - t / duration);
    s_->shake =
        strength * glm::vec3(0.7f * std::sin(t * 91.0f) + 0.3f * std::sin(t * 37.0f + 1.3f),
                             0.7f * std::sin(t * 73.0f + 0.5f) + 0.3f * std::sin(t * 29.0f), 0.0f);
    co_await NextFrame();
  }
  s_->shake = glm::vec3(0.0f);
}

void VirtualCamera::OnEnable() {
  if (Scene* scene = gameObject().scene()) CameraBrain::Of(*scene).Add(*this);
}

void VirtualCamera::OnDisable() {
  s_->shake = glm::vec3(0.0f);  // deactivation stops the shake sequence mid-way
  if (Scene* scene = gameObject().scene()) {
    // Only looks the brain up, where OnEnable uses Of: a camera being disabled has no reason to
    // add one.
    if (CameraBrain* brain = scene->GetSystem<CameraBrain>()) brain->Remove(*this);
  }
}

}  // namespace sky
