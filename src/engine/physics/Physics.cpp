// The game-facing physics calls, the touch ray-cast and component registration.

#include "engine/physics/Physics.h"

#include <glm/glm.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"

namespace sky {

namespace {

// Turns a world hit into the components game code knows. False means the shape has no live
// collider, and then nothing is written; a null `to` only asks whether there was a hit. BodyOf
// gives null for a static collider, which leaves rigidbody empty.
bool ToHit(PhysicsSystem& s, const ShapeHit& from, RaycastHit* to) {
  Collider* c = s.ColliderOf(from.shape);
  if (c == nullptr) return false;
  if (to == nullptr) return true;
  RigidBody* body = s.BodyOf(from.body);
  to->collider = c;
  to->rigidbody = body;
  to->transform = body ? &body->transform() : &c->transform();
  to->point = from.point;
  to->normal = from.normal;
  to->distance = from.distance;
  return true;
}

// Brings the world up to date before a cast, so that objects moved or added since the last step
// are found where they are now. Null without a current scene or when that scene has no physics
// system: unlike IgnoreLayerCollision and SetGravity, a query does not create one.
PhysicsSystem* Ready() {
  PhysicsSystem* s = PhysicsSystem::Current();
  if (s != nullptr) s->PrepareQuery();
  return s;
}

// Checks the signed values before callers cast them to uint32_t, where -1 would turn into
// 4294967295.
bool ValidLayers(int a, int b) {
  if (a >= 0 && a < kLayerCount && b >= 0 && b < kLayerCount) return true;
  Log::Error(Str("Physics: layers ", a, " and ", b, " must both be within 0..31"));
  return false;
}

}  // namespace

void RegisterPhysicsComponents() {
  ComponentRegistry::Register<RigidBody>("RigidBody");
  ComponentRegistry::Register<Collider>("Collider");
  ComponentRegistry::Register<ConfigurableJoint>("ConfigurableJoint");
}

// Unprojects the pixel at two depths and joins the points, so perspective and orthographic cameras
// need no separate cases. Pixel y grows downwards and clip y upwards, hence the flip: in a 1000 x
// 500 viewport, pixel (250, 125) becomes (-0.5, 0.5).
void ScreenPointRay(const TouchCamera& camera, glm::vec2 pixel, glm::vec3* origin,
                    glm::vec3* direction) {
  // At least one pixel each way, so an empty viewport does not divide by zero.
  const glm::vec2 viewport = glm::max(glm::vec2(camera.viewport), glm::vec2(1.0f));
  const glm::vec2 ndc(pixel.x / viewport.x * 2.0f - 1.0f, 1.0f - pixel.y / viewport.y * 2.0f);
  const glm::mat4 inverse = glm::inverse(camera.viewProjection);
  glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1.0f, 1.0f);
  glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.0f, 1.0f);
  // The inverse projection leaves w different from 1; both points need the divide before they can
  // be subtracted.
  nearPoint /= nearPoint.w;
  farPoint /= farPoint.w;
  *origin = glm::vec3(nearPoint);
  *direction = glm::normalize(glm::vec3(farPoint - nearPoint));
}

void PhysicsSystem::SetTouchCamera(std::function<std::optional<TouchCamera>()> camera) {
  touchCamera_ = std::move(camera);
}

// Gives the object of the collider that was hit, not of its body, so a touch on a child part picks
// that part. The hit tester added in the constructor calls this for its points.
Ref<GameObject> PhysicsSystem::PickObject(glm::vec2 screenPoint) {
  if (!touchCamera_) {
    if (!warnedNoCamera_) {
      Log::Warning("Physics: no touch camera is set, so touches do not reach world objects");
      warnedNoCamera_ = true;
    }
    return {};
  }
  // Asked again for each pick, so the ray follows a camera that moves. No value means no pick,
  // without a warning.
  const std::optional<TouchCamera> camera = touchCamera_();
  if (!camera) return {};
  PrepareQuery();
  glm::vec3 origin, direction;
  ScreenPointRay(*camera, screenPoint, &origin, &direction);
  ShapeHit hit;
  const QueryFilter filter{kDefaultRaycastLayers, QueryTriggers::TouchableOnly};
  if (!world_.Raycast(origin, direction, kTouchDistance, filter, &hit)) return {};
  Collider* c = ColliderOf(hit.shape);
  return c ? Ref<GameObject>(&c->gameObject()) : Ref<GameObject>();
}

