/*
 * Moves an object along a route of legs, handing walking legs to a surface's crowd and carrying it
 * across links itself. Plan turns the destination into legs, StartLeg begins the current one,
 * StepWalking advances to the next, and FinishCrossing plans again from the landing. Each frame
 * BeforeCrowd must run ahead of the crowd's update, to push parameters and targets, and AfterCrowd
 * behind it, to read the result and write the transform. The agent is in a crowd only in mode
 * OnMesh. Stored positions are at the feet; baseOffset is added when writing the transform.
 */
#include "engine/navigation/NavMeshAgent.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Fields.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/navigation/OffMeshLink.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace sky {
namespace {

// The crowd eases into its target, so the last few centimetres count as there.
constexpr float kArriveDistance = 0.1f;
// Close enough to a link's start to begin the crossing, in agent radii (as Detour's own links).
constexpr float kLinkReachRadii = 2.25f;
// A transform farther than this from where the agent put it was moved by someone else.
constexpr float kTeleportDistance = 1e-3f;
// A link end that moved this much since planning makes the agent plan again.
constexpr float kLinkMoveDistance = 0.05f;
// A destination change smaller than this on the same island only slides the corridor's end.
constexpr float kSlideTargetDistance = 1.0f;

float Horizontal(const glm::vec3& a, const glm::vec3& b) {
  return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

// Compares just the fields Params fills in; separationWeight keeps its default there. A field
// added to Params must be added here too, or BeforeCrowd will not pass its changes on.
bool SameParams(const NavAgentParams& a, const NavAgentParams& b) {
  return a.radius == b.radius && a.height == b.height && a.maxSpeed == b.maxSpeed &&
         a.maxAcceleration == b.maxAcceleration && a.avoidance == b.avoidance;
}

}  // namespace

void NavMeshAgent::Describe(FieldSet<NavMeshAgent>& f) {
  f.Field("speed", &NavMeshAgent::speed)
      .Field("angularSpeed", &NavMeshAgent::angularSpeed)
      .Field("acceleration", &NavMeshAgent::acceleration)
      .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
      .Field("radius", &NavMeshAgent::radius)
      .Field("height", &NavMeshAgent::height)
      .Field("baseOffset", &NavMeshAgent::baseOffset)
      .Field("avoidance", &NavMeshAgent::avoidance)
      .Field("isStopped", &NavMeshAgent::isStopped)
      .Field("updatePosition", &NavMeshAgent::updatePosition)
      .Field("updateRotation", &NavMeshAgent::updateRotation)
      .Field("autoTraverseOffMeshLink", &NavMeshAgent::autoTraverseOffMeshLink);
}

// ---- lifecycle and orders --------------------------------------------------------------------

void NavMeshAgent::OnEnable() {
  Scene* scene = gameObject().scene();
  if (!scene) return;
  NavigationSystem& nav = NavigationSystem::Of(*scene);
  nav.Add(*this);
  State& st = s();
  // Room for a route over a level's links, taken while the agent is enabled (with its object)
  // rather than on a replan in play.
  constexpr size_t kLegs = 16;
  st.legs.reserve(kLegs);
  st.legLinks.reserve(kLegs);
  // An agent left off the mesh is placed again by itself only once the epoch differs from this.
  st.meshEpoch = nav.meshEpoch();
  st.written = transform().position();
  st.hasWritten = updatePosition;
  const glm::vec3 foot = st.written - glm::vec3(0.0f, baseOffset, 0.0f);
  if (nav.building()) {
    // Placed on first use instead, so the level goes on spawning while the mesh builds.
    LeaveCrowd();
    st.position = foot;
    st.mode = Mode::Off;
    st.placeDeferred = true;
    return;
  }
  Locate(nav, foot);
}

void NavMeshAgent::OnDisable() {
  // Never placed: joining the crowd only to leave it again would wait for the build.
  state_.value.placeDeferred = false;
  // Stop runs while the crowd id is still held, so it can clear the target; LeaveCrowd then gives
  // the id up.
  Stop(NavPathStatus::Invalid);
  LeaveCrowd();
  State& st = s();
  st.mode = Mode::Off;
  st.hasDestination = false;
  st.velocity = glm::vec3(0.0f);
  if (Scene* scene = gameObject().scene()) {
    if (NavigationSystem* nav = scene->GetSystem<NavigationSystem>()) nav->Remove(*this);
  }
}

// Takes the cheapest course that fits: wait for a landing, keep the present route, slide its end,
// or plan afresh. During a crossing, true means only that the target is stored.
bool NavMeshAgent::SetDestination(const glm::vec3& target) {
  State& st = s();
  Scene* scene = gameObject().scene();
  if (!isActiveAndEnabled() || !scene) return false;
  NavigationSystem& nav = NavigationSystem::Of(*scene);
  if (st.mode == Mode::Off && st.meshEpoch != nav.meshEpoch()) {  // a mesh built this frame
    st.meshEpoch = nav.meshEpoch();
    Locate(nav, st.position);
  }
  const bool moved = !st.hasDestination || glm::distance(target, st.destination) > 1e-4f;
  const glm::vec3 previous = st.destination;
  st.destination = target;
  st.hasDestination = true;
  if (st.mode == Mode::Crossing) {
    st.replan = st.replan || moved;  // landing plans again anyway
    return true;
  }
  // Repeating the same target costs nothing while a route runs or after arrival. After a failed
  // plan the status is Invalid with no route, so the same call plans again.
  if (!moved && !st.replan && (st.routeActive || st.status != NavPathStatus::Invalid)) return true;

  // A chased target that moved a little on the agent's own island: slide the corridor's end.
  const bool finalWalk =
      st.routeActive && st.leg + 1 == st.legs.size() && st.legs[st.leg].kind == NavLeg::Kind::Walk;
  // Sliding works only on the last walking leg; earlier legs end at a link, not at the
  // destination. A move of 0.6 m slides, one of 1.5 m plans again.
  if (st.mode == Mode::OnMesh && finalWalk && !st.replan &&
      glm::distance(previous, target) < kSlideTargetDistance) {
    const NavMesh& mesh = st.surface->navMesh();
    const NavPlace place = LocatePlace(mesh, target, nav.planSettings.goalSnapExtents);
    if (place.onMesh() && place.island == st.legs[st.leg].target.island) {
      // StepWalking measures arrival against this target, and StartLeg requests it when a stopped
      // agent resumes, so it is updated even while stopped.
      st.legs[st.leg].target = place;
      if (!isStopped) st.surface->crowd()->MoveTarget(st.crowdId, place.position);
      return true;
    }
  }
  return Plan(nav);
}

// Forgetting the destination during a crossing lets the agent finish it; FinishCrossing then finds
// nothing to plan and stops.
void NavMeshAgent::ResetPath() {
  State& st = s();
  st.hasDestination = false;
  st.replan = false;
  if (st.mode == Mode::Crossing) return;  // lands first, then stands
  Stop(NavPathStatus::Invalid);
}

// `position` is where the feet go. The old target is dropped before Locate changes crowds, and
// Locate also ends a crossing. Off the mesh the agent is still put there, and the result is false.
bool NavMeshAgent::Warp(const glm::vec3& position) {
  Scene* scene = gameObject().scene();
  if (!scene) return false;
  NavigationSystem& nav = NavigationSystem::Of(*scene);
  State& st = s();
  st.hasDestination = false;
  st.replan = false;
  Stop(NavPathStatus::Invalid);
  const bool onMesh = Locate(nav, position);
  st.velocity = glm::vec3(0.0f);
  WriteTransform(0.0f);
  return onMesh;
}

void NavMeshAgent::CompleteOffMeshLink() {
  State& st = s();
  Scene* scene = gameObject().scene();
  if (st.mode != Mode::Crossing || !scene) return;
  st.position = st.crossAim;
  FinishCrossing(NavigationSystem::Of(*scene));
  WriteTransform(0.0f);
}

OffMeshLinkData NavMeshAgent::currentOffMeshLinkData() const {
  const State& st = s();
  OffMeshLinkData data;
  if (st.mode != Mode::Crossing || st.leg >= st.legLinks.size()) return data;
  data.link = st.legLinks[st.leg].link;
  data.startPosition = st.crossFrom;
  data.endPosition = st.crossAim;
  data.progress = st.crossProgress;
  return data;
}

// ---- placement ---------------------------------------------------------------------------------

NavAgentParams NavMeshAgent::Params() const {
  NavAgentParams p;
  p.radius = radius;
  p.height = height;
  p.maxSpeed = speed;
  p.maxAcceleration = acceleration;
  // Detour's avoidance also shies from the mesh's edges, which slows an agent heading for a link
  // at the rim; the corridor keeps it off the edges anyway, so avoid only when others are near.
  p.avoidance = avoidance && s().neighbours > 0;
  return p;
}

// Radius 0.4 and height 1.8 give 0.8, 0.9, 0.8; small agents get at least 0.5 each way.
glm::vec3 NavMeshAgent::PlaceExtents() const {
  return {std::max(radius * 2.0f, 0.5f), std::max(height * 0.5f, 0.5f),
          std::max(radius * 2.0f, 0.5f)};
}

void NavMeshAgent::PlaceDeferred() const {
  State& st = const_cast<NavMeshAgent*>(this)->state_.value;
  st.placeDeferred = false;
  Scene* scene = gameObject().scene();
  if (!scene) return;
  const_cast<NavMeshAgent*>(this)->Locate(NavigationSystem::Of(*scene), st.position);
}

// Leaves the present crowd first, so the agent is never in two, then joins that of the surface
// found at `p`. On failure it stays at `p` in mode Off. The route is left alone, so callers see to
// replanning.
bool NavMeshAgent::Locate(NavigationSystem& nav, const glm::vec3& p) {
  State& st = s();
  LeaveCrowd();
  st.position = p;
  NavPoint point;
  NavMeshSurface* surface = nav.SurfaceAt(p, PlaceExtents(), &point);
  if (surface && JoinCrowd(*surface, point)) return true;
  st.mode = Mode::Off;
  return false;
}

bool NavMeshAgent::JoinCrowd(NavMeshSurface& surface, const NavPoint& at) {
  State& st = s();
  NavCrowd* crowd = surface.crowd();
  if (!crowd) return false;
  const NavAgentParams params = Params();
  st.crowdId = crowd->Add(at, params);
  if (!st.crowdId) {
    Log::Warning(Str("nav agent '", gameObject().name, "': the crowd of '",
                     surface.gameObject().name, "' is full; the agent stays off the mesh"));
    return false;
  }
  st.surface = &surface;
  st.surfaceVersion = surface.version();
  st.pushed = params;
  st.crowdStopped = false;
  st.position = at.position;
  st.mode = Mode::OnMesh;
  return true;
}

// An id is handed back only to the crowd that issued it, recognised by the surface's version. The
// mode is left to the callers, and the surface is kept, so PlanningMesh can go on using it during
// a crossing.
void NavMeshAgent::LeaveCrowd() {
  State& st = s();
  NavMeshSurface* surface = st.surface.get();
  if (surface && surface->version() == st.surfaceVersion) {
    if (NavCrowd* crowd = surface->crowd()) crowd->Remove(st.crowdId);
  }
  st.crowdId = {};
}

// Prefers the surface the agent last joined, even while off it, and falls back to the system's
// default; null when there is neither.
const NavMesh* NavMeshAgent::PlanningMesh(const NavigationSystem& nav) const {
  const NavMeshSurface* surface = s().surface.get();
  if (surface && surface->built()) return &surface->navMesh();
  surface = nav.DefaultSurface();
  return surface ? &surface->navMesh() : nullptr;
}

// ---- planning ----------------------------------------------------------------------------------

bool NavMeshAgent::Plan(NavigationSystem& nav) {
  State& st = s();
  // Cleared before the attempt, so a failed plan is not repeated each frame; something has to
  // change or be asked again.
  st.replan = false;
  const NavMesh* mesh = PlanningMesh(nav);
  if (!st.hasDestination || !mesh) {
    Stop(NavPathStatus::Invalid);
    return false;
  }
  NavPlace start;
  start.position = st.position;
  if (st.mode == Mode::OnMesh) {
    // The crowd knows the agent's polygon, which spares a search; one the mesh does not recognise
    // is looked up by position. Off the mesh the plan starts from the bare position.
    const NavAgentStatus status = st.surface->crowd()->Status(st.crowdId);
    start.poly = status.poly;
    start.island = mesh->IslandOf(status.poly);
    if (start.island < 0) start = LocatePlace(*mesh, st.position, PlaceExtents());
  }
  NavigationSystem::PlanBuffers& buffers = nav.planBuffers();
  const std::vector<NavLinkInfo>& infos = buffers.infos;
  const std::vector<Ref<OffMeshLink>>& links = buffers.links;
  NavRoute& route = buffers.route;
  nav.GatherLinks(buffers.infos, buffers.links);
  // The route lives in a buffer owned by the system, so its legs are copied below. A leg's `link`
  // indexes infos and links alike.
  PlanRoute(*mesh, start, st.destination, infos, nav.planSettings, buffers.scratch, route);
  if (!route.found) {
    Stop(NavPathStatus::Invalid);
    return false;
  }
  st.legs.assign(route.legs.begin(), route.legs.end());
  // Kept parallel to the legs, with empty entries for walks; the planned ends let LegLinkMoved
  // notice a link that has shifted.
  st.legLinks.assign(st.legs.size(), {});
  for (size_t i = 0; i < st.legs.size(); ++i) {
    const NavLeg& leg = st.legs[i];
    if (leg.kind != NavLeg::Kind::Cross) continue;
    st.legLinks[i] = {links[leg.link], infos[leg.link].start, infos[leg.link].end};
  }
  st.status = NavPathStatus::Complete;
  st.leg = 0;
  st.remaining = route.length;  // refined once the corridor exists
  if (st.legs.empty()) {        // already there
    Stop(NavPathStatus::Complete);
    return true;
  }
  st.routeActive = true;
  StartLeg();
  return true;
}

// Ends the route but keeps the destination. The legs are emptied, so a reference to one must not
// be used afterwards.
void NavMeshAgent::Stop(NavPathStatus status) {
  State& st = s();
  st.routeActive = false;
  st.pending = false;
  st.legs.clear();
  st.legLinks.clear();
  st.leg = 0;
  st.status = status;
  st.remaining = 0.0f;
  if (st.mode == Mode::OnMesh && st.surface) st.surface->crowd()->ClearTarget(st.crowdId);
}

void NavMeshAgent::StartLeg() {
  State& st = s();
  const NavLeg& leg = st.legs[st.leg];
  if (leg.kind == NavLeg::Kind::Cross) {
    BeginCrossing();
    return;
  }
  if (st.mode != Mode::OnMesh) {  // a walk needs footing; the plan is stale
    Stop(NavPathStatus::Invalid);
    return;
  }
  // A stopped agent gets no target; the flag makes BeforeCrowd call StartLeg again once isStopped
  // is lifted.
  st.crowdStopped = isStopped;
  if (isStopped) return;
  st.surface->crowd()->RequestTarget(st.crowdId, {leg.target.poly, leg.target.position});
  st.pending = true;
}

// Links already crossed no longer matter, so the search starts at the current leg. An end shifted
// by 0.04 m is tolerated, one by 0.06 m is not.
bool NavMeshAgent::LegLinkMoved() const {
  const State& st = s();
  for (size_t i = st.leg; i < st.legLinks.size(); ++i) {
    const LegLink& l = st.legLinks[i];
    if (st.legs[i].kind != NavLeg::Kind::Cross) continue;
    const OffMeshLink* link = l.link.get();
    if (!link || !link->usable()) return true;
    if (glm::distance(link->startPosition(), l.plannedStart) > kLinkMoveDistance) return true;
    if (glm::distance(link->endPosition(), l.plannedEnd) > kLinkMoveDistance) return true;
  }
  return false;
}

// Sums straight lines between leg targets: at 0, 4 and 10 m on a line, with leg 0 under way, it is
// 4 + 6 = 10. On the last leg it is 0.
float NavMeshAgent::RemainingAfterLeg() const {
  const State& st = s();
  float length = 0.0f;
  for (size_t i = st.leg + 1; i < st.legs.size(); ++i) {
    length += glm::distance(st.legs[i - 1].target.position, st.legs[i].target.position);
  }
  return length;
}

// ---- per frame ---------------------------------------------------------------------------------

void NavMeshAgent::BeforeCrowd(NavigationSystem& nav) {
  // Placement is settled first, because parameters, stops and targets need a crowd id that is
  // current. The causes for a new route only set a flag, so several in one frame lead to one Plan
  // at the end.
  State& st = s();
  const glm::vec3 offset(0.0f, baseOffset, 0.0f);
  // Moved by hand (or by a ragdoll that carried it): start again from there.
  if (updatePosition && st.hasWritten && st.mode != Mode::Crossing) {
    const glm::vec3 now = transform().position();
    if (glm::distance(now, st.written) > kTeleportDistance) {
      st.written = now;
      Locate(nav, now - offset);
      st.replan = st.hasDestination;
    }
  }
  // A rebuilt or vanished mesh, or a mesh appearing under an agent that had none.
  if (st.mode == Mode::OnMesh &&
      (!st.surface || !st.surface->isActiveAndEnabled() ||
       st.surface->version() != st.surfaceVersion || !st.surface->crowd())) {
    Locate(nav, st.position);
    st.replan = st.hasDestination;
  }
  if (st.mode == Mode::Off && st.meshEpoch != nav.meshEpoch()) {
    st.meshEpoch = nav.meshEpoch();
    if (Locate(nav, st.position)) st.replan = st.hasDestination;
  }
  if (st.mode == Mode::OnMesh) {
    NavCrowd& crowd = *st.surface->crowd();
    const NavAgentParams params = Params();
    if (!SameParams(params, st.pushed)) {
      crowd.SetParams(st.crowdId, params);
      st.pushed = params;
    }
    // Acts on the change alone. Stopping takes the target from the crowd but keeps the legs, so
    // resuming restarts the current one.
    if (isStopped && !st.crowdStopped) {
      crowd.ClearTarget(st.crowdId);
      st.crowdStopped = true;
    } else if (!isStopped && st.crowdStopped) {
      st.crowdStopped = false;
      if (st.routeActive) StartLeg();
    }
    if (st.routeActive && LegLinkMoved()) st.replan = true;
  }
  // A crossing is not replanned midway; FinishCrossing plans from the landing.
  if (st.replan && st.mode != Mode::Crossing) Plan(nav);
}

void NavMeshAgent::AfterCrowd(NavigationSystem& nav, float dt) {
  State& st = s();
  switch (st.mode) {
    case Mode::OnMesh:
      StepWalking(nav);
      break;
    case Mode::Crossing:
      if (autoTraverseOffMeshLink && !isStopped) StepCrossing(nav, dt);
      break;
    case Mode::Air:
    case Mode::Off:
      st.velocity = glm::vec3(0.0f);
      break;
  }
  WriteTransform(dt);
}

void NavMeshAgent::StepWalking(NavigationSystem& nav) {
  State& st = s();
  const NavAgentStatus status = st.surface->crowd()->Status(st.crowdId);
  st.position = status.position;
  st.velocity = status.velocity;
  // Read by Params in the next BeforeCrowd, so avoidance switches on a frame after others come
  // near.
  st.neighbours = status.neighbours;
  if (!st.routeActive) {
    st.remaining = 0.0f;
    return;
  }
  st.pending = status.pending && !st.crowdStopped;
  if (status.failed) {
    Stop(NavPathStatus::Invalid);
    return;
  }
  if (!st.pending) st.status = status.partial ? NavPathStatus::Partial : NavPathStatus::Complete;
  const NavLeg& leg = st.legs[st.leg];
  const float distance = Horizontal(st.position, leg.target.position);
  const bool last = st.leg + 1 == st.legs.size();
  st.remaining =
      (st.pending || st.crowdStopped ? distance : status.remainingDistance) + RemainingAfterLeg();
  if (st.pending || st.crowdStopped) return;
  if (last) {
    // A stoppingDistance of 0 still arrives within 0.1 m, one of 1.5 at 1.5.
    if (distance <= std::max(stoppingDistance, kArriveDistance)) Stop(NavPathStatus::Complete);
    return;
  }
  // Radius 0.4 begins the next leg within 0.9 m; radius 0.1 would give 0.225, so 0.3 applies.
  if (distance <= std::max(0.3f, radius * kLinkReachRadii)) {
    ++st.leg;
    StartLeg();
  }
  (void)nav;
}

void NavMeshAgent::BeginCrossing() {
  State& st = s();
  // Out of the crowd, its update no longer steers the agent. The crossing starts from where the
  // agent stands, not from the link's exact start.
  LeaveCrowd();
  st.mode = Mode::Crossing;
  st.crossFrom = st.position;
  st.crossAim = st.legs[st.leg].target.position;
  st.crossProgress = 0.0f;
  st.pending = false;
}

void NavMeshAgent::StepCrossing(NavigationSystem& nav, float dt) {
  State& st = s();
  const LegLink& l = st.legLinks[st.leg];
  const OffMeshLink* link = l.link.get();
  const NavLeg& leg = st.legs[st.leg];
  if (link) {
    // The far end may be moving (a swinging hook): aim at where it is now, on the mesh if it is.
    const glm::vec3 raw = leg.reversed ? link->startPosition() : link->endPosition();
    const NavMesh* mesh = PlanningMesh(nav);
    const NavPoint point =
        mesh ? mesh->FindNearest(raw, nav.planSettings.linkSnapExtents) : NavPoint{};
    st.crossAim = point ? point.position : raw;
  }
  const glm::vec3 toAim = st.crossAim - st.position;
  const float left = glm::length(toAim);
  const float step = std::max(0.0f, speed) * dt;
  const float total = glm::distance(st.crossFrom, st.crossAim);
  st.remaining = left + RemainingAfterLeg();
  // Also catches a distance of 0, so the divisions by `left` below are never by zero.
  if (step >= left) {
    st.position = st.crossAim;
    st.velocity = left > 1e-5f && dt > 0.0f ? toAim / dt : glm::vec3(0.0f);
    // May replace the legs, which leaves `leg` and `l` dangling, hence the return.
    FinishCrossing(nav);
    return;
  }
  st.velocity = toAim / left * std::max(0.0f, speed);
  st.position += toAim / left * step;
  // With 10 m in all, 4 left and a step of 1, progress is 0.7. The clamp is for an aim that moves
  // away, which can make the distance left exceed the total.
  st.crossProgress = total > 1e-5f ? std::clamp(1.0f - (left - step) / total, 0.0f, 1.0f) : 1.0f;
}

void NavMeshAgent::FinishCrossing(NavigationSystem& nav) {
  State& st = s();
  st.crossProgress = 1.0f;
  const glm::vec3 landing = st.position;
  if (!Locate(nav, landing)) {
    // Plan can still go on from the air if the next leg is another crossing; a walking leg makes
    // StartLeg stop with Invalid.
    st.mode = Mode::Air;
    st.position = landing;
  }
  // Onward from the landing, with the links as they are now.
  if (st.hasDestination) {
    Plan(nav);
  } else {
    Stop(NavPathStatus::Complete);
  }
}

void NavMeshAgent::WriteTransform(float dt) {
  State& st = s();
  if (st.mode == Mode::Crossing && !autoTraverseOffMeshLink) return;  // the game moves it
  Transform& t = transform();
  if (updatePosition) {
    t.SetPosition(st.position + glm::vec3(0.0f, baseOffset, 0.0f));
    // Read back, not copied, so that rounding inside the transform is not taken for a move by hand
    // in the next BeforeCrowd.
    st.written = t.position();
    st.hasWritten = true;
  }
  if (!updateRotation) return;
  const glm::vec2 flat(st.velocity.x, st.velocity.z);
  if (glm::length(flat) < 0.1f) return;
  // Forward is +Z: velocity along +X gives atan2(1, 0), 90 degrees about Y.
  const glm::quat want = glm::angleAxis(std::atan2(flat.x, flat.y), glm::vec3(0.0f, 1.0f, 0.0f));
  const glm::quat have = t.rotation();
  // A quaternion and its negative are the same rotation, hence the absolute value; the cap at 1
  // keeps rounding from pushing acos out of its domain.
  const float angle =
      glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(have, want)))));
  const float turn = angularSpeed * dt;
  // At 120 degrees per second and 0.1 s the turn is 12; with 48 to go the factor is 0.25.
  const float f = angle <= turn || angle < 1e-3f ? 1.0f : turn / angle;
  t.SetRotation(glm::slerp(have, want, f));
}

}  // namespace sky
