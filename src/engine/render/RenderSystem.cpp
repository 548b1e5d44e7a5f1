#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/StaticBatch.h"
#include "engine/render/TubeRenderer.h"
#include "engine/scene/RefList.h"
#include "engine/time/Time.h"

namespace sky {

RenderSystem::RenderSystem(std::unique_ptr<Renderer> renderer) : renderer_(std::move(renderer)) {
  if (!renderer_) renderer_ = Renderer::Create({.device = RenderDevice::None});
  // Ropes and hoses join and leave as they show and hide in play: room for a level's worth, so
  // that the first showing does not grow the list.
  tubes_.reserve(kTubeRoom);
}

RenderSystem::~RenderSystem() = default;

RenderSystem* RenderSystem::Current() {
  Scene* scene = Scene::Current();
  return scene ? scene->GetSystem<RenderSystem>() : nullptr;
}

template <class T>
void RenderSystem::Join(std::vector<Ref<T>>& list, T& item) {
  DropStale();
  AppendToRefList(list, &item);
}

template <class T>
void RenderSystem::Leave(std::vector<Ref<T>>& list, T& item) {
  // Only for objects that are going for good: a kept object's renderer may come back within
  // the same unload, and its old entry must not stay beside the new one.
  const Scene* scene = item.gameObject().scene();
  if (scene && scene->unloading() && item.gameObject().destroyPending()) {
    stale_ = true;
    return;
  }
  DropStale();
  EraseFromRefList(list, &item);
}

void RenderSystem::DropStale() {
  if (!stale_) return;
  stale_ = false;
  const auto gone = [](const auto& r) { return !r || !r->isActiveAndEnabled(); };
  std::erase_if(meshes_, gone);
  std::erase_if(lines_, gone);
  std::erase_if(tubes_, gone);
  std::erase_if(batches_, gone);
}

void RenderSystem::Add(MeshRenderer& r) {
  Join(meshes_, r);
}
void RenderSystem::Remove(MeshRenderer& r) {
  Leave(meshes_, r);
}
void RenderSystem::Add(LineRenderer& r) {
  Join(lines_, r);
}
void RenderSystem::Remove(LineRenderer& r) {
  Leave(lines_, r);
}
void RenderSystem::Add(TubeRenderer& r) {
  Join(tubes_, r);
}
void RenderSystem::Remove(TubeRenderer& r) {
  Leave(tubes_, r);
}
void RenderSystem::Add(StaticBatch& b) {
  Join(batches_, b);
}
void RenderSystem::Remove(StaticBatch& b) {
  Leave(batches_, b);
}

void RenderSystem::OnLateUpdate() {
  renderer_->Particles().Update(Time::deltaTime());
}

void RenderSystem::DrawFrame() {
  DrawFrame({Screen::width(), Screen::height()});
}

void RenderSystem::DrawFrame(glm::ivec2 viewport) {
  DropStale();
  Renderer& r = *renderer_;
  // No camera, no world: the loading screen's interface covers a plain screen.
  Camera* camera = Camera::main();
  if (!camera) {
    r.ClearFrame(viewport);
    return;
  }
  r.BeginFrame(camera->View(viewport));
  // Components leave the lists in OnDisable, so every entry is live; the check is a seatbelt.
  // Batches go first: a member that leaves its batch this frame is drawn by itself below.
  for (const Ref<StaticBatch>& b : batches_)
    if (StaticBatch* batch = b.get()) batch->Submit(r);
  for (const Ref<MeshRenderer>& m : meshes_)
    if (MeshRenderer* mesh = m.get()) mesh->Submit(r, *this);
  for (const Ref<TubeRenderer>& t : tubes_)
    if (TubeRenderer* tube = t.get()) tube->Submit(r);
  for (const Ref<LineRenderer>& l : lines_)
    if (LineRenderer* line = l.get()) line->Submit(r);
  r.EndFrame();
}

void RenderSystem::CastShadow(glm::vec3 position, float radius) {
  std::optional<glm::vec3> ground;
  if (projector_) {
    ground = projector_(position);
  } else if (position.y >= -0.01f) {
    ground = glm::vec3(position.x, 0.0f, position.z);
  }
  if (!ground) return;
  const float height = std::max(position.y - ground->y, 0.0f);
  const float strength = 1.0f - std::min(height / std::max(shadowFadeHeight, 1e-3f), 1.0f);
  // A shadow shrinks a little as its object rises, as soft shadows do.
  renderer_->DrawBlobShadow(*ground, radius * (1.0f - 0.3f * (1.0f - strength)), strength);
}

}  // namespace sky
