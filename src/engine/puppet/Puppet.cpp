/*
 * Runs a ragdoll's life after its parts are built: it holds the parts on an animated pose, lets
 * them tumble under physics, waits for rest and blends them back to standing. The mode in the
 * shared runtime state decides who moves the parts: FixedUpdate does while Following or Tumbling,
 * the Recover sequence while GettingUp, and physics alone while Limp. Knock and a return to Alive
 * both go through EnterTumbling, which starts Recover; that ends in FinishGetUp and Following
 * again. Build has to come first, since the other methods work on the body list.
 */
#include "engine/puppet/Puppet.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Fields.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"
#include "engine/puppet/PropSlot.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace sky {

namespace {

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};

// Rotation from `from` to `to` as a world axis times an angle in radians, the short way round.
glm::vec3 RotationError(const glm::quat& from, const glm::quat& to) {
  // The turn is taken in world space, so the result can be used directly as an angular velocity
  // once divided by a time. A quarter turn about Y gives w = 0.707, s = 0.707 and an angle of
  // 1.571, so the result is (0, 1.571, 0).
  glm::quat d = glm::normalize(to * glm::inverse(from));
  // q and -q are the same rotation; a negative w means the angle is over half a turn, and negating
  // picks the shorter one.
  if (d.w < 0.0f) d = -d;
  const float s = std::sqrt(std::max(0.0f, 1.0f - d.w * d.w));
  // s is the sine of half the angle and divides the axis below, so a near-zero turn has to leave
  // here.
  if (s < 1e-5f) return glm::vec3(0.0f);
  const float angle = 2.0f * std::acos(std::clamp(d.w, -1.0f, 1.0f));
  return glm::vec3(d.x, d.y, d.z) / s * angle;
}

float SmoothStep(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  // The slope is zero at both ends, so the blend starts and stops without a jerk: 0.25 gives
  // 0.156, 0.5 gives 0.5.
  return t * t * (3.0f - 2.0f * t);
}

}  // namespace

void Puppet::Describe(FieldSet<Puppet>& f) {
  f.Field("description", &Puppet::description)
      .Field("target", &Puppet::target)
      .Field("state", &Puppet::state)
      .Field("pinWeight", &Puppet::pinWeight)
      .Field("muscleWeight", &Puppet::muscleWeight)
      .Field("muscleSpring", &Puppet::muscleSpring)
      .Field("muscleDamper", &Puppet::muscleDamper)
      .Field("carriedSolverIterations", &Puppet::carriedSolverIterations)
      .Field("restSpeed", &Puppet::restSpeed)
      .Field("restAngularSpeed", &Puppet::restAngularSpeed)
      .Field("restTime", &Puppet::restTime)
      .Field("minTumbleTime", &Puppet::minTumbleTime)
      .Field("groundProbe", &Puppet::groundProbe)
      .Field("groundMask", &Puppet::groundMask)
      .Field("getUpTime", &Puppet::getUpTime)
      .Field("sleepSpeed", &Puppet::sleepSpeed)
      .Field("sleepAngularSpeed", &Puppet::sleepAngularSpeed)
      .Field("getUpBackMessage", &Puppet::getUpBackMessage)
      .Field("getUpFrontMessage", &Puppet::getUpFrontMessage)
      .Field("eventReceiver", &Puppet::eventReceiver)
      .Field("bodyTag", &Puppet::bodyTag);
}

void RegisterPuppetComponents() {
  // The parts are made of physics components, so those are registered along with the puppet's own.
  RegisterPhysicsComponents();
  ComponentRegistry::Register<Puppet>("Puppet");
  ComponentRegistry::Register<PropSlot>("PropSlot");
}

void Puppet::Awake() {
  Build();
  // A puppet that starts Dead goes limp without a recovery sequence, so nothing will stand it up.
  if (state == PuppetState::Dead) {
    rt_->mode = PuppetMode::Limp;
    SetKinematic(false);
    return;
  }
  rt_->mode = PuppetMode::Following;
  SetKinematic(pinWeight >= 1.0f);
}

// A puppet switched off in the middle of a recovery lost its sequence; it starts over.
void Puppet::OnEnable() {
  if (rt_->mode == PuppetMode::Tumbling || rt_->mode == PuppetMode::GettingUp) EnterTumbling();
}

