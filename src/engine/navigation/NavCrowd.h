#pragma once
// Agents walking one nav mesh together (Detour's crowd): path corridors that follow a moving
// target cheaply, steering with separation and velocity-obstacle avoidance, and collision
// resolution so agents never walk through each other. Ids are generation-checked; a stale id is
// ignored by every call. The crowd holds no pointer into the mesh's owner: rebuild the mesh and
// you make a new crowd.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/navigation/NavMesh.h"

class dtCrowd;

namespace sky {

struct NavAgentId {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 is the null id
  explicit operator bool() const { return generation != 0; }
  friend bool operator==(NavAgentId, NavAgentId) = default;
};

struct NavAgentParams {
  float radius = 0.4f;
  float height = 1.8f;
  float maxSpeed = 3.5f;
  float maxAcceleration = 8.0f;
  float separationWeight = 2.0f;  // how hard neighbours push apart while walking
  bool avoidance = true;          // steer around other agents (costs a few microseconds each)
};

struct NavAgentStatus {
  glm::vec3 position{0.0f};
  glm::vec3 velocity{0.0f};
  uint64_t poly = 0;
  bool hasTarget = false;          // a target is set (path found or pending)
  bool pending = false;            // the path to the target has not been found yet
  bool failed = false;             // no path to the target exists
  bool partial = false;            // the path ends short of the target
  float remainingDistance = 0.0f;  // along the corridor to the target
  int neighbours = 0;              // other agents within its collision query range
};

class NavCrowd {
 public:
  // `maxAgentRadius` sizes the neighbour grid; larger agents still work, less efficiently.
  explicit NavCrowd(const NavMesh& mesh, int maxAgents = 128, float maxAgentRadius = 1.0f);
  ~NavCrowd();
  NavCrowd(const NavCrowd&) = delete;
  NavCrowd& operator=(const NavCrowd&) = delete;

  // Places an agent at a point found on the mesh; null id when the crowd is full.
  NavAgentId Add(const NavPoint& at, const NavAgentParams& params);
  void Remove(NavAgentId& id);
  bool Contains(NavAgentId id) const;
  int agentCount() const { return count_; }

  void SetParams(NavAgentId id, const NavAgentParams& params);
  // Plans a new corridor to `target` (done in the next Update, a bounded amount per frame).
  bool RequestTarget(NavAgentId id, const NavPoint& target);
  // Follows a target that moved a little (a chased player): slides the corridor's end along the
  // surface instead of replanning, and replans only when that falls short. O(1) polygons.
  bool MoveTarget(NavAgentId id, const glm::vec3& target);
  void ClearTarget(NavAgentId id);

  // Steers, moves and separates every agent by `dt` seconds. Cost: a few microseconds per agent.
  void Update(float dt);
  NavAgentStatus Status(NavAgentId id) const;

 private:
  int Slot(NavAgentId id) const;

  const NavMesh& mesh_;
  std::unique_ptr<dtCrowd> crowd_;
  std::vector<uint32_t> generations_;  // per crowd slot; bumped on removal
  int count_ = 0;
};

}  // namespace sky
