#pragma once
// The rope's hose as a component: a tube from the `start` node to the `end` node, leaving the
// start along its forward (+Z) and arriving along the end's forward, bent by the two tensions.
// Rebuilt every frame it is drawn, in place, into a mesh sized once.

#include <glm/vec4.hpp>

#include "engine/assets/Assets.h"
#include "engine/render/Material.h"
#include "engine/render/RenderIds.h"
#include "engine/render/TubeMesh.h"
#include "engine/scene/Component.h"

namespace sky {

template <class T>
class FieldSet;
class Renderer;
class RenderSystem;
class Transform;

class TubeRenderer : public Component {
 public:
  Ref<Transform> start;
  Ref<Transform> end;
  float startTension = 0.0f;
  float endTension = 0.0f;
  float radius = 0.04f;
  float tensionScale = 0.1f;  // metres of curve handle per unit of tension
  int lengthSegments = 24;    // read when the object wakes
  int sides = 8;              // read when the object wakes
  AssetRef<Material> material;
  glm::vec4 color{1.0f};

  static void Describe(FieldSet<TubeRenderer>& f);

  TubeRenderer() = default;
  // Copies the fields; the copy makes its own mesh.
  TubeRenderer(const TubeRenderer& other);

  // Switches to another shared material by name (the rope turns from yellow to green).
  void SetMaterial(std::string_view name);
  // The curve as last drawn, t in 0..1.
  glm::vec3 PointAt(float t) const { return tube_.PointAt(t); }
  const TubeMesh& tube() const { return tube_; }
  MeshId meshId() const { return meshId_; }

  // Builds the mesh now, as waking does. A rope that waits inactive with the level is prepared
  // as the level loads, so that its first showing in play does not reach the heap; waking then
  // keeps the mesh unless its setup fields changed meanwhile.
  void Prepare();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class RenderSystem;
  void Submit(Renderer& renderer);

  TubeSetup Setup() const;

  TubeMesh tube_;
  bool prepared_ = false;
  MeshId meshId_;
  MaterialId materialId_;
  bool materialResolved_ = false;
};

}  // namespace sky
