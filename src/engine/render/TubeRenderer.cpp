/*
 * Keeps a tube stretched between two scene nodes and draws it with a shared material. Awake or
 * Prepare sizes the CPU tube from the setup fields, then Submit reshapes it to the nodes, uploads
 * it and draws. The uploaded mesh appears on the first Submit, outlives disabling and is given
 * back in OnDestroy. The material name is looked up lazily and its handle cached.
 */
#include "engine/render/TubeRenderer.h"

#include "engine/assets/Fields.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace sky {

void TubeRenderer::Describe(FieldSet<TubeRenderer>& f) {
  f.Field("start", &TubeRenderer::start)
      .Field("end", &TubeRenderer::end)
      .Field("startTension", &TubeRenderer::startTension)
      .Field("endTension", &TubeRenderer::endTension)
      .Field("radius", &TubeRenderer::radius)
      .Field("tensionScale", &TubeRenderer::tensionScale)
      .Field("lengthSegments", &TubeRenderer::lengthSegments)
      .Field("sides", &TubeRenderer::sides)
      .Field("material", &TubeRenderer::material)
      .Field("color", &TubeRenderer::color);
}

// The mesh handle and prepared_ keep their defaults, so the two components never update or destroy
// the same mesh.
TubeRenderer::TubeRenderer(const TubeRenderer& other)
    : Component(other),
      start(other.start),
      end(other.end),
      startTension(other.startTension),
      endTension(other.endTension),
      radius(other.radius),
      tensionScale(other.tensionScale),
      lengthSegments(other.lengthSegments),
      sides(other.sides),
      material(other.material),
      color(other.color) {}

// Colour stays at TubeSetup's white because Submit passes `color` with the draw; setting both
// could tint twice.
TubeSetup TubeRenderer::Setup() const {
  TubeSetup setup;
  setup.lengthSegments = lengthSegments;
  setup.sides = sides;
  setup.radius = radius;
  setup.tensionScale = tensionScale;
  return setup;
}

void TubeRenderer::Prepare() {
  tube_ = TubeMesh(Setup());
  prepared_ = true;
}

void TubeRenderer::Awake() {
  const TubeSetup& built = tube_.Setup();
  const bool same = built.lengthSegments == lengthSegments && built.sides == sides &&
                    built.radius == radius && built.tensionScale == tensionScale;
  if (prepared_ && same) return;
  Prepare();
}

void TubeRenderer::OnEnable() {
  if (RenderSystem* system = RenderSystem::Current()) system->Add(*this);
}

void TubeRenderer::OnDisable() {
  if (RenderSystem* system = RenderSystem::Current()) system->Remove(*this);
}

void TubeRenderer::OnDestroy() {
  if (!meshId_) return;
  if (RenderSystem* system = RenderSystem::Current()) system->renderer().DestroyMesh(meshId_);
  meshId_ = {};
}

void TubeRenderer::SetMaterial(std::string_view name) {
  material = AssetRef<Material>{std::string(name)};
  materialResolved_ = false;
}

void TubeRenderer::Submit(Renderer& r) {
  if (!start || !end) return;
  const Transform& a = *start;
  const Transform& b = *end;
  tube_.Rebuild({a.position(), a.forward(), startTension, b.position(), b.forward(), endTension});
  // A missing mesh or a refused update both end in a fresh mesh.
  if (!meshId_ || !r.UpdateMesh(meshId_, tube_.Mesh()))
    meshId_ = r.CreateMesh(tube_.Mesh(), {}, true);
  // Looked up again after SetMaterial, or when the cached handle has gone stale.
  if (!materialResolved_ || !r.Materials().Get(materialId_)) {
    materialId_ = material.name.empty() ? r.Materials().Default()
                                        : r.Materials().FindOrDefault(material.name);
    materialResolved_ = true;
  }
  // The curve is built from world positions, hence the identity matrix.
  r.Draw(meshId_, materialId_, glm::mat4(1.0f), color);
}

}  // namespace sky