void Puppet::SetState(PuppetState newState) {
  // Setting the same state again does nothing, so a repeated Alive does not restart a running
  // recovery.
  if (newState == state) return;
  state = newState;
  if (state == PuppetState::Alive) {
    EnterTumbling();
    return;
  }
  // Without this stop, a recovery still waiting for rest would later make the dead body kinematic
  // and stand it up.
  StopSequence(rt_->recovery);
  rt_->mode = PuppetMode::Limp;
  SetKinematic(false);
}

void Puppet::Knock(glm::vec3 velocity) {
  if (state == PuppetState::Alive &&
      (rt_->mode == PuppetMode::Following || rt_->mode == PuppetMode::GettingUp)) {
    // The parts must be dynamic before they are given a velocity, so this comes ahead of the loop.
    // A puppet already tumbling keeps its running recovery and its timers.
    EnterTumbling();
  }
  for (PuppetBody& b : rt_->bodies) {
    if (RigidBody* rb = b.rigidbody.get()) rb->SetVelocity(rb->velocity() + velocity);
  }
}

void Puppet::SetCarried(bool carried) {
  // 0 stands for the world's own count, so a negative setting falls back to that as well.
  const int iterations = carried ? std::max(0, carriedSolverIterations) : 0;
  for (PuppetBody& b : rt_->bodies) {
    if (ConfigurableJoint* j = b.joint.get()) j->SetSolverIterations(iterations);
  }
}

GetUpSide Puppet::LyingSide() const {
  const GameObject* s = spine();
  if (!s) return GetUpSide::Back;
  // A spine exactly on its side gives 0 and counts as Back, as does a puppet without a spine.
  return glm::dot(s->transform().forward(), kUp) >= 0.0f ? GetUpSide::Back : GetUpSide::Front;
}

// The pointer leads into the body list and is good only while that list is unchanged. If two parts
// share a bone name, the first one wins.
const PuppetBody* Puppet::FindBody(std::string_view bone) const {
  for (const PuppetBody& b : rt_->bodies) {
    if (b.bone == bone) return &b;
  }
  return nullptr;
}

GameObject* Puppet::spine() const {
  // The index is -1 when there is no such part, so callers must be ready for null.
  const int i = rt_->spine;
  return i >= 0 && i < static_cast<int>(rt_->bodies.size()) ? rt_->bodies[i].object.get() : nullptr;
}

GameObject* Puppet::hips() const {
  const int i = rt_->hips;
  return i >= 0 && i < static_cast<int>(rt_->bodies.size()) ? rt_->bodies[i].object.get() : nullptr;
}

void Puppet::MaxSpeeds(float* linear, float* angular) const {
  float l = 0.0f;
  float a = 0.0f;
  const int core[2] = {rt_->hips, rt_->spine};
  for (int i = 0; i < static_cast<int>(rt_->bodies.size()); ++i) {
    const RigidBody* rb = rt_->bodies[i].rigidbody.get();
    if (!rb) continue;
    l = std::max(l, glm::length(rb->velocity()));
    // Turning counts for hips and spine only, so a swaying hand or foot can't hold up the rest
    // test; its linear speed still counts.
    if (i == core[0] || i == core[1]) a = std::max(a, glm::length(rb->angularVelocity()));
  }
  *linear = l;
  *angular = a;
}

bool Puppet::IsGrounded() const {
  const GameObject* h = hips();
  if (!h) return false;
  const float scale = description.scale > 0.0f ? description.scale : 1.0f;
  // The probe starts at the hips and can meet the puppet's own parts first, so all hits are
  // gathered and own ones skipped. The list is reused scratch, overwritten by each probe.
  std::vector<RaycastHit>& hits = rt_->groundHits;
  Physics::RaycastAll(h->transform().position(), glm::vec3(0.0f, -1.0f, 0.0f), &hits,
                      groundProbe * scale, groundMask);
  for (const RaycastHit& hit : hits) {
    const RigidBody* body = hit.rigidbody.get();
    // A hit without a rigidbody, such as static ground, is never an own part and so counts as
    // ground.
    const bool own = body && std::any_of(rt_->bodies.begin(), rt_->bodies.end(),
                                         [&](const PuppetBody& b) { return b.rigidbody == body; });
    if (!own) return true;
  }
  return false;
}

