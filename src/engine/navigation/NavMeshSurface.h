#pragma once
// The level's nav mesh. Build() gathers the world triangles under this object — static colliders on
// the collected layers, NavMeshSource components — and builds a Recast/Detour mesh at run time
// (island by island on worker threads; a six-platform level in a few milliseconds), plus the crowd
// that the agents on it walk in. Agents and links pick a rebuilt mesh up by themselves.

#include <cstdint>
#include <memory>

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

  // Gathers and builds; false (error logged, mesh empty) when nothing walkable was found.
  bool Build();
  void Clear();
  // The triangles Build would use, as of now.
  void CollectGeometry(NavGeometry& out) const;

  const NavMesh& navMesh() const { return *mesh_; }
  NavCrowd* crowd() const { return crowd_.get(); }
  bool built() const { return !mesh_->empty(); }
  // Changes with every Build and Clear.
  uint32_t version() const { return mesh_->version(); }
  float lastBuildMilliseconds() const { return lastBuildMs_; }
  NavMeshSettings settings() const;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::unique_ptr<NavMesh> mesh_ = std::make_unique<NavMesh>();
  std::unique_ptr<NavCrowd> crowd_;
  float lastBuildMs_ = 0.0f;
};

}  // namespace sky
