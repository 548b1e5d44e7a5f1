#pragma once
// The level's nav mesh. Build() gathers the world triangles under this object — static colliders on
// the collected layers, NavMeshSource components — and builds a Recast/Detour mesh at run time
// (island by island on worker threads; a six-platform level in a few milliseconds), plus the crowd
// that the agents on it walk in. Agents and links pick a rebuilt mesh up by themselves. StartBuild
// does the same off the caller's thread.

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/navigation/NavCrowd.h"
#include "engine/navigation/NavGeometry.h"
#include "engine/navigation/NavMesh.h"
#include "engine/scene/Component.h"

namespace sky {

template <class T>
class FieldSet;

class NavMeshSurface : public Component {
 public:
  // Build settings (see NavMeshSettings for what each costs).
  float agentRadius = 0.4f;
  float agentHeight = 1.8f;
  float agentMaxClimb = 0.4f;
  float agentMaxSlope = 45.0f;
  float cellSize = 0.25f;
  float cellHeight = 0.1f;
  float minRegionArea = 2.0f;
  // Which objects' geometry is collected (GameObject::layer bits) and which of those may be walked
  // on; the rest of the collected geometry only blocks.
  uint32_t layerMask = 0xffffffffu;
  uint32_t walkableLayerMask = 0xffffffffu;
  bool useColliders = true;
  bool buildOnStart = false;  // the level usually calls Build itself once it is assembled

  static void Describe(FieldSet<NavMeshSurface>& f);

  ~NavMeshSurface() override;

  // Gathers and builds; false (error logged, mesh empty) when nothing walkable was found.
  bool Build();
  // Gathers now and builds on a worker thread, so the caller's thread can go on with the level
  // while Recast runs. Every accessor below (and Build, Clear, disabling, destroying) first waits
  // for that build and logs its errors, so readers never see a half-built mesh; the result equals
  // Build's.
  void StartBuild();
  void Clear();
  // The triangles Build would use, as of now.
  void CollectGeometry(NavGeometry& out) const;

  const NavMesh& navMesh() const {
    FinishBuild();
    return *mesh_;
  }
  NavCrowd* crowd() const {
    FinishBuild();
    return crowd_.get();
  }
  bool built() const {
    FinishBuild();
    return !mesh_->empty();
  }
  // Changes with every Build and Clear.
  uint32_t version() const {
    FinishBuild();
    return mesh_->version();
  }
  // A StartBuild still running; does not wait for it.
  bool building() const { return pending_.joinable(); }
  // The build's own time, gathering included (on its worker for StartBuild).
  float lastBuildMilliseconds() const {
    FinishBuild();
    return lastBuildMs_;
  }
  NavMeshSettings settings() const;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // Builds the mesh and its crowd; touches nothing of the scene, only those, lastBuildMs_ and
  // `errors`.
  bool BuildFrom(const NavGeometry& geometry, const NavMeshSettings& s, const std::string& context,
                 float gatherMs, std::vector<std::string>& errors);
  // Waits for a build in flight, then collects; the milliseconds that took.
  float Gather(NavGeometry& geometry);
  void NotifyBuilt();
  // Waits for a StartBuild still running and logs its errors; free when none is.
  void FinishBuild() const;

  std::unique_ptr<NavMesh> mesh_ = std::make_unique<NavMesh>();
  std::unique_ptr<NavCrowd> crowd_;
  float lastBuildMs_ = 0.0f;
  // A StartBuild in flight owns mesh_, crowd_, lastBuildMs_ and pendingErrors_ until joined.
  mutable std::thread pending_;
  mutable std::vector<std::string> pendingErrors_;
};

}  // namespace sky
