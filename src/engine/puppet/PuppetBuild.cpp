// Making the puppet's parts: from the description, or taken from a prefab that spells them out,
// and finding the pose bones they follow.

#include <functional>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/puppet/PropSlot.h"
#include "engine/puppet/Puppet.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace sky {

namespace {

// Builds the puppet's list of physics parts, rt_->bodies, once, and ties each part to a pose bone.
// Children that already carry rigid bodies are adopted; only when there are none are capsules and
// joints made from the description. Positions in that list serve as indices for parent, hips and
// spine, so its order must not change afterwards. The rest pose is then measured, a pose skeleton
// is made if no target is set, and FindBone matches bones by name, depth first, the first match
// winning.
Transform* FindBone(Transform& root, std::string_view bone) {
  if (root.gameObject().name == bone) return &root;
  for (Transform* child : root.children()) {
    if (Transform* found = FindBone(*child, bone)) return found;
  }
  return nullptr;
}

ColliderShape CapsuleShape() {
  return ColliderShape::Capsule;
}

}  // namespace

// The flag is set before the work, so a second call does nothing. The steps depend on each other:
// the rest pose needs the finished list, and a default target must exist before the bones are
// bound.
void Puppet::Build() {
  if (rt_->built) return;
  rt_->built = true;
  if (!AdoptChildren()) {
    // The problem list is taken before the description is replaced, so the remaining problems of
    // the broken sheet are still logged after the first one has swapped in the defaults.
    for (const std::string& problem : description.Validate()) {
      Log::Error(Str("Puppet '", gameObject().name, "': ", problem, "; using the stock humanoid"));
      // Only a usable scale survives the reset: 1.6 is kept, while 0 or -2 becomes 1.
      const float scale = description.scale > 0.0f ? description.scale : 1.0f;
      description = PuppetDescription{};
      description.scale = scale;
    }
    BuildFromDescription();
  }
  CaptureRest();
  if (!target) MakeDefaultTarget();
  BindTargets();
  // The probe meets the own parts and the ground beneath, and may pass through another body
  // lying below (a pile on a grab): room for two bodies and a few props.
  rt_->groundHits.reserve(2 * rt_->bodies.size() + 8);
  rt_->partPoses.reserve(rt_->bodies.size());
  rt_->getUpFrom.reserve(rt_->bodies.size());
}

// Stores where each part sits relative to its parent part, in the parent's rotated axes but in
// world lengths, since scale is not divided out. An unrotated parent at height 1 with its child at
// 1.5 gives a restPosition of (0, 0.5, 0). Parts without a parent are skipped.
void Puppet::CaptureRest() {
  for (PuppetBody& b : rt_->bodies) {
    if (b.parent < 0) continue;
    const Transform& parent = rt_->bodies[b.parent].object->transform();
    const Transform& own = b.object->transform();
    const glm::quat inv = glm::inverse(parent.rotation());
    b.restPosition = inv * (own.position() - parent.position());
    b.restRotation = inv * own.rotation();
    // The joint's anchor is the point the part turns about; a part without a joint uses its own
    // origin instead.
    const glm::vec3 anchor = b.joint ? own.TransformPoint(b.joint->anchor) : own.position();
    b.restAnchor = inv * (anchor - parent.position());
  }
}

// A prefab with its parts spelled out: every direct child with a RigidBody is a part.
bool Puppet::AdoptChildren() {
  std::vector<PuppetBody>& bodies = rt_->bodies;
  for (Transform* child : transform().children()) {
    GameObject& go = child->gameObject();
    RigidBody* rb = go.GetComponent<RigidBody>();
    if (!rb) continue;
    PuppetBody b;
    b.bone = go.name;
    b.object = &go;
    b.rigidbody = rb;
    b.collider = go.GetComponentInChildren<Collider>(true);
    b.joint = go.GetComponent<ConfigurableJoint>();
    bodies.push_back(std::move(b));
  }
  if (bodies.empty()) return false;
  // A second pass, because a child may be listed before the part it is jointed to. A joint to a
  // body outside the list leaves the parent index untouched.
  for (PuppetBody& b : bodies) {
    if (!b.joint || !b.joint->connectedBody) continue;
    for (size_t i = 0; i < bodies.size(); ++i) {
      if (bodies[i].rigidbody == b.joint->connectedBody) b.parent = static_cast<int>(i);
    }
  }
  // Turns the found part's address into its index. Falling back to 0 is valid because an empty
  // list has already returned above.
  auto indexOf = [&](const std::string& bone, const char* role) {
    const PuppetBody* found = FindBody(bone);
    if (found) return static_cast<int>(found - bodies.data());
    Log::Error(Str("Puppet '", gameObject().name, "': no part named '", bone, "' for the ", role,
                   "; the first part stands in"));
    return 0;
  };
  rt_->hips = indexOf(description.hipsBone, "hips");
  rt_->spine = indexOf(description.spineBone, "spine");
  for (Transform* child : transform().children()) {
    if (PropSlot* slot = child->gameObject().GetComponentInChildren<PropSlot>(true)) {
      rt_->propSlot = slot;
    }
  }
  return true;
}