float Puppet::LargestJointGap(bool drawn, std::string_view* bone) const {
  // Drawn transforms and physics poses can differ between steps, so both sides of a joint are read
  // from the same source. A part without a rigidbody has just its transform.
  auto pose = [drawn](const PuppetBody& b, glm::vec3* position, glm::quat* rotation) {
    const Transform& t = b.object->transform();
    *position = drawn || !b.rigidbody ? t.position() : b.rigidbody->position();
    *rotation = drawn || !b.rigidbody ? t.rotation() : b.rigidbody->rotation();
  };
  float gap = 0.0f;
  for (const PuppetBody& b : rt_->bodies) {
    const ConfigurableJoint* j = b.joint.get();
    if (!j || b.parent < 0 || !b.object || !rt_->bodies[b.parent].object) continue;
    glm::vec3 own, parent;
    glm::quat ownRotation, parentRotation;
    pose(b, &own, &ownRotation);
    pose(rt_->bodies[b.parent], &parent, &parentRotation);
    // The joint's anchor is in the part's local units and needs its scale; restAnchor is only
    // rotated and offset by the parent's pose.
    const glm::vec3 anchor = own + ownRotation * (j->anchor * b.object->transform().lossyScale());
    const float opened = glm::distance(anchor, parent + parentRotation * b.restAnchor);
    if (opened <= gap) continue;
    gap = opened;
    if (bone) *bone = b.bone;
  }
  return gap;
}

void Puppet::FixedUpdate() {
  const float dt = Time::deltaTime();
  // FollowTarget divides by dt, so a step of no length is skipped.
  if (dt <= 0.0f) return;
  switch (rt_->mode) {
    case PuppetMode::Following:
      // SetKinematic switches all parts together, so the first part's flag speaks for the rest.
      // The switch comes before FollowTarget, which sets transforms on kinematic parts but
      // velocities on dynamic ones.
      if (!rt_->bodies.empty() && rt_->bodies[0].rigidbody &&
          rt_->bodies[0].rigidbody->isKinematic != (pinWeight >= 1.0f)) {
        SetKinematic(pinWeight >= 1.0f);  // the pin weight crossed 1 since the last step
      }
      FollowTarget(dt);
      if (pinWeight < 1.0f) DriveMuscles(dt);
      break;
    case PuppetMode::Tumbling:
      DriveMuscles(dt);
      break;
    case PuppetMode::GettingUp:  // the recovery sequence moves the parts
    case PuppetMode::Limp:
      break;
  }
}

void Puppet::SetKinematic(bool kinematic) {
  for (PuppetBody& b : rt_->bodies) {
    RigidBody* rb = b.rigidbody.get();
    if (!rb) continue;
    rb->SetKinematic(kinematic);
    // A part may have fallen asleep; unless woken, it could stay hanging where it was instead of
    // falling.
    if (!kinematic) rb->WakeUp();
  }
}

void Puppet::TargetPose(int index, glm::vec3* position, glm::quat* rotation) const {
  const PuppetBody& b = rt_->bodies[index];
  if (const Transform* bone = b.target.get()) {
    *position = bone->position();
    *rotation = bone->rotation();
    return;
  }
  // A root part without a pose bone has nothing to follow, so it is told to stay where it is.
  if (b.parent < 0) {
    *position = b.object->transform().position();
    *rotation = b.object->transform().rotation();
    return;
  }
  glm::vec3 pp;
  glm::quat pr;
  // Climbs until it meets a part with a bone or the root, so the parent links must not form a
  // loop. With an unrotated parent aimed at (0, 1, 0) and a restPosition of (0, 0.5, 0), the
  // part's place is (0, 1.5, 0).
  TargetPose(b.parent, &pp, &pr);
  *position = pp + pr * b.restPosition;
  *rotation = pr * b.restRotation;
}

// Pinned parts sit on their bones (kinematic); partly pinned ones are steered there by
// blending their velocity with the one that would reach the bone in this step.
void Puppet::FollowTarget(float dt) {
  const float w = std::clamp(pinWeight, 0.0f, 1.0f);
  for (int i = 0; i < static_cast<int>(rt_->bodies.size()); ++i) {
    PuppetBody& b = rt_->bodies[i];
    RigidBody* rb = b.rigidbody.get();
    if (!rb) continue;
    glm::vec3 p;
    glm::quat r;
    TargetPose(i, &p, &r);
    if (w >= 1.0f) {
      // A kinematic part travels to its transform's pose during the next step.
      b.object->transform().SetPositionAndRotation(p, r);
      continue;
    }
    // At weight 0 the pose has no pull, and the muscles alone hold the shape.
    if (w <= 0.0f) continue;
    const glm::vec3 v = rb->velocity();
    // A resting part 0.1 from its bone with dt = 0.02 would need a speed of 5; at weight 0.5 it
    // gets 2.5 and covers half the gap in this step.
    rb->SetVelocity(v + (((p - rb->position()) / dt) - v) * w);
    const glm::vec3 av = rb->angularVelocity();
    rb->SetAngularVelocity(av + (RotationError(rb->rotation(), r) / dt - av) * w);
  }
}

