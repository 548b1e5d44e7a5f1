/*
 * Plans a route by turning places into graph nodes and running Dijkstra over them. PlanRoute snaps
 * the start and end of each link to the mesh, resolves the goal, lets BuildEdges connect the
 * nodes, searches, and then walks the predecessors back to produce legs. Walks are costed as
 * straight lines, so the result says which links to cross and where to stop, not the path over the
 * polygons. All working lists live in the scratch, and the edge pointers kept during the search
 * point into it.
 */
#include "engine/navigation/LinkPlanner.h"

#include <algorithm>
#include <limits>

#include "engine/navigation/NavMesh.h"

namespace sky {
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr int kStart = 0;
constexpr int kGoal = 1;

using Edge = NavPlanEdge;

// Node 0 is the start, 1 the goal, then each link's start and end.
int StartNode(int link) {
  return 2 + 2 * link;
}
int EndNode(int link) {
  return 3 + 2 * link;
}

// An air place has island -1, so it never matches a place on the mesh; two mesh places match by
// island alone, however far apart. Only two air points are compared by distance.
bool SamePlace(const NavPlace& a, const NavPlace& b, float joinDistance) {
  if (a.onMesh() || b.onMesh()) return a.island == b.island;
  return glm::distance(a.position, b.position) <= joinDistance;
}

// The air link end nearest to `goal`, or -1 when none is within `maxDistance`.
int NearestAirNode(const std::vector<NavPlace>& nodes, const glm::vec3& goal, float maxDistance) {
  int best = -1;
  float bestDistance = maxDistance;
  for (size_t i = 2; i < nodes.size(); ++i) {
    if (nodes[i].onMesh()) continue;
    const float d = glm::distance(nodes[i].position, goal);
    if (d <= bestDistance) {
      bestDistance = d;
      best = static_cast<int>(i);
    }
  }
  return best;
}

// Joins every pair of nodes that share a place with a walk edge (link -1), then adds one edge per
// link, or two when it is bidirectional. The scratch may hold more lists than this plan has nodes;
// only the first n are cleared and used.
void BuildEdges(const std::vector<NavPlace>& nodes, std::span<const NavLinkInfo> links,
                const NavPlanSettings& settings, std::vector<std::vector<Edge>>& edges) {
  const int n = static_cast<int>(nodes.size());
  // Inner lists are cleared, not dropped, so their capacity serves the next plan.
  if (edges.size() < size_t(n)) edges.resize(n);
  for (int a = 0; a < n; ++a) edges[a].clear();
  for (int a = 0; a < n; ++a) {
    if (a == kGoal) continue;  // the search stops at the goal
    for (int b = 0; b < n; ++b) {
      // Nothing leads back to the start, which lets the predecessor walk in PlanRoute end there.
      if (a == b || b == kStart) continue;
      if (!SamePlace(nodes[a], nodes[b], settings.joinDistance)) continue;
      edges[a].push_back({b, glm::distance(nodes[a].position, nodes[b].position), -1, false});
    }
  }
  for (int k = 0; k < static_cast<int>(links.size()); ++k) {
    // A link 4 units long with costScale 1.5 costs 6. A negative scale is clamped to 0, because
    // Dijkstra needs costs that are not negative.
    const float cost =
        glm::distance(links[k].start, links[k].end) * std::max(0.0f, links[k].costScale);
    edges[StartNode(k)].push_back({EndNode(k), cost, k, false});
    if (links[k].bidirectional) edges[EndNode(k)].push_back({StartNode(k), cost, k, true});
  }
}

}  // namespace

NavPlace LocatePlace(const NavMesh& mesh, const glm::vec3& p, const glm::vec3& extents) {
  NavPlace place;
  place.position = p;
  // When nothing is found within the extents, the place keeps `p` itself with island -1, which
  // makes it an air point.
  const NavPoint point = mesh.FindNearest(p, extents);
  if (!point) return place;
  place.position = point.position;
  place.poly = point.poly;
  place.island = mesh.IslandOf(point.poly);
  return place;
}

NavRoute PlanRoute(const NavMesh& mesh, const NavPlace& start, const glm::vec3& goal,
                   std::span<const NavLinkInfo> links, const NavPlanSettings& settings) {
  NavPlanScratch scratch;
  NavRoute route;
  PlanRoute(mesh, start, goal, links, settings, scratch, route);
  return route;
}