// Appends one part per description entry, in the same order, so an index from FindBodyDesc fits
// both lists. A parent has to come before its children, because its rigid body is read while the
// child's joint is made; Validate reports sheets that break this.
void Puppet::BuildFromDescription() {
  const std::vector<PuppetBodyDesc> descs = description.ResolvedBodies();
  std::vector<PuppetBody>& bodies = rt_->bodies;
  Scene* scene = gameObject().scene();
  if (!scene) return;
  const std::string tag = bodyTag.empty() ? gameObject().tag : bodyTag;
  for (const PuppetBodyDesc& d : descs) {
    GameObject* go = scene->CreateGameObject(d.bone, &transform());
    go->tag = tag;
    go->layer = gameObject().layer;
    go->transform().SetLocalPosition(d.position);
    PuppetBody b;
    b.bone = d.bone;
    b.object = go;
    b.parent = FindBodyDesc(descs, d.parent);

    Collider* c = go->AddComponent<Collider>();
    c->shape = CapsuleShape();
    c->center = d.capsuleCenter;
    c->radius = d.radius;
    c->height = d.length;
    c->direction = d.capsuleAxis;
    b.collider = c;

    RigidBody* rb = go->AddComponent<RigidBody>();
    rb->mass = d.mass;
    rb->angularDrag = 0.5f;
    // Kinematic only while fully pinned and alive: a pinWeight of 0.9, or any other state, starts
    // the part as a dynamic body.
    rb->isKinematic = pinWeight >= 1.0f && state == PuppetState::Alive;
    rb->interpolation = RigidbodyInterpolation::Interpolate;
    rb->sleepSpeed = sleepSpeed;
    rb->sleepAngularSpeed = sleepAngularSpeed;
    b.rigidbody = rb;

    if (b.parent >= 0) {
      ConfigurableJoint* j = go->AddComponent<ConfigurableJoint>();
      j->axis = d.twistAxis;
      j->secondaryAxis = d.swingAxis;
      j->xMotion = j->yMotion = j->zMotion = JointMotion::Locked;
      // No swing at all makes a hinge (elbows, knees), which the world solves more cheaply.
      j->angularXMotion = JointMotion::Limited;
      j->angularYMotion = d.swing1 > 0.0f ? JointMotion::Limited : JointMotion::Locked;
      j->angularZMotion = d.swing2 > 0.0f ? JointMotion::Limited : JointMotion::Locked;
      j->lowAngularXLimit = d.lowTwist;
      j->highAngularXLimit = d.highTwist;
      j->angularYLimit = d.swing1;
      j->angularZLimit = d.swing2;
      j->SetConnectedBody(bodies[b.parent].rigidbody.get());
      b.joint = j;
    }
    bodies.push_back(std::move(b));
  }
  rt_->spine = FindBodyDesc(descs, description.spineBone);
  rt_->hips = FindBodyDesc(descs, description.hipsBone);
  AddPropSlot();
}

// A plain pose where the parts stand now, nested as a skeleton (each bone under its parent
// part's bone), for puppets that have no animated body of their own.
void Puppet::MakeDefaultTarget() {
  // The new root copies the puppet's local transform under the same parent, so the parts' local
  // poses can be copied onto its bones unchanged.
  Scene* scene = gameObject().scene();
  GameObject* root = scene->CreateGameObject(gameObject().name + " Pose", transform().parent());
  root->transform().SetLocalPosition(transform().localPosition());
  root->transform().SetLocalRotation(transform().localRotation());
  root->transform().SetLocalScale(transform().localScale());
  std::vector<Transform*> bones;
  for (const PuppetBody& b : rt_->bodies) {
    GameObject* bone = scene->CreateGameObject(b.bone, &root->transform());
    bone->transform().SetLocalPosition(b.object->transform().localPosition());
    bone->transform().SetLocalRotation(b.object->transform().localRotation());
    bones.push_back(&bone->transform());
  }
  // Nesting waits until all bones exist, since in an adopted puppet a parent may have a higher
  // index than its child.
  for (size_t i = 0; i < bones.size(); ++i) {
    const int parent = rt_->bodies[i].parent;
    if (parent >= 0) bones[i]->SetParent(bones[parent], true);
  }
  target = &root->transform();
}

void Puppet::BindTargets() {
  if (!target) return;
  std::string missing;
  for (PuppetBody& b : rt_->bodies) {
    // A part whose bone is missing gets a null target, and the names are gathered into a single
    // warning.
    b.target = FindBone(*target, b.bone);
    if (!b.target) missing += (missing.empty() ? "" : ", ") + b.bone;
  }
  if (!missing.empty()) {
    Log::Warning(Str("Puppet '", gameObject().name, "': the pose has no bone for ", missing,
                     "; those parts keep their built place on their parent part"));
  }
}

void Puppet::AddPropSlot() {
  if (description.propBone.empty()) return;
  const PuppetBody* hand = FindBody(description.propBone);
  if (!hand) return;
  const float s = description.scale > 0.0f ? description.scale : 1.0f;
  GameObject* slotObject =
      gameObject().scene()->CreateGameObject("PropSlot", &hand->object->transform());
  slotObject->layer = gameObject().layer;
  // The offset is given unscaled, so it is scaled here: -0.3 at scale 1.6 becomes -0.48.
  slotObject->transform().SetLocalPosition(description.propOffset * s);
  rt_->propSlot = slotObject->AddComponent<PropSlot>();
}

}  // namespace sky
