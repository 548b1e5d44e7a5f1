/*
 * Walks the object tree for triangles on the calling thread, then turns them into a mesh and crowd
 * either there or on a worker. Build and StartBuild share Gather and BuildFrom and differ mainly
 * in where BuildFrom runs. FinishBuild is the gate between the threads: it joins the worker, so
 * code outside BuildFrom goes through it before touching the mesh, the crowd or the pending
 * errors.
 */
#include "engine/navigation/NavMeshSurface.h"

#include <algorithm>
#include <chrono>

#include "engine/assets/Fields.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshModifier.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/navigation/SurfaceColliders.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace sky {
namespace {

struct Collect {
  const NavMeshSurface& surface;
  NavGeometry& out;

  // Passed by value, notWalkable reaches this object's subtree but not its siblings. An inactive
  // object ends the walk for everything below it.
  void Walk(const GameObject& go, bool notWalkable) const {
    if (!go.activeInHierarchy()) return;
    // Agents move: baking one would leave a hole where it stood at build time.
    if (go.GetComponent<NavMeshAgent>()) return;
    if (const NavMeshModifier* mod = go.GetComponent<NavMeshModifier>()) {
      if (mod->isActiveAndEnabled()) {
        if (mod->ignoreFromBuild) return;
        // Assigned, not combined: a nearer modifier with the flag off makes geometry walkable
        // again under a blocking parent. A disabled modifier leaves the inherited value.
        notWalkable = mod->notWalkable;
      }
    }
    // The mask keeps the shift within 32 bits, so layer 33 shares bit 1. A layer that is not
    // collected skips this object's geometry only; its children are still walked.
    const uint32_t bit = 1u << (go.layer & 31);
    if (surface.layerMask & bit) {
      const bool walkable = !notWalkable && (surface.walkableLayerMask & bit);
      for (const auto& c : go.components()) {
        if (!c->isActiveAndEnabled()) continue;
        if (const auto* source = dynamic_cast<const NavMeshSource*>(c.get())) {
          source->AppendNavGeometry(out, walkable);
        }
      }
      if (surface.useColliders) AppendColliderGeometry(go, out, walkable);
    }
    for (const Transform* child : go.transform().children()) Walk(child->gameObject(), notWalkable);
  }
};

}  // namespace

void NavMeshSurface::Describe(FieldSet<NavMeshSurface>& f) {
  f.Field("agentRadius", &NavMeshSurface::agentRadius)
      .Field("agentHeight", &NavMeshSurface::agentHeight)
      .Field("agentMaxClimb", &NavMeshSurface::agentMaxClimb)
      .Field("agentMaxSlope", &NavMeshSurface::agentMaxSlope)
      .Field("cellSize", &NavMeshSurface::cellSize)
      .Field("cellHeight", &NavMeshSurface::cellHeight)
      .Field("minRegionArea", &NavMeshSurface::minRegionArea)
      .Field("layerMask", &NavMeshSurface::layerMask)
      .Field("walkableLayerMask", &NavMeshSurface::walkableLayerMask)
      .Field("useColliders", &NavMeshSurface::useColliders)
      .Field("buildOnStart", &NavMeshSurface::buildOnStart);
}

NavMeshSettings NavMeshSurface::settings() const {
  NavMeshSettings s;
  s.agentRadius = agentRadius;
  s.agentHeight = agentHeight;
  s.agentMaxClimb = agentMaxClimb;
  s.agentMaxSlope = agentMaxSlope;
  s.cellSize = cellSize;
  s.cellHeight = cellHeight;
  s.minRegionArea = minRegionArea;
  return s;
}

void NavMeshSurface::CollectGeometry(NavGeometry& out) const {
  Collect{*this, out}.Walk(gameObject(), false);
}

// Destroying a std::thread that is still joinable ends the program, and the worker uses this
// object's members.
NavMeshSurface::~NavMeshSurface() {
  FinishBuild();
}

bool NavMeshSurface::BuildFrom(const NavGeometry& geometry, const NavMeshSettings& s,
                               const std::string& context, float gatherMs,
                               std::vector<std::string>& errors) {
  const auto began = std::chrono::steady_clock::now();
  crowd_.reset();  // the crowd points into the mesh about to be replaced
  const bool ok = mesh_->Build(geometry, s, context, errors);
  if (ok) {
    // Without a successful build crowd_ stays null. The last argument has a floor: a radius of 0.4
    // gives 1.0, not 0.8, while 0.7 gives 1.4.
    crowd_ = std::make_unique<NavCrowd>(*mesh_, 128, std::max(1.0f, s.agentRadius * 2.0f));
  }
  lastBuildMs_ =
      gatherMs +
      std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - began).count();
  return ok;
}

void NavMeshSurface::NotifyBuilt() {
  if (Scene* scene = gameObject().scene()) {
    if (NavigationSystem* nav = scene->GetSystem<NavigationSystem>()) nav->OnSurfaceBuilt();
  }
}

// Waiting comes before the clock starts, so an earlier build's time is not counted.
float NavMeshSurface::Gather(NavGeometry& geometry) {
  FinishBuild();
  const auto began = std::chrono::steady_clock::now();
  CollectGeometry(geometry);
  return std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - began).count();
}

bool NavMeshSurface::Build() {
  NavGeometry geometry;
  const float gatherMs = Gather(geometry);
  std::vector<std::string> errors;
  const bool ok = BuildFrom(geometry, settings(), gameObject().name, gatherMs, errors);
  for (const std::string& e : errors) Log::Error(e);
  // Sent after a failure too, as the old crowd is gone either way.
  NotifyBuilt();
  return ok;
}

void NavMeshSurface::StartBuild() {
  NavGeometry geometry;
  const float gatherMs = Gather(geometry);
  // Geometry, settings and name are taken here on the calling thread, so later edits to the
  // component do not reach this build. Assigning over a joinable thread would end the program; the
  // FinishBuild inside Gather rules that out.
  pending_ = std::thread([this, geometry = std::move(geometry), s = settings(),
                          context = gameObject().name,
                          gatherMs] { BuildFrom(geometry, s, context, gatherMs, pendingErrors_); });
  // Agents off the mesh look again; their look goes through the accessors and so waits.
  NotifyBuilt();
}

// BuildFrom must not call the public accessors: on the worker they would try to join their own
// thread.
void NavMeshSurface::FinishBuild() const {
  if (!pending_.joinable()) return;
  pending_.join();
  for (const std::string& e : pendingErrors_) Log::Error(e);
  pendingErrors_.clear();
}

void NavMeshSurface::Clear() {
  FinishBuild();
  crowd_.reset();
  mesh_->Clear();
  NotifyBuilt();
}

void NavMeshSurface::Start() {
  if (buildOnStart) Build();
}

void NavMeshSurface::OnEnable() {
  if (Scene* scene = gameObject().scene()) NavigationSystem::Of(*scene).Add(*this);
}

void NavMeshSurface::OnDisable() {
  FinishBuild();
  if (Scene* scene = gameObject().scene()) {
    if (NavigationSystem* nav = scene->GetSystem<NavigationSystem>()) nav->Remove(*this);
  }
}

void NavMeshSurface::OnDestroy() {
  FinishBuild();
}

}  // namespace sky
