/*
 * Turns the mesh, shape and material named on an object into renderer handles, then submits a draw
 * and, if wanted, a blob shadow. The setters change names and drop handles, and Resolve does the
 * lookup later, when Submit or instanceMaterial finds resolved_ down. Submit also resolves again
 * when its material handle no longer names a live material. The flag ownsMaterial_ decides who
 * controls materialId_: while it is set, Resolve leaves that handle alone.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/assets/Fields.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace sky {

template <>
struct EnumNames<ShapeKind> {
  static constexpr const char* names[] = {"box",  "roundedBox", "sphere", "capsule", "cylinder",
                                          "cone", "torus",      "plane",  "tube"};
};

void ShapeField::Describe(FieldSet<ShapeField>& f) {
  f.Field("kind", &ShapeField::kind)
      .Field("size", &ShapeField::size)
      .Field("radius", &ShapeField::radius)
      .Field("height", &ShapeField::height)
      .Field("cornerRadius", &ShapeField::cornerRadius)
      .Field("thickness", &ShapeField::thickness)
      .Field("innerRadius", &ShapeField::innerRadius)
      .Field("segments", &ShapeField::segments)
      .Field("rings", &ShapeField::rings)
      .Field("faceted", &ShapeField::faceted)
      .Field("shade", &ShapeField::shade);
}

void MeshRenderer::Describe(FieldSet<MeshRenderer>& f) {
  f.Field("mesh", &MeshRenderer::mesh)
      .Field("shape", &MeshRenderer::shape)
      .Field("material", &MeshRenderer::material)
      .Field("color", &MeshRenderer::color)
      .Field("castShadow", &MeshRenderer::castShadow)
      .Field("shadowRadius", &MeshRenderer::shadowRadius);
}

// Handles and flags are left out on purpose, so they take their defaults: the copy can't destroy
// the source's private material, and it resolves its own handles. A new public field must be added
// to this list by hand.
MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : Component(other),
      mesh(other.mesh),
      shape(other.shape),
      material(other.material),
      color(other.color),
      castShadow(other.castShadow),
      shadowRadius(other.shadowRadius) {}

void MeshRenderer::OnEnable() {
  if (RenderSystem* system = RenderSystem::Current()) system->Add(*this);
}

void MeshRenderer::OnDisable() {
  if (RenderSystem* system = RenderSystem::Current()) system->Remove(*this);
}

// Releasing here and not in OnDisable lets a private material keep its changes while the object is
// switched off.
void MeshRenderer::OnDestroy() {
  DropInstance();
}

void MeshRenderer::DropInstance() {
  if (!ownsMaterial_) return;
  ownsMaterial_ = false;
  if (RenderSystem* system = RenderSystem::Current())
    system->renderer().Materials().Destroy(materialId_);
  // Without a render system the handle is just forgotten. Clearing resolved_ makes the next use
  // look up the shared material again.
  materialId_ = {};
  resolved_ = false;
}

Material* MeshRenderer::instanceMaterial() {
  RenderSystem* system = RenderSystem::Current();
  if (!system) return nullptr;
  Renderer& r = system->renderer();
  // Materials().Instance needs the shared material's handle as its source, so names are resolved
  // first.
  if (!resolved_) Resolve(r);
  if (!ownsMaterial_) {
    materialId_ = r.Materials().Instance(materialId_);
    ownsMaterial_ = true;
  }
  return r.Materials().Get(materialId_);
}

void MeshRenderer::SetMaterial(std::string_view name) {
  DropInstance();
  material = AssetRef<Material>{std::string(name)};
  resolved_ = false;
}

void MeshRenderer::SetShape(const ShapeDesc& desc) {
  static_cast<ShapeDesc&>(shape) = desc;
  // Resolve prefers a named mesh, so the name must go for the shape to be drawn. A private
  // material survives this call and SetMesh.
  mesh = {};
  meshId_ = {};
  resolved_ = false;
}

// An empty name goes back to drawing `shape`.
void MeshRenderer::SetMesh(std::string_view meshName) {
  mesh = AssetRef<MeshData>{std::string(meshName)};
  meshId_ = {};
  resolved_ = false;
}

void MeshRenderer::Resolve(Renderer& r) {
  resolved_ = true;
  // A mesh kept from before (a new material only) keeps its stretch; SetShape and SetMesh clear
  // meshId_ so that both are chosen again.
  if (!mesh.name.empty()) {
    meshId_ = r.FindMesh(mesh.name);
    if (!meshId_) {
      if (const MeshData* data = mesh.get()) meshId_ = r.CreateMesh(*data, mesh.name);
    }
    if (!meshId_)
      Log::Warning(Str("MeshRenderer on \"", gameObject().name, "\": no mesh named \"", mesh.name,
                       "\"; drawing its shape instead"));
    // Meant for a found mesh; if the lookup failed, the next block sets both again for the shape.
    fromShape_ = false;
    shapeScale_ = glm::vec3(1.0f);
  }
  if (!meshId_) {
    meshId_ = r.GetShape(UnitShape(shape, &shapeScale_));
    fromShape_ = true;
  }
  if (!ownsMaterial_)
    materialId_ = material.name.empty() ? r.Materials().Default()
                                        : r.Materials().FindOrDefault(material.name);
  // Footprint for the blob shadow: half the larger horizontal extent of the shape.
  footprint_ = 0.5f;
  // Named meshes are not measured and keep 0.5.
  if (!mesh.name.empty()) return;
  switch (shape.kind) {
    case ShapeKind::Box:
    case ShapeKind::RoundedBox:
    case ShapeKind::Plane:
      // A box of size (2, 1, 6) gives 3; its height plays no part.
      footprint_ = 0.5f * std::max(shape.size.x, shape.size.z);
      break;
    case ShapeKind::Torus:
      footprint_ = shape.radius + shape.thickness;
      break;
    default:
      footprint_ = shape.radius;
      break;
  }
}

void MeshRenderer::Submit(Renderer& r, RenderSystem& system) {
  if (!resolved_ || !r.Materials().Get(materialId_)) {
    // Ownership of a dead instance is given up first, or Resolve would keep the dead handle.
    if (ownsMaterial_ && !r.Materials().Get(materialId_)) ownsMaterial_ = false;
    Resolve(r);
  }
  const Transform& t = transform();
  if (!batched_) {
    // The stretch acts in the object's own space, before its world transform.
    const glm::mat4& world = t.localToWorldMatrix();
    r.Draw(meshId_, materialId_,
           shapeScale_ == glm::vec3(1.0f) ? world : glm::scale(world, shapeScale_), color);
  }
  if (!castShadow) return;
  const glm::vec3 scale = t.lossyScale();
  // An explicit radius is used as it is, without the object's scale. Otherwise a footprint of 0.5
  // under scale (2, 1, -3) gives 1.5; abs keeps mirrored objects positive.
  const float radius = shadowRadius > 0.0f
                           ? shadowRadius
                           : footprint_ * std::max(std::abs(scale.x), std::abs(scale.z));
  system.CastShadow(t.position(), radius);
}

}  // namespace sky
