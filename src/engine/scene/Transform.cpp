/*
 * Stores a scene object's pose as local values and works out its world values when they are read.
 * Setting a local value flags the whole subtree as stale; reading a world value rebuilds this
 * node, after any stale ancestors. World-space setters convert through the parent and store a
 * local value, so a later move of the parent carries the child along. Readers fill mutable caches
 * without a lock, so even const calls need one thread at a time.
 */
#include "engine/scene/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/scene/GameObject.h"

namespace sky {

// Goes through the subtree even where it is already dirty, because hasChanged and changedAt_ must
// be renewed too. Each node takes its own stamp: from 10, a parent with two leaf children becomes
// 11 and they become 12 and 13.
void Transform::MarkDirty() {
  changedAt_ = ++changeStamp_;
  hasChanged = true;
  dirty_ = true;
  for (Transform* child : children_) child->MarkDirty();
}

void Transform::UpdateWorld() const {
  // A clean node has clean ancestors, since MarkDirty spreads downwards, so this one flag is
  // enough to reuse the cache.
  if (!dirty_) return;
  // Translation * rotation * scale written out: the same numbers as the three matrix products.
  glm::mat4 local = glm::mat4_cast(localRotation_);
  local[0] *= localScale_.x;
  local[1] *= localScale_.y;
  local[2] *= localScale_.z;
  local[3] = glm::vec4(localPosition_, 1.0f);
  inverseDirty_ = true;
  if (parent_) {
    world_ = parent_->localToWorldMatrix() * local;
    worldRotation_ = parent_->rotation() * localRotation_;
  } else {
    world_ = local;
    worldRotation_ = localRotation_;
  }
  dirty_ = false;
}

void Transform::SetLocalPosition(const glm::vec3& p) {
  localPosition_ = p;
  MarkDirty();
}

void Transform::SetLocalRotation(const glm::quat& r) {
  localRotation_ = glm::normalize(r);
  MarkDirty();
}

void Transform::SetLocalScale(const glm::vec3& s) {
  localScale_ = s;
  MarkDirty();
}

glm::vec3 Transform::localEulerAngles() const {
  return glm::degrees(glm::eulerAngles(localRotation_));
}
void Transform::SetLocalEulerAngles(const glm::vec3& d) {
  SetLocalRotation(glm::quat(glm::radians(d)));
}

glm::vec3 Transform::position() const {
  UpdateWorld();
  return glm::vec3(world_[3]);
}

glm::quat Transform::rotation() const {
  UpdateWorld();
  return worldRotation_;
}

glm::vec3 Transform::lossyScale() const {
  UpdateWorld();
  // The matrix columns hold the scaled axes, and a length has no sign: a local scale of -2 reads
  // back as 2.
  return {glm::length(glm::vec3(world_[0])), glm::length(glm::vec3(world_[1])),
          glm::length(glm::vec3(world_[2]))};
}

glm::vec3 Transform::eulerAngles() const {
  return glm::degrees(glm::eulerAngles(rotation()));
}

void Transform::SetPosition(const glm::vec3& p) {
  // Under an unrotated parent at x = 10 with scale 2, world x = 14 becomes local x = 2.
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const glm::quat& r) {
  SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * r : r);
}

void Transform::SetEulerAngles(const glm::vec3& d) {
  SetRotation(glm::quat(glm::radians(d)));
}

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& r) {
  SetPosition(p);
  SetRotation(r);
}

const glm::mat4& Transform::localToWorldMatrix() const {
  UpdateWorld();
  return world_;
}

glm::mat4 Transform::worldToLocalMatrix() const {
  UpdateWorld();
  if (inverseDirty_) {
    inverseWorld_ = glm::inverse(world_);
    inverseDirty_ = false;
  }
  return inverseWorld_;
}

glm::vec3 Transform::forward() const {
  return rotation() * glm::vec3(0, 0, 1);
}
glm::vec3 Transform::right() const {
  return rotation() * glm::vec3(1, 0, 0);
}
glm::vec3 Transform::up() const {
  return rotation() * glm::vec3(0, 1, 0);
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
  return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
  return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::TransformDirection(const glm::vec3& d) const {
  return rotation() * d;
}
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const {
  return glm::inverse(rotation()) * d;
}

void Transform::Rotate(const glm::vec3& eulerDegrees) {
  SetLocalRotation(localRotation_ * glm::quat(glm::radians(eulerDegrees)));
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
  glm::vec3 dir = target - position();
  if (glm::length(dir) < 1e-6f) return;
  dir = glm::normalize(dir);
  // A direction within about 0.8 degrees of worldUp or its opposite leaves no usable up vector, so
  // for a look straight up z stands in.
  glm::vec3 up =
      std::abs(glm::dot(dir, glm::normalize(worldUp))) > 0.9999f ? glm::vec3(0, 0, 1) : worldUp;
  // quatLookAtLH: +z looks at the target, as every forward() in the game expects.
  SetRotation(glm::quatLookAtLH(dir, up));
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
  // Read before the links change; afterwards the same local values would give a pose under the new
  // parent.
  glm::vec3 worldPos = position();
  glm::quat worldRot = rotation();
  glm::vec3 worldScale = lossyScale();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  MarkDirty();
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    glm::vec3 parentScale = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
    // Divides by the new parent's scale: world scale 2 under a parent of 4 gives 0.5. The lower
    // bound avoids dividing by a zero scale.
    SetLocalScale(worldScale / glm::max(parentScale, glm::vec3(1e-6f)));
  }
  owner_->OnParentChanged();
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[index];
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  const auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  s.erase(std::find(s.begin(), s.end(), this));
  // The clamp follows the erase, so index is the final place: in A, B, C, moving A to 2 leaves B,
  // C and then gives B, C, A; an index of 9 ends the same way.
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == &ancestor) return true;
  }
  return false;
}

// Each name is matched against direct children, and the first match is final, with no return to a
// later sibling of the same name. "Body/Arm" takes Body, then Arm below it; an empty path gives
// this transform itself.
Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* child : current->children_) {
      if (child->gameObject().name == name) {
        next = child;
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(current);
}

}  // namespace sky
