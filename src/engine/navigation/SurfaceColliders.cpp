/*
 * Turns one object's colliders into nav-mesh geometry. A collider that is active, solid and not
 * under an active body gets a matrix from the object's transform and its own centre, and its shape
 * then picks the NavGeometry call. Spheres go in as capsules of height 0, and meshes as triangles
 * or, when only points are known, as their bounding box.
 */
#include "engine/navigation/SurfaceColliders.h"

#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/navigation/NavGeometry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/GameObject.h"

namespace sky {
namespace {

// Colliders that belong to a body (dynamic or kinematic) move, so they are no level geometry.
bool IsStatic(const Collider& c) {
  // The search climbs from the collider's own object to the root, since a body on an ancestor
  // carries the collider along. A disabled body does not count, so its colliders stay level
  // geometry.
  for (const Transform* t = &c.transform(); t; t = t->parent()) {
    const RigidBody* body = t->gameObject().GetComponent<RigidBody>();
    if (body && body->isActiveAndEnabled()) return false;
  }
  return true;
}

// Capsules are built along local Y; turn them onto the collider's axis.
glm::mat4 CapsuleAxis(const glm::mat4& m, int direction) {
  // glm::rotate multiplies on the right, so the turn is applied in local space, before m: -90
  // degrees about Z takes +Y to +X, and +90 about X takes +Y to +Z.
  if (direction == 0) return glm::rotate(m, -1.5707964f, glm::vec3(0, 0, 1));
  if (direction == 2) return glm::rotate(m, 1.5707964f, glm::vec3(1, 0, 0));
  return m;
}

void AppendMesh(const Collider& c, const glm::mat4& m, NavGeometry& out, bool walkable) {
  std::vector<uint32_t> fieldIndices;
  const std::vector<glm::vec3>* vertices = &c.meshVertices;
  const std::vector<uint32_t>* indices = &fieldIndices;
  if (c.mesh) {
    vertices = &c.mesh->vertices;
    indices = &c.mesh->indices;
  } else {
    fieldIndices.reserve(c.meshIndices.size());
    for (int i : c.meshIndices) fieldIndices.push_back(i < 0 ? ~0u : static_cast<uint32_t>(i));
  }
  // front() below needs at least one vertex.
  if (vertices->empty()) return;
  if (c.shape == ColliderShape::TriangleMesh || !indices->empty()) {
    out.AddMesh(*vertices, *indices, m, walkable);
    return;
  }
  // A convex hull given as points only: its box stands in (the cell size blurs the difference).
  glm::vec3 lo = vertices->front(), hi = vertices->front();
  for (const glm::vec3& v : *vertices) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  // Points spanning (0, 0, 0) to (2, 4, 2) give a centre of (1, 2, 1) and half extents of (1, 2,
  // 1).
  out.AddBox(glm::translate(m, (lo + hi) * 0.5f), (hi - lo) * 0.5f, walkable);
}

}  // namespace

void AppendColliderGeometry(const GameObject& go, NavGeometry& out, bool walkable) {
  std::vector<Collider*> colliders;
  go.GetComponents(colliders);
  for (const Collider* c : colliders) {
    if (!c->isActiveAndEnabled() || c->isTrigger || !IsStatic(*c)) continue;
    const glm::mat4 m = glm::translate(go.transform().localToWorldMatrix(), c->center);
    switch (c->shape) {
      case ColliderShape::Box:
        out.AddBox(m, c->size * 0.5f, walkable);
        break;
      case ColliderShape::Sphere:
        out.AddCapsule(m, c->radius, 0.0f, walkable);
        break;
      case ColliderShape::Capsule:
        out.AddCapsule(CapsuleAxis(m, c->direction), c->radius, c->height, walkable);
        break;
      case ColliderShape::ConvexMesh:
      case ColliderShape::TriangleMesh:
        AppendMesh(*c, m, out, walkable);
        break;
    }
  }
}

}  // namespace sky