// Each joint's muscle turns the child part towards the pose's bend of that joint relative to
// its parent part, and the parent the other way in proportion to the masses. A damped spring in
// velocity terms: stable while muscleSpring * dt^2 stays well below 1.
void Puppet::DriveMuscles(float dt) {
  const float k = muscleSpring * std::max(0.0f, muscleWeight);
  // A weight above 1 stiffens the spring further but leaves the damper at its full value.
  const float d = muscleDamper * std::clamp(muscleWeight, 0.0f, 1.0f);
  if (k <= 0.0f && d <= 0.0f) return;
  std::vector<PuppetBody>& bodies = rt_->bodies;
  for (PuppetBody& b : bodies) {
    if (b.parent < 0) continue;
    PuppetBody& p = bodies[b.parent];
    RigidBody* child = b.rigidbody.get();
    RigidBody* parent = p.rigidbody.get();
    if (!child || !parent) continue;
    // The bend needs both pose bones; if either is missing, the joint aims for its built pose.
    const glm::quat bend = b.target && p.target
                               ? glm::inverse(p.target->rotation()) * b.target->rotation()
                               : b.restRotation;
    // The goal hangs on the parent's actual rotation, not on the pose's place in the world, so the
    // muscles keep the body's shape without pulling it upright.
    const glm::quat want = parent->rotation() * bend;
    const glm::vec3 error = RotationError(child->rotation(), want);
    const glm::vec3 relative = child->angularVelocity() - parent->angularVelocity();
    const glm::vec3 change = (error * k - relative * d) * dt;
    const float mc = child->mass;
    const float mp = parent->mass;
    const float total = mc + mp > 0.0f ? mc + mp : 1.0f;
    // With an error of 0.5 rad, no relative spin, k = 60 and dt = 0.02, the change is 0.6 rad/s.
    // For a child of mass 1 on a parent of mass 3, the child gets 0.45 and the parent -0.15, so
    // the lighter part turns more while the joint still closes by 0.6.
    child->AddTorque(change * (mp / total), ForceMode::VelocityChange);
    parent->AddTorque(-change * (mc / total), ForceMode::VelocityChange);
  }
}

void Puppet::EnterTumbling() {
  // The old sequence is stopped first, or two recoveries would move the same parts.
  StopSequence(rt_->recovery);
  rt_->mode = PuppetMode::Tumbling;
  SetKinematic(false);
  // An inactive puppet only takes the Tumbling mode here; OnEnable sees that mode and starts the
  // sequence later.
  if (gameObject().activeInHierarchy()) rt_->recovery = StartSequence(Recover());
}

Sequence Puppet::Recover() {
  float tumbled = 0.0f;
  float still = 0.0f;
  // Both times must be reached, and one restless step sets the rest time back to zero. With 0.3
  // and 0.4, a body at rest from the start gets up after about 0.4 s, since the two run side by
  // side.
  while (tumbled < minTumbleTime || still < restTime) {
    co_await NextFixedStep();
    const float dt = Time::fixedDeltaTime();
    tumbled += dt;
    float linear = 0.0f;
    float angular = 0.0f;
    MaxSpeeds(&linear, &angular);
    const bool resting = linear < restSpeed && angular < restAngularSpeed && IsGrounded();
    still = resting ? still + dt : 0.0f;
  }

  const GetUpSide side = LyingSide();
  rt_->mode = PuppetMode::GettingUp;
  SetKinematic(true);
  std::vector<std::pair<glm::vec3, glm::quat>>& from = rt_->getUpFrom;
  from.clear();
  for (PuppetBody& b : rt_->bodies) {
    // The lying poses are taken before PlaceForGetUp moves anything. A part without a rigidbody
    // gets a placeholder, so that `from` keeps the same indices as the body list.
    const RigidBody* rb = b.rigidbody.get();
    from.emplace_back(rb ? rb->position() : glm::vec3(0.0f),
                      rb ? rb->rotation() : glm::quat(1, 0, 0, 0));
  }
  PlaceForGetUp(side);

  // The floor avoids a division by zero; with a getUpTime of 0 the first step already reaches the
  // full blend.
  const float duration = std::max(getUpTime, 1e-3f);
  for (float t = 0.0f; t < duration;) {
    co_await NextFixedStep();
    t += Time::fixedDeltaTime();
    const float a = SmoothStep(t / duration);
    for (size_t i = 0; i < rt_->bodies.size(); ++i) {
      PuppetBody& b = rt_->bodies[i];
      RigidBody* rb = b.rigidbody.get();
      if (!rb) continue;
      glm::vec3 p;
      glm::quat r;
      // The goal is read anew in each step, so a pose that keeps animating is met where it is now.
      // The last step has a = 1 and lands on it.
      TargetPose(static_cast<int>(i), &p, &r);
      b.object->transform().SetPositionAndRotation(glm::mix(from[i].first, p, a),
                                                   glm::slerp(from[i].second, r, a));
    }
  }
  FinishGetUp(side);
}

