#pragma once
// Route planning across off-mesh links that are not baked into the nav mesh: the mesh's islands
// and the links' end points form a small graph, and a Dijkstra search over it picks the links an
// agent crosses. Link ends are read as they are when planning, so a link whose end moved after the
// mesh was built still joins the right islands. An end that lies on no island is a point in the air
// (a hook): links whose ends meet there chain, and an agent can wait there for its next order.

#include <cstdint>
#include <span>
#include <vector>

#include <glm/glm.hpp>

namespace sky {

class NavMesh;

// Where something is: on an island of the mesh, or in the air (island -1).
struct NavPlace {
  glm::vec3 position{0.0f};  // on the surface when on an island
  uint64_t poly = 0;
  int island = -1;
  bool onMesh() const { return island >= 0; }
};

struct NavLinkInfo {
  glm::vec3 start{0.0f};
  glm::vec3 end{0.0f};
  bool bidirectional = true;
  float costScale = 1.0f;  // crossing cost = length * costScale; raise it to make walking preferred
};

struct NavPlanSettings {
  // Box around a link end within which it snaps onto the mesh.
  glm::vec3 linkSnapExtents{1.0f, 1.0f, 1.0f};
  // Box around a destination within which it snaps onto the mesh.
  glm::vec3 goalSnapExtents{2.0f, 2.0f, 2.0f};
  // Air points this close count as one place (a link ending where the next one starts).
  float joinDistance = 0.75f;
  // A destination in the air is served by the nearest air link end this close to it.
  float airGoalDistance = 2.0f;
};

struct NavLeg {
  enum class Kind : uint8_t { Walk, Cross };
  Kind kind = Kind::Walk;
  int link = -1;          // Cross: index into the links given to the planner
  bool reversed = false;  // Cross: from the link's end to its start
  NavPlace target;        // Walk: where to stop on the island; Cross: where the crossing lands
};

struct NavRoute {
  bool found = false;
  std::vector<NavLeg> legs;  // empty when found and already there
  NavPlace goal;             // the destination as resolved (on the mesh or an air link end)
  float length = 0.0f;       // straight-line estimate over the legs
};

// One step of the planner's graph.
struct NavPlanEdge {
  int to = 0;
  float cost = 0.0f;
  int link = -1;  // -1: a walk on an island or a step between joined air points
  bool reversed = false;
};

// The planner's working lists, kept between plans: once they have grown to a level's link count,
// planning no longer reaches the heap. One per thread that plans.
struct NavPlanScratch {
  std::vector<NavPlace> nodes;
  std::vector<std::vector<NavPlanEdge>> edges;
  std::vector<float> cost;
  std::vector<int> from;
  std::vector<const NavPlanEdge*> via;
  std::vector<char> done;
  std::vector<int> chain;
};

// Resolves a point to a place: on the mesh within `extents`, else in the air.
NavPlace LocatePlace(const NavMesh& mesh, const glm::vec3& p, const glm::vec3& extents);

// Plans from `start` to `goal` over `links`. Cost: one snap per link end plus an O(nodes^2)
// search; a few microseconds for the links of a level.
NavRoute PlanRoute(const NavMesh& mesh, const NavPlace& start, const glm::vec3& goal,
                   std::span<const NavLinkInfo> links, const NavPlanSettings& settings = {});
// The same into `route` (its legs' capacity reused), working in `scratch`.
void PlanRoute(const NavMesh& mesh, const NavPlace& start, const glm::vec3& goal,
               std::span<const NavLinkInfo> links, const NavPlanSettings& settings,
               NavPlanScratch& scratch, NavRoute& route);

}  // namespace sky
