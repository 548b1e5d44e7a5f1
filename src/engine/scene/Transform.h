#pragma once
// Position, rotation and scale of a scene object, relative to its parent. World values are
// cached and recomputed lazily after a change anywhere up the parent chain.

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Object.h"

namespace sky {

class GameObject;

class Transform final : public Object {
 public:
  GameObject& gameObject() const { return *owner_; }

  // Local values, relative to the parent.
  const glm::vec3& localPosition() const { return localPosition_; }
  const glm::quat& localRotation() const { return localRotation_; }
  const glm::vec3& localScale() const { return localScale_; }
  void SetLocalPosition(const glm::vec3& p);
  void SetLocalRotation(const glm::quat& r);
  void SetLocalScale(const glm::vec3& s);
  glm::vec3 localEulerAngles() const;  // degrees
  void SetLocalEulerAngles(const glm::vec3& degrees);

  // World values. Reading is O(depth) after a change, O(1) otherwise.
  glm::vec3 position() const;
  glm::quat rotation() const;
  glm::vec3 lossyScale() const;
  glm::vec3 eulerAngles() const;  // degrees
  void SetPosition(const glm::vec3& p);
  void SetRotation(const glm::quat& r);
  void SetEulerAngles(const glm::vec3& degrees);
  void SetPositionAndRotation(const glm::vec3& p, const glm::quat& r);
  const glm::mat4& localToWorldMatrix() const;
  glm::mat4 worldToLocalMatrix() const;

  glm::vec3 forward() const;  // +z
  glm::vec3 right() const;    // +x
  glm::vec3 up() const;       // +y
  glm::vec3 TransformPoint(const glm::vec3& p) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
  glm::vec3 TransformDirection(const glm::vec3& d) const;
  glm::vec3 InverseTransformDirection(const glm::vec3& d) const;
  void Translate(const glm::vec3& worldDelta) { SetPosition(position() + worldDelta); }
  void Rotate(const glm::vec3& eulerDegrees);  // about local axes
  void LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = {0, 1, 0});

  // Hierarchy. A null parent makes the object a scene root.
  Transform* parent() const { return parent_; }
  Transform& root();
  // Keeps the world pose when worldPositionStays, else keeps the local values.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;  // null when out of range
  Transform* FirstChild() const { return GetChild(0); }
  const std::vector<Transform*>& children() const { return children_; }
  // Room for `count` more children, so that parenting them later does not allocate.
  void ReserveChildren(int count) {
    children_.reserve(children_.size() + size_t(std::max(0, count)));
  }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  bool IsChildOf(const Transform& ancestor) const;  // true for itself too
  // Descendant by a slash-separated path of names ("Body/Arm"); null when missing.
  Transform* Find(std::string_view path) const;

  // Set on every change of this transform or an ancestor; whoever reads it clears it.
  bool hasChanged = true;
  // Counts changes of every transform in the process: equal readings mean nothing moved in
  // between, so a system can skip re-reading its transforms.
  static uint64_t ChangeStamp() { return changeStamp_; }
  // ChangeStamp() as of the last change of this transform or an ancestor: a system that noted
  // it can skip re-reading the world pose while it stays the same. O(1).
  uint64_t changedAt() const { return changedAt_; }

 private:
  friend class GameObject;
  friend class Scene;
  friend class InstancePool;
  explicit Transform(GameObject* owner) : owner_(owner) {}
  Transform(const Transform&) = delete;

  void MarkDirty();
  void UpdateWorld() const;

  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1, 0, 0, 0};
  glm::vec3 localScale_{1.0f};
  mutable glm::mat4 world_{1.0f};
  mutable glm::quat worldRotation_{1, 0, 0, 0};
  mutable bool dirty_ = true;
  // The inverse of world_, made on the first ask after a change: a parent whose children are all
  // placed in world space in one go inverts once, not once per child.
  mutable glm::mat4 inverseWorld_{1.0f};
  mutable bool inverseDirty_ = true;
  uint64_t changedAt_ = 0;
  static inline uint64_t changeStamp_ = 0;
};

}  // namespace sky