// Stands the pose up where the body lies: feet on the lowest point of the body, facing the feet
// when on the back (it sits up) and the head when on the front (it pushes up). The puppet's own
// transform goes along so that re-attaching it keeps everything together.
void Puppet::PlaceForGetUp(GetUpSide side) {
  const GameObject* hipsObject = hips();
  const GameObject* spineObject = spine();
  // Without these the pose stays where it stands, and the parts blend to it from where they lie.
  if (!target || !hipsObject || !spineObject) return;
  glm::vec3 along = spineObject->transform().up();
  along -= kUp * glm::dot(along, kUp);
  // A spine standing straight up leaves no horizontal direction to normalize, so a fixed one is
  // used.
  if (glm::length(along) < 1e-3f) along = glm::vec3(0.0f, 0.0f, 1.0f);
  along = glm::normalize(along);
  const glm::vec3 facing = side == GetUpSide::Back ? -along : along;

  // The hips' height is the starting value, so a body without colliders still gets a ground level.
  float ground = hipsObject->transform().position().y;
  for (const PuppetBody& b : rt_->bodies) {
    if (const Collider* c = b.collider.get()) ground = std::min(ground, c->bounds().min.y);
  }

  Transform& pose = *target;
  // This yaw turns +Z onto the facing: (1, 0, 0) gives a quarter turn.
  const glm::quat yaw = glm::angleAxis(std::atan2(facing.x, facing.z), kUp);
  pose.SetRotation(yaw);
  const PuppetBody* hipsBody = FindBody(hipsObject->name);
  glm::vec3 offset(0.0f);
  // Read after the rotation is set, because the hips bone swings round the pose root with it. The
  // pose then lands with that bone over the lying hips: hips at x = 5 and an offset of 0.2 put the
  // root at 4.8.
  if (hipsBody && hipsBody->target) offset = hipsBody->target->position() - pose.position();
  const glm::vec3 hp = hipsObject->transform().position();
  pose.SetPosition({hp.x - offset.x, ground, hp.z - offset.z});

  // Moving the puppet's transform carries its child objects along, so the parts' world poses are
  // saved first and put back after, leaving the body where it lies.
  std::vector<std::pair<glm::vec3, glm::quat>>& kept = rt_->partPoses;
  kept.clear();
  for (const PuppetBody& b : rt_->bodies) {
    const Transform& t = b.object->transform();
    kept.emplace_back(t.position(), t.rotation());
  }
  transform().SetPositionAndRotation(pose.position(), pose.rotation());
  for (size_t i = 0; i < rt_->bodies.size(); ++i) {
    rt_->bodies[i].object->transform().SetPositionAndRotation(kept[i].first, kept[i].second);
  }
}

void Puppet::FinishGetUp(GetUpSide side) {
  // Mode and kinematic state are settled before the messages go out, so a handler that asks for
  // the mode already reads Following.
  rt_->mode = PuppetMode::Following;
  SetKinematic(pinWeight >= 1.0f);
  const std::string& message = side == GetUpSide::Back ? getUpBackMessage : getUpFrontMessage;
  GameObject* receivers[3] = {&gameObject(), target ? &target->gameObject() : nullptr,
                              eventReceiver.get()};
  for (int i = 0; i < 3; ++i) {
    GameObject* r = receivers[i];
    // An object in two roles gets the message once: if eventReceiver is the puppet's own object,
    // it is found at index 0 and skipped.
    if (!r || std::find(receivers, receivers + i, r) != receivers + i) continue;
    r->SendMessage(message);
  }
  (side == GetUpSide::Back ? rt_->onGetUpBack : rt_->onGetUpFront).Raise();
}

}  // namespace sky
