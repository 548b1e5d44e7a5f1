#pragma once
// A character that walks the nav mesh: give it a destination and it plans across off-mesh links,
// follows its corridor at `speed` (turning at `angularSpeed`, speeding up at `acceleration`),
// keeps its feet on the surface, makes room for the other agents, crosses each link as a straight
// move of its own, and stops `stoppingDistance` short of the goal. It moves its object's transform
// once per frame, after Update. Moving the transform by hand teleports the agent there.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/navigation/LinkPlanner.h"
#include "engine/navigation/NavCrowd.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/OffMeshLink.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace sky {

template <class T>
class FieldSet;
class NavMeshSurface;
class NavigationSystem;

// The link an agent is crossing, for the game to animate a jump or a slide.
struct OffMeshLinkData {
  Ref<OffMeshLink> link;
  glm::vec3 startPosition{0.0f};
  glm::vec3 endPosition{0.0f};  // follows the link's end while it moves
  float progress = 0.0f;        // 0 at the start, 1 on landing
  bool valid() const { return static_cast<bool>(link); }
};

class NavMeshAgent : public Component {
 public:
  float speed = 3.5f;           // metres per second, also across links
  float angularSpeed = 120.0f;  // degrees per second
  float acceleration = 8.0f;
  float stoppingDistance = 0.0f;
  float radius = 0.4f;
  float height = 1.8f;
  float baseOffset = 0.0f;  // height of the object's origin above the surface
  bool avoidance = true;    // steer around other agents, not only push apart
  bool isStopped = false;   // holds still but keeps the path
  bool updatePosition = true;
  bool updateRotation = true;
  // False: the agent waits at each link start with isOnOffMeshLink set, the game moves it, then
  // calls CompleteOffMeshLink.
  bool autoTraverseOffMeshLink = true;

  static void Describe(FieldSet<NavMeshAgent>& f);

  // Plans to `target` now (across links). False when the agent is not on a mesh or at a link end,
  // or nothing reachable is near `target`; the agent then stands still.
  bool SetDestination(const glm::vec3& target);
  glm::vec3 destination() const { return s().destination; }
  void ResetPath();
  // Teleports to `position` and drops the path; true when that is on a mesh.
  bool Warp(const glm::vec3& position);
  // Ends a manual link crossing at the link's far end.
  void CompleteOffMeshLink();

  bool isOnNavMesh() const { return s().mode == Mode::OnMesh; }
  bool isOnOffMeshLink() const { return s().mode == Mode::Crossing; }
  bool hasPath() const { return s().routeActive; }
  bool pathPending() const { return s().pending; }
  NavPathStatus pathStatus() const { return s().status; }
  // Along the path still ahead (walks and link crossings); 0 without a path.
  float remainingDistance() const { return s().remaining; }
  glm::vec3 velocity() const { return s().velocity; }
  // Where the agent stands on the surface (the transform adds baseOffset).
  glm::vec3 position() const { return s().position; }
  OffMeshLinkData currentOffMeshLinkData() const;
  NavMeshSurface* surface() const { return s().surface.get(); }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavigationSystem;

  enum class Mode : uint8_t {
    Off,       // not on any mesh nor at a link end: waits for a mesh to appear below it
    OnMesh,    // walking in its surface's crowd
    Crossing,  // on an off-mesh link
    Air,       // at a link end in the air (a hook): can only leave over links
  };

  struct LegLink {
    Ref<OffMeshLink> link;
    glm::vec3 plannedStart{0.0f};  // the link's ends when planned: a move replans
    glm::vec3 plannedEnd{0.0f};
  };

  struct State {
    Mode mode = Mode::Off;
    Ref<NavMeshSurface> surface;
    uint32_t surfaceVersion = 0;
    uint32_t meshEpoch = 0;
    NavAgentId crowdId;
    NavAgentParams pushed;
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    glm::vec3 written{0.0f};
    bool hasWritten = false;
    glm::vec3 destination{0.0f};
    bool hasDestination = false;
    bool routeActive = false;
    bool replan = false;
    bool pending = false;
    bool crowdStopped = false;
    NavPathStatus status = NavPathStatus::Invalid;
    float remaining = 0.0f;
    std::vector<NavLeg> legs;
    std::vector<LegLink> legLinks;  // per leg; empty refs for walks
    size_t leg = 0;
    int neighbours = 0;
    glm::vec3 crossFrom{0.0f};
    glm::vec3 crossAim{0.0f};
    float crossProgress = 0.0f;
    bool placeDeferred = false;  // enabled while its surface was building: placed on first read
  };

  // Every read and write of the state goes through these, so a deferred placement happens
  // before anything can tell it was deferred.
  State& s() {
    if (state_.value.placeDeferred) PlaceDeferred();
    return state_.value;
  }
  const State& s() const {
    if (state_.value.placeDeferred) PlaceDeferred();
    return state_.value;
  }
  // Waits for the surface's build and places the agent where it was enabled.
  void PlaceDeferred() const;

  // Frame steps, called by the NavigationSystem around the crowd update.
  void BeforeCrowd(NavigationSystem& nav);
  void AfterCrowd(NavigationSystem& nav, float dt);

  NavAgentParams Params() const;
  bool Locate(NavigationSystem& nav, const glm::vec3& p);
  void LeaveCrowd();
  bool JoinCrowd(NavMeshSurface& surface, const NavPoint& at);
  bool Plan(NavigationSystem& nav);
  void Stop(NavPathStatus status);
  void StartLeg();
  bool LegLinkMoved() const;
  const NavMesh* PlanningMesh(const NavigationSystem& nav) const;
  glm::vec3 PlaceExtents() const;
  void BeginCrossing();
  void StepCrossing(NavigationSystem& nav, float dt);
  void FinishCrossing(NavigationSystem& nav);
  void StepWalking(NavigationSystem& nav);
  float RemainingAfterLeg() const;
  void WriteTransform(float dt);

  // Copies as a fresh default, so an instantiated copy never shares the original's live state.
  struct FreshOnCopy {
    State value;
    FreshOnCopy() = default;
    FreshOnCopy(const FreshOnCopy&) {}
    FreshOnCopy& operator=(const FreshOnCopy&) = delete;
  };

  FreshOnCopy state_;
};

}  // namespace sky