void PlanRoute(const NavMesh& mesh, const NavPlace& start, const glm::vec3& goal,
               std::span<const NavLinkInfo> links, const NavPlanSettings& settings,
               NavPlanScratch& scratch, NavRoute& route) {
  // `route` may hold an earlier plan, so it is reset before any early return; clear() keeps the
  // capacity of the legs.
  route.found = false;
  route.legs.clear();
  route.goal = {};
  route.length = 0.0f;
  std::vector<NavPlace>& nodes = scratch.nodes;
  nodes.assign(2 + 2 * links.size(), NavPlace{});
  nodes[kStart] = start;
  for (size_t k = 0; k < links.size(); ++k) {
    nodes[StartNode(k)] = LocatePlace(mesh, links[k].start, settings.linkSnapExtents);
    nodes[EndNode(k)] = LocatePlace(mesh, links[k].end, settings.linkSnapExtents);
  }
  // The goal is whichever is nearer: its snap onto the mesh or an air link end close by.
  NavPlace onMesh = LocatePlace(mesh, goal, settings.goalSnapExtents);
  const int air = NearestAirNode(nodes, goal, settings.airGoalDistance);
  // With an air end 0.5 from the goal and a mesh snap 1.2 away, the air end is chosen; on equal
  // distances the mesh wins. The goal node then copies that end's position, so stepping from the
  // end to the goal costs 0.
  if (air >= 0 && (!onMesh.onMesh() || glm::distance(nodes[air].position, goal) <
                                           glm::distance(onMesh.position, goal))) {
    nodes[kGoal] = nodes[air];
  } else if (onMesh.onMesh()) {
    nodes[kGoal] = onMesh;
  } else {
    return;  // neither on the mesh nor at a link: nowhere to go
  }
  // Set before the search, so a route that is not found still tells where the goal was resolved.
  route.goal = nodes[kGoal];

  // `via` stores pointers into these lists, so they must not change until the legs are built.
  BuildEdges(nodes, links, settings, scratch.edges);
  const std::vector<std::vector<Edge>>& edges = scratch.edges;
  const int n = static_cast<int>(nodes.size());
  std::vector<float>& cost = scratch.cost;
  std::vector<int>& from = scratch.from;
  std::vector<const Edge*>& via = scratch.via;
  std::vector<char>& done = scratch.done;
  cost.assign(n, kInfinity);
  from.assign(n, -1);
  via.assign(n, nullptr);
  done.assign(n, 0);
  cost[kStart] = 0.0f;
  for (;;) {
    int best = -1;
    for (int i = 0; i < n; ++i) {
      if (!done[i] && cost[i] < kInfinity && (best < 0 || cost[i] < cost[best])) best = i;
    }
    // Either no open node can be reached any more, or the goal is the cheapest open node and its
    // cost is final.
    if (best < 0 || best == kGoal) break;
    done[best] = 1;
    for (const Edge& e : edges[best]) {
      if (cost[best] + e.cost >= cost[e.to]) continue;
      cost[e.to] = cost[best] + e.cost;
      from[e.to] = best;
      via[e.to] = &e;
    }
  }
  if (cost[kGoal] == kInfinity) return;

  route.found = true;
  route.length = cost[kGoal];
  std::vector<int>& chain = scratch.chain;
  chain.clear();
  // Each reached node other than the start has a predecessor, so this ends at the start; the start
  // itself is left out because no edge led to it.
  for (int node = kGoal; node != kStart; node = from[node]) chain.push_back(node);
  std::reverse(chain.begin(), chain.end());
  for (int node : chain) {
    const Edge& e = *via[node];
    if (e.link >= 0) {
      route.legs.push_back({NavLeg::Kind::Cross, e.link, e.reversed, nodes[node]});
    } else if (nodes[node].onMesh()) {
      // Consecutive walks on one island merge into the last one.
      if (!route.legs.empty() && route.legs.back().kind == NavLeg::Kind::Walk)
        route.legs.pop_back();
      route.legs.push_back({NavLeg::Kind::Walk, -1, false, nodes[node]});
    }
    // A step between joined air points needs no leg: the next crossing starts from there.
  }
}

}  // namespace sky
