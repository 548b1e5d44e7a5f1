#pragma once
// The scene's navigation service: knows the enabled surfaces, agents and off-mesh links, moves the
// agents once per frame (after Update, so destinations set in Update or FixedUpdate take effect
// the same frame) and answers point and path queries over the built surfaces.
// Components find or add it themselves; an app may add it up front with NavigationSystem::Of.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/navigation/LinkPlanner.h"
#include "engine/navigation/NavMesh.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"

namespace sky {

class NavMeshSurface;
class NavMeshAgent;
class OffMeshLink;

// Registers NavMeshSurface, NavMeshAgent, OffMeshLink and NavMeshModifier for prefabs (idempotent).
void RegisterNavigationComponents();

class NavigationSystem : public SceneSystem {
 public:
  // The scene's system, added on first use. Add it at start-up when components may first be
  // enabled from inside another system's hook (the scene's system list must not grow mid-walk).
  static NavigationSystem& Of(Scene& scene);

  // Tuning for route planning across off-mesh links (shared by every agent).
  NavPlanSettings planSettings;

  void OnAfterUpdate() override;
  // One navigation frame of `dt` seconds: agents steer, walk, cross links and write transforms.
  // Cost: the crowd update plus a few microseconds per agent.
  void Step(float dt);

  // The first built surface with mesh near `p` (within `halfExtents`); null when none.
  NavMeshSurface* SurfaceAt(const glm::vec3& p, const glm::vec3& halfExtents,
                            NavPoint* found = nullptr) const;
  // The first enabled surface with a built mesh; null when none.
  NavMeshSurface* DefaultSurface() const;
  // Nearest point on any built surface within `maxDistance` of `p`; false when none.
  bool SamplePosition(const glm::vec3& p, float maxDistance, glm::vec3& out) const;
  // Path corners on the surface under `from`; Invalid when either end is off every mesh.
  NavPathStatus CalculatePath(const glm::vec3& from, const glm::vec3& to,
                              std::vector<glm::vec3>& corners) const;

  // Usable links as plain data for the planner, with the components they came from.
  void GatherLinks(std::vector<NavLinkInfo>& infos, std::vector<Ref<OffMeshLink>>& links) const;

  // Working lists of the agents' plans (one plan at a time, on the frame's thread): reused so
  // that a replan in play allocates nothing once they have grown.
  struct PlanBuffers {
    std::vector<NavLinkInfo> infos;
    std::vector<Ref<OffMeshLink>> links;
    NavPlanScratch scratch;
    NavRoute route;
  };
  PlanBuffers& planBuffers() { return planBuffers_; }

  // Bumped whenever a surface is built or cleared: agents off the mesh look again.
  uint32_t meshEpoch() const { return meshEpoch_; }
  void OnSurfaceBuilt() { ++meshEpoch_; }
  // True while a surface's StartBuild is still running (does not wait for it).
  bool building() const;

  // Registration, from the components' OnEnable / OnDisable.
  void Add(NavMeshSurface& surface);
  void Remove(NavMeshSurface& surface);
  void Add(NavMeshAgent& agent);
  void Remove(NavMeshAgent& agent);
  void Add(OffMeshLink& link);
  void Remove(OffMeshLink& link);
  int agentCount() const { return static_cast<int>(agents_.size()); }

 private:
  std::vector<Ref<NavMeshSurface>> surfaces_;
  std::vector<Ref<NavMeshAgent>> agents_;
  std::vector<Ref<OffMeshLink>> links_;
  uint32_t meshEpoch_ = 1;
  PlanBuffers planBuffers_;
  void FitPlanBuffers();
};

}  // namespace sky
