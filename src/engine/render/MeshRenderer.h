#pragma once
// Draws its object with a mesh and a material. The mesh is a named mesh asset (assets/meshes)
// or, when none is named, a procedural shape; the material is shared by name (assets/materials
// or built in), tinted per object by `color`, or replaced by a private instance on demand. The
// object may ask for a blob shadow on the ground below it.

#include <string>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/assets/Assets.h"
#include "engine/render/Material.h"
#include "engine/render/MeshData.h"
#include "engine/render/RenderIds.h"
#include "engine/render/Shapes.h"
#include "engine/scene/Component.h"

namespace sky {

template <class T>
class FieldSet;
class Renderer;
class RenderSystem;

// A procedural shape as a scene field: {"kind": "capsule", "radius": 0.2, "height": 0.9}.
struct ShapeField : ShapeDesc {
  static void Describe(FieldSet<ShapeField>& f);
};

class MeshRenderer : public Component {
 public:
  AssetRef<MeshData> mesh;  // a mesh asset; empty: `shape` is drawn
  ShapeField shape;
  AssetRef<Material> material;  // empty: the default material
  glm::vec4 color{1.0f};        // multiplies the material colour for this object only
  bool castShadow = false;
  float shadowRadius = 0.0f;  // 0: from the mesh's footprint

  static void Describe(FieldSet<MeshRenderer>& f);
  // A copy drops the drawn handles and any private material: an instance pool may rebuild it
  // in place (asset names are short, so the copy does not allocate).
  static constexpr bool kPoolable = true;

  MeshRenderer() = default;
  // Copies the fields; a private material instance is not shared with the copy.
  MeshRenderer(const MeshRenderer& other);

  // The object's own material, made from the shared one on first use (as assigning a colour
  // to a material of one enemy must not repaint the others). Needs a render system.
  Material* instanceMaterial();
  // Switches to another shared material (by name), dropping any instance.
  void SetMaterial(std::string_view name);
  // Switches the drawn shape or mesh; takes effect on the next frame.
  void SetShape(const ShapeDesc& desc);
  void SetMesh(std::string_view meshName);
  // The mesh and material drawn (resolved on first draw); null handles before that.
  MeshId meshId() const { return meshId_; }
  MaterialId materialId() const { return materialId_; }
  // Whether the drawn mesh is `shape`'s (its unit-size mesh, stretched as it is drawn).
  bool drawsShape() const { return fromShape_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class RenderSystem;
  friend class StaticBatch;
  // Resolves names on first use and submits the object; false when nothing could be drawn.
  void Submit(Renderer& renderer, RenderSystem& system);
  void Resolve(Renderer& renderer);
  void DropInstance();

  MeshId meshId_;
  MaterialId materialId_;
  bool ownsMaterial_ = false;  // materialId_ is a private instance
  bool resolved_ = false;
  bool batched_ = false;    // a StaticBatch draws the geometry; this one only casts its shadow
  bool fromShape_ = false;  // meshId_ is the unit mesh of `shape`, drawn stretched by:
  glm::vec3 shapeScale_{1.0f};
  float footprint_ = 0.5f;
};

}  // namespace sky
