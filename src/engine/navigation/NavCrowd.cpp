/*
 * Wraps a Detour crowd behind ids that can go stale without harm. Each id pairs an agent slot with
 * a generation, and methods taking an id resolve it through Slot() before touching Detour. Targets
 * are set by RequestTarget or MoveTarget, Update advances all agents, and Status reads back the
 * outcome. On an empty mesh the Detour crowd is never initialised; Add then refuses agents, so no
 * id resolves and Update returns early.
 */
#include "engine/navigation/NavCrowd.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>

#include <algorithm>
#include <atomic>

#include "engine/navigation/NavMeshInternal.h"

namespace sky {
namespace {

// Sliding the corridor's end may stop at a wall; farther than this from the wanted point replans.
constexpr float kMoveTargetSlack = 0.1f;

// Both ranges scale with the clamped radius: a radius of 0.5 gives a collision query range of 6
// and a path optimisation range of 15. Avoidance type 0 and filter type 0 select the entries that
// the NavCrowd constructor fills in.
dtCrowdAgentParams ToDetour(const NavAgentParams& p) {
  dtCrowdAgentParams d{};
  d.radius = std::max(0.01f, p.radius);
  d.height = std::max(0.01f, p.height);
  d.maxAcceleration = std::max(0.0f, p.maxAcceleration);
  d.maxSpeed = std::max(0.0f, p.maxSpeed);
  d.collisionQueryRange = d.radius * 12.0f;
  d.pathOptimizationRange = d.radius * 30.0f;
  d.separationWeight = p.separationWeight;
  d.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                  DT_CROWD_SEPARATION | (p.avoidance ? DT_CROWD_OBSTACLE_AVOIDANCE : 0);
  d.obstacleAvoidanceType = 0;
  d.queryFilterType = 0;
  return d;
}

glm::vec3 Vec(const float* v) {
  return {v[0], v[1], v[2]};
}

// Sums the way through the known corners, then adds a straight line to the target if the last
// corner is not the path's end. With 3 to the first corner, 4 to the second and 5 from there to
// the target, the result is 12. Detour keeps only the next few corners, so on a long path this is
// an estimate.
float CorridorLength(const dtCrowdAgent& ag) {
  if (ag.ncorners == 0) return glm::distance(Vec(ag.npos), Vec(ag.targetPos));
  float length = glm::distance(Vec(ag.npos), Vec(ag.cornerVerts));
  for (int i = 1; i < ag.ncorners; ++i) {
    length += glm::distance(Vec(&ag.cornerVerts[(i - 1) * 3]), Vec(&ag.cornerVerts[i * 3]));
  }
  if (!(ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END)) {
    length += glm::distance(Vec(&ag.cornerVerts[(ag.ncorners - 1) * 3]), Vec(ag.targetPos));
  }
  return length;
}

}  // namespace

NavCrowd::NavCrowd(const NavMesh& mesh, int maxAgents, float maxAgentRadius)
    : mesh_(mesh), crowd_(std::make_unique<dtCrowd>()) {
  // Each crowd starts its generations elsewhere, so an id from a crowd that was replaced by a
  // rebuild is stale in the new one too. Atomic: a surface may build its crowd on a worker. The
  // bases step from 1 by 0x10000, so they wrap around without ever being 0.
  static std::atomic<uint32_t> nextBase{1};
  generations_.assign(std::max(1, maxAgents), nextBase.fetch_add(0x10000u));
  if (mesh.empty()) return;
  crowd_->init(static_cast<int>(generations_.size()), maxAgentRadius, mesh.impl().mesh);
  // One avoidance setting, a notch below Detour's sample "medium": agents on a platform are few.
  dtObstacleAvoidanceParams avoid = *crowd_->getObstacleAvoidanceParams(0);
  avoid.velBias = 0.5f;
  avoid.adaptiveDivs = 5;
  avoid.adaptiveRings = 2;
  avoid.adaptiveDepth = 2;
  crowd_->setObstacleAvoidanceParams(0, &avoid);
  // The crowd gets its own copy of the mesh's filter, so agents plan under the same rules as
  // direct mesh queries.
  dtQueryFilter* filter = crowd_->getEditableFilter(0);
  *filter = mesh.impl().filter;
}

NavCrowd::~NavCrowd() = default;

// Gives -1 for a null id, an index out of range, or an agent that was removed, even if its slot
// has been taken again.
int NavCrowd::Slot(NavAgentId id) const {
  if (!id || id.index >= generations_.size() || generations_[id.index] != id.generation) return -1;
  return static_cast<int>(id.index);
}

bool NavCrowd::Contains(NavAgentId id) const {
  return Slot(id) >= 0;
}

// Returns a null id when the mesh is empty, `at` is null or all slots are in use.
NavAgentId NavCrowd::Add(const NavPoint& at, const NavAgentParams& params) {
  if (mesh_.empty() || !at) return {};
  const dtCrowdAgentParams p = ToDetour(params);
  const int slot = crowd_->addAgent(Ptr(at.position), &p);
  if (slot < 0) return {};
  ++count_;
  return {static_cast<uint32_t>(slot), generations_[slot]};
}

// Clears the caller's id in every case. Raising the slot's generation makes all other copies of
// the id stale, so they cannot reach the next agent in that slot.
void NavCrowd::Remove(NavAgentId& id) {
  const int slot = Slot(id);
  id = {};
  if (slot < 0) return;
  crowd_->removeAgent(slot);
  if (++generations_[slot] == 0) generations_[slot] = 1;  // 0 is the null id
  --count_;
}

void NavCrowd::SetParams(NavAgentId id, const NavAgentParams& params) {
  const int slot = Slot(id);
  if (slot < 0) return;
  const dtCrowdAgentParams p = ToDetour(params);
  crowd_->updateAgentParameters(slot, &p);
}

// Detour plans the path during later updates, so true means the request was accepted, not that the
// target can be reached.
bool NavCrowd::RequestTarget(NavAgentId id, const NavPoint& target) {
  const int slot = Slot(id);
  if (slot < 0 || !target) return false;
  return crowd_->requestMoveTarget(slot, static_cast<dtPolyRef>(target.poly), Ptr(target.position));
}

// For a target that moves often: sliding the end of the existing corridor avoids a new path
// search. If there is no valid path, or the end stops more than kMoveTargetSlack away, the target
// is snapped to the mesh and requested afresh. The distance includes height, so a point well above
// the surface also takes the second way.
bool NavCrowd::MoveTarget(NavAgentId id, const glm::vec3& target) {
  const int slot = Slot(id);
  if (slot < 0) return false;
  dtCrowdAgent* ag = crowd_->getEditableAgent(slot);
  if (ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->corridor.getPathCount() > 0) {
    const NavMesh::Impl& m = mesh_.impl();
    if (ag->corridor.moveTargetPosition(Ptr(target), m.query, &m.filter) &&
        glm::distance(Vec(ag->corridor.getTarget()), target) <= kMoveTargetSlack) {
      // The crowd keeps its own target beside the corridor's; both must agree, or a later replan
      // would head for the old place.
      dtVcopy(ag->targetPos, ag->corridor.getTarget());
      ag->targetRef = ag->corridor.getLastPoly();
      return true;
    }
  }
  const NavPoint point = mesh_.FindNearest(target);
  return RequestTarget(id, point);
}

void NavCrowd::ClearTarget(NavAgentId id) {
  const int slot = Slot(id);
  if (slot >= 0) crowd_->resetMoveTarget(slot);
}

void NavCrowd::Update(float dt) {
  if (count_ == 0 || dt <= 0.0f) return;
  crowd_->update(dt, nullptr);
}

// A stale id yields the default status. `failed` is set before `hasTarget`, and `hasTarget` before
// the distance, because each depends on the one before; a pending request already counts as having
// a target.
NavAgentStatus NavCrowd::Status(NavAgentId id) const {
  NavAgentStatus s;
  const int slot = Slot(id);
  if (slot < 0) return s;
  const dtCrowdAgent& ag = *crowd_->getAgent(slot);
  s.position = Vec(ag.npos);
  s.velocity = Vec(ag.vel);
  s.poly = ag.corridor.getPathCount() > 0 ? ag.corridor.getFirstPoly() : 0;
  s.failed = ag.targetState == DT_CROWDAGENT_TARGET_FAILED;
  s.pending = ag.targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
              ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
              ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
  s.hasTarget = ag.targetState != DT_CROWDAGENT_TARGET_NONE && !s.failed;
  s.partial = ag.partial;
  s.remainingDistance = s.hasTarget ? CorridorLength(ag) : 0.0f;
  s.neighbours = ag.nneis;
  return s;
}

}  // namespace sky