namespace Physics {

bool Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit* hit, float maxDistance,
             uint32_t layerMask, QueryTriggers triggers) {
  PhysicsSystem* s = Ready();
  if (s == nullptr) return false;
  ShapeHit found;
  // A miss returns before ToHit, so the caller's *hit keeps its old contents.
  if (!s->world().Raycast(origin, direction, maxDistance, {layerMask, triggers}, &found)) {
    return false;
  }
  return ToHit(*s, found, hit);
}

std::vector<RaycastHit> RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                   uint32_t layerMask, QueryTriggers triggers) {
  std::vector<RaycastHit> out;
  RaycastAll(origin, direction, &out, maxDistance, layerMask, triggers);
  return out;
}

void RaycastAll(glm::vec3 origin, glm::vec3 direction, std::vector<RaycastHit>* hits,
                float maxDistance, uint32_t layerMask, QueryTriggers triggers) {
  // Cleared before the system is looked up: with no scene the caller gets an empty list, not the
  // hits of an earlier cast.
  hits->clear();
  PhysicsSystem* s = Ready();
  if (s == nullptr) return;
  // A list kept by the system and reused between calls to save allocations; its contents hold only
  // until the next RaycastAll.
  std::vector<ShapeHit>& shapeHits = s->rayHits();
  s->world().RaycastAll(origin, direction, maxDistance, {layerMask, triggers}, &shapeHits);
  for (const ShapeHit& h : shapeHits) {
    RaycastHit hit;
    if (ToHit(*s, h, &hit)) hits->push_back(hit);
  }
}

bool SphereCast(glm::vec3 origin, float radius, glm::vec3 direction, RaycastHit* hit,
                float maxDistance, uint32_t layerMask, QueryTriggers triggers) {
  PhysicsSystem* s = Ready();
  if (s == nullptr) return false;
  ShapeHit found;
  if (!s->world().SphereCast(origin, radius, direction, maxDistance, {layerMask, triggers},
                             &found)) {
    return false;
  }
  return ToHit(*s, found, hit);
}

void IgnoreLayerCollision(int a, int b, bool ignore) {
  Scene* scene = Scene::Current();
  if (scene == nullptr) {
    Log::Error("Physics: IgnoreLayerCollision needs a scene; ignored");
    return;
  }
  if (!ValidLayers(a, b)) return;
  // Of creates the system when the scene has none yet. The matrix stores who collides, so ignore =
  // true is written as false.
  PhysicsSystem::Of(*scene).world().SetLayerCollision(uint32_t(a), uint32_t(b), !ignore);
}

bool GetIgnoreLayerCollision(int a, int b) {
  PhysicsSystem* s = PhysicsSystem::Current();
  // The range check matters for the result too: Collide answers false for a layer outside 0..31,
  // which the negation below would report as ignored.
  if (s == nullptr || !ValidLayers(a, b)) return false;
  return !s->world().Layers().Collide(uint32_t(a), uint32_t(b));
}

glm::vec3 gravity() {
  PhysicsSystem* s = PhysicsSystem::Current();
  return s ? s->world().Gravity() : WorldDef{}.gravity;
}

void SetGravity(glm::vec3 g) {
  // Does nothing without a current scene; otherwise creates the system if needed, so gravity can
  // be set before the first physics component exists.
  if (Scene* scene = Scene::Current()) PhysicsSystem::Of(*scene).world().SetGravity(g);
}

}  // namespace Physics

}  // namespace sky
