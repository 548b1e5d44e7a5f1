/*
 * Keeps the enabled surfaces, agents and links as Refs that may go empty, so the loops over them
 * check for null. Step moves the agents in three passes, while the queries go through the surfaces
 * in the order they were added. meshEpoch_ changes when a surface comes, goes or reports a build,
 * and planBuffers_ is one set of working lists shared by the agents' plans.
 */
#include "engine/navigation/NavigationSystem.h"

#include <algorithm>

#include "engine/assets/ComponentRegistry.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshModifier.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/OffMeshLink.h"
#include "engine/time/Time.h"

namespace sky {
namespace {

template <class T>
void AddOnce(std::vector<Ref<T>>& list, T& item) {
  if (std::find(list.begin(), list.end(), Ref<T>(item)) == list.end()) list.emplace_back(item);
}

// Empty Refs are swept out on the way. The rest keep their order, which decides the surface
// DefaultSurface and CalculatePath pick.
template <class T>
void RemoveFrom(std::vector<Ref<T>>& list, T& item) {
  const Ref<T> ref(item);
  list.erase(
      std::remove_if(list.begin(), list.end(), [&](const Ref<T>& r) { return r == ref || !r; }),
      list.end());
}

}  // namespace

void RegisterNavigationComponents() {
  ComponentRegistry::Register<NavMeshSurface>("NavMeshSurface");
  ComponentRegistry::Register<NavMeshAgent>("NavMeshAgent");
  ComponentRegistry::Register<OffMeshLink>("OffMeshLink");
  ComponentRegistry::Register<NavMeshModifier>("NavMeshModifier");
}

NavigationSystem& NavigationSystem::Of(Scene& scene) {
  if (NavigationSystem* nav = scene.GetSystem<NavigationSystem>()) return *nav;
  return scene.AddSystem<NavigationSystem>();
}

void NavigationSystem::OnAfterUpdate() {
  Step(Time::deltaTime());
}

// Each pass ends before the next begins: BeforeCrowd has run for the agents ahead of the crowd
// updates, and AfterCrowd runs once the crowds have moved.
void NavigationSystem::Step(float dt) {
  // Agents call no game code while stepping, so the list holds still; indices stay safe anyway.
  for (size_t i = 0; i < agents_.size(); ++i) {
    if (NavMeshAgent* agent = agents_[i].get()) agent->BeforeCrowd(*this);
  }
  for (const Ref<NavMeshSurface>& s : surfaces_) {
    NavMeshSurface* surface = s.get();
    // crowd() waits for a StartBuild in flight, so a step taken during one blocks until it is
    // done. It is null when the surface has no built mesh.
    if (surface && surface->crowd()) surface->crowd()->Update(dt);
  }
  for (size_t i = 0; i < agents_.size(); ++i) {
    if (NavMeshAgent* agent = agents_[i].get()) agent->AfterCrowd(*this, dt);
  }
}

bool NavigationSystem::building() const {
  for (const Ref<NavMeshSurface>& s : surfaces_) {
    if (const NavMeshSurface* surface = s.get(); surface && surface->building()) return true;
  }
  return false;
}

NavMeshSurface* NavigationSystem::DefaultSurface() const {
  for (const Ref<NavMeshSurface>& s : surfaces_) {
    NavMeshSurface* surface = s.get();
    if (surface && surface->built()) return surface;
  }
  return nullptr;
}

// The surface with the closest point wins, the earlier one on a tie: distances 0.8, 0.3, 0.3 pick
// the second. `found` is written only when a surface has a point.
NavMeshSurface* NavigationSystem::SurfaceAt(const glm::vec3& p, const glm::vec3& halfExtents,
                                            NavPoint* found) const {
  NavMeshSurface* best = nullptr;
  float bestDistance = 0.0f;
  for (const Ref<NavMeshSurface>& s : surfaces_) {
    NavMeshSurface* surface = s.get();
    if (!surface || !surface->built()) continue;
    const NavPoint point = surface->navMesh().FindNearest(p, halfExtents);
    if (!point) continue;
    const float d = glm::distance(point.position, p);
    if (best && d >= bestDistance) continue;
    best = surface;
    bestDistance = d;
    if (found) *found = point;
  }
  return best;
}

bool NavigationSystem::SamplePosition(const glm::vec3& p, float maxDistance, glm::vec3& out) const {
  NavPoint point;
  // The search box reaches farther at its corners than maxDistance, hence the second test: with
  // 1.2, a point off by 1 in x and z fits the box but lies 1.41 away. `out` is left alone on
  // false.
  if (!SurfaceAt(p, glm::vec3(maxDistance), &point)) return false;
  if (glm::distance(point.position, p) > maxDistance) return false;
  out = point.position;
  return true;
}

NavPathStatus NavigationSystem::CalculatePath(const glm::vec3& from, const glm::vec3& to,
                                              std::vector<glm::vec3>& corners) const {
  corners.clear();
  NavMeshSurface* surface = nullptr;
  // Takes the first surface with mesh near `from`, not the closest, and leaves `to` for FindPath
  // to judge. With no such surface, corners comes back empty.
  for (const Ref<NavMeshSurface>& s : surfaces_) {
    NavMeshSurface* candidate = s.get();
    if (candidate && candidate->built() && candidate->navMesh().FindNearest(from)) {
      surface = candidate;
      break;
    }
  }
  if (!surface) return NavPathStatus::Invalid;
  return surface->navMesh().FindPath(from, to, corners);
}

void NavigationSystem::GatherLinks(std::vector<NavLinkInfo>& infos,
                                   std::vector<Ref<OffMeshLink>>& links) const {
  infos.clear();
  links.clear();
  for (const Ref<OffMeshLink>& l : links_) {
    const OffMeshLink* link = l.get();
    // Skipped before either push, so infos[i] and links[i] describe the same link.
    if (!link || !link->usable()) continue;
    infos.push_back(
        {link->startPosition(), link->endPosition(), link->biDirectional, link->costModifier});
    links.push_back(l);
  }
}

void NavigationSystem::Add(NavMeshSurface& surface) {
  AddOnce(surfaces_, surface);
  // An enabled surface may bring a mesh built earlier, so this counts as a change.
  ++meshEpoch_;
}
void NavigationSystem::Remove(NavMeshSurface& surface) {
  RemoveFrom(surfaces_, surface);
  ++meshEpoch_;
}
void NavigationSystem::Add(NavMeshAgent& agent) {
  AddOnce(agents_, agent);
}
void NavigationSystem::Remove(NavMeshAgent& agent) {
  RemoveFrom(agents_, agent);
}
void NavigationSystem::Add(OffMeshLink& link) {
  AddOnce(links_, link);
  FitPlanBuffers();
}

// Sized for every link there is (links come with the level), so that no replan in play grows them.
void NavigationSystem::FitPlanBuffers() {
  const size_t links = links_.size();
  // Two nodes per link plus two: 3 links give 8, with room for 8 edges at each.
  const size_t nodes = 2 + 2 * links;
  PlanBuffers& b = planBuffers_;
  b.infos.reserve(links);
  b.links.reserve(links);
  b.route.legs.reserve(nodes);
  NavPlanScratch& s = b.scratch;
  s.nodes.reserve(nodes);
  s.cost.reserve(nodes);
  s.from.reserve(nodes);
  s.via.reserve(nodes);
  s.done.reserve(nodes);
  s.chain.reserve(nodes);
  // Grows only, since shrinking would free the inner lists' storage.
  if (s.edges.size() < nodes) s.edges.resize(nodes);
  for (std::vector<NavPlanEdge>& e : s.edges) e.reserve(nodes);
}
void NavigationSystem::Remove(OffMeshLink& link) {
  RemoveFrom(links_, link);
}

}  // namespace sky
