#pragma once
// The scene's renderer as an engine system: it owns the Renderer, collects the enabled mesh,
// line and tube renderers every frame, and draws them through the main camera. The app calls
// DrawFrame after each Scene::Frame (and then presents the window); headless runs use a
// renderer with no device and get the same batching and figures.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/Renderer.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"

namespace sky {

class MeshRenderer;
class LineRenderer;
class StaticBatch;
class TubeRenderer;

// Where a blob shadow lands for an object at `from`: the ground point below it, or nothing
// when there is no ground (the object is off the island).
using ShadowProjector = std::function<std::optional<glm::vec3>(glm::vec3 from)>;

class RenderSystem : public SceneSystem {
 public:
  explicit RenderSystem(std::unique_ptr<Renderer> renderer);
  ~RenderSystem() override;

  // The render system of the current scene; null when it has none (physics-only tests).
  static RenderSystem* Current();

  Renderer& renderer() { return *renderer_; }
  // Sky, fog and light; changes show on the next frame drawn.
  RenderSettings& settings() { return renderer_->Settings(); }
  const FrameStats& stats() const { return renderer_->Stats(); }

  // Draws everything through the main camera into the screen-sized viewport (or `viewport`).
  // With no camera only the sky is drawn.
  void DrawFrame();
  void DrawFrame(glm::ivec2 viewport);

  // Shadows are cast straight down onto what this finds (the app wires a physics ray cast);
  // without one they land on the plane y = 0 under objects above it.
  void SetShadowProjector(ShadowProjector projector) { projector_ = std::move(projector); }
  // Shadows fade out over this height above their ground point.
  float shadowFadeHeight = 6.0f;

  // Particles age with scaled game time (they freeze when the game is paused).
  void OnLateUpdate() override;

  // Registration from the components' OnEnable / OnDisable. While a load destroys the scene, a
  // renderer destroyed with it is not searched for: the lists drop every entry that is gone or
  // off before their next use, in one pass.
  void Add(MeshRenderer& r);
  void Remove(MeshRenderer& r);
  void Add(LineRenderer& r);
  void Remove(LineRenderer& r);
  void Add(TubeRenderer& r);
  void Remove(TubeRenderer& r);
  void Add(StaticBatch& b);
  void Remove(StaticBatch& b);
  // A blob shadow for an object at `position` this frame.
  void CastShadow(glm::vec3 position, float radius);

 private:
  std::unique_ptr<Renderer> renderer_;
  std::vector<Ref<MeshRenderer>> meshes_;
  std::vector<Ref<LineRenderer>> lines_;
  static constexpr size_t kTubeRoom = 32;
  std::vector<Ref<TubeRenderer>> tubes_;
  std::vector<Ref<StaticBatch>> batches_;
  bool stale_ = false;  // entries of renderers that left during an unload are still listed
  ShadowProjector projector_;

  template <class T>
  void Join(std::vector<Ref<T>>& list, T& item);
  template <class T>
  void Leave(std::vector<Ref<T>>& list, T& item);
  void DropStale();
};

}  // namespace sky
