/*
 * Carries the cat through its rescue. TouchedMuscle turns it into a limp body tied to the drag
 * joint, ReleaseAndRevive lets go and wakes the puppet after a short wait, StandUp gathers the
 * parts under this object again, and Move starts the delayed walk that Update then advances.
 * Reaching the girl and falling off the island are the two endings; both set done_, which stops
 * the fall test, and both lead to the platform's clear test.
 */
#include "game/puzzles/CatController.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/puppet/Puppet.h"
#include "engine/time/Time.h"
#include "game/core/GameContext.h"
#include "game/core/GameManager.h"
#include "game/core/Motion.h"
#include "game/platforms/Platform.h"
#include "game/player/Player.h"
#include "game/puzzles/GirlController.h"
#include "game/rope/DragController.h"
#include "game/widgets/HintBoard.h"

namespace game {
namespace {

// Seconds between letting go of the rope and waking the puppet.
constexpr float kReviveWait = 0.1f;
constexpr float kWalkWait = 1.5f;     // from the first Move moment to the first step
constexpr float kTurnSpeed = 5.0f;    // radians per second
constexpr float kWalkSpeed = 2.0f;    // units per second
constexpr float kArrival = 1.0f;      // the girl is reached closer than this
constexpr float kClearWait = 1.0f;    // from the arrival to the platform's clear test
constexpr float kFallenDepth = 6.0f;  // below the island top by this much the cat is lost
const glm::vec3 kUp(0.0f, 1.0f, 0.0f);
const glm::quat kNoRotation(1.0f, 0.0f, 0.0f, 0.0f);

// `from` turned towards `to` (both flat unit vectors) by at most `maxAngle` radians.
glm::vec3 TurnTowards(const glm::vec3& from, const glm::vec3& to, float maxAngle) {
  // Rounding can push the dot product of two unit vectors slightly past 1, where acos returns NaN;
  // the clamp prevents that.
  const float angle = std::acos(glm::clamp(glm::dot(from, to), -1.0f, 1.0f));
  if (angle <= maxAngle || angle < 1e-5f) return to;
  const float side = from.x * to.z - from.z * to.x;  // which way round, about +y
  // Facing +z with the goal at +x, side is 0 * 0 - 1 * 1 = -1, so the turn is positive, and a
  // positive angle about +y does swing +z towards +x. For exactly opposite directions side is 0
  // and the positive turn is taken, so the cat never gets stuck.
  const float turn = side > 0.0f ? -maxAngle : maxAngle;
  return glm::angleAxis(turn, kUp) * from;
}

// atan2(x, z) measures the angle from +z: the direction +z gives no rotation and +x gives a
// quarter turn.
glm::quat Facing(const glm::vec3& flat) {
  return glm::angleAxis(std::atan2(flat.x, flat.z), kUp);
}

}  // namespace

void CatController::Describe(sky::FieldSet<CatController>& f) {
  f.Field("puppet", &CatController::puppet)
      .Field("mesh", &CatController::mesh)
      .Field("joint", &CatController::joint)
      .Field("muscle", &CatController::muscle)
      .Field("girlController", &CatController::girlController)
      .Field("animator", &CatController::animator);
}

void CatController::Start() {
  player = GameContext::Of(*this).player();
  if (sky::Transform* parent = transform().parent())
    platform = parent->gameObject().GetComponent<Platform>();
  // The platform's own height serves as the ground, both for standing up and for the fall test;
  // without a platform it is 0.
  groundY_ = platform ? platform->transform().position().y : 0.0f;
  fallenWarning_ = sky::Str("CatController '", gameObject().name,
                            "': the cat fell off the island; the girl keeps her coins and the "
                            "platform may clear");
  if (Platform* p = platform.get()) p->controllables.push_back(this);
  if (!girlController) {
    sky::Log::Error(sky::Str(
        "CatController '", gameObject().name, "' on platform '",
        platform ? platform->gameObject().name : std::string("(none)"),
        "': no girlController to walk to; the cat cannot be brought home, so the platform is "
        "cleared when the player arrives"));
  }
}

void CatController::EnableControl() {
  // Home already, or lost, or with nobody to bring it to: nothing to ask of the player.
  if (done_ || !girlController) {
    if (HintBoard* hints = HintBoard::Of()) hints->Done(Hint::RopeCat);
  }
  // Only a cat with no girl passes this line, and only once, since done_ is set next. That also
  // keeps Update from reporting a later fall.
  if (girlController || done_ || !platform) return;
  done_ = true;
  Controllable = false;
  platform->CheckPersonLeft();
}

void CatController::TouchedMuscle() {
  if (platform) platform->LookChosenEnemy(&transform());
  GoLimp();
  if (puppet) puppet->SetCarried(true);  // until it stands again
  if (joint && puppet) joint->SetSolverIterations(puppet->carriedSolverIterations);
  sky::RigidBody* body = muscle ? muscle->gameObject().GetComponent<sky::RigidBody>() : nullptr;
  if (sky::ConfigurableJoint* j = joint.get(); j && muscle) {
    // The joint moves onto the muscle before the body is attached, so the pull starts without an
    // offset between them.
    j->transform().SetPosition(muscle->position());
    j->SetConnectedBody(body);
  }
  if (player) {
    player->SetTargets(muscle.get(), joint ? &joint->transform() : nullptr);
    player->ThrowRope();
  }
  if (!dragController && platform) dragController = platform->dragController;
  if (DragController* drag = dragController.get()) {
    drag->indicatorChild = &gameObject();
    drag->SetEnabled(true);
    drag->SetStartZ();
    drag->controllable = true;
  }
}

// Puppet and mesh leave this object so the limp body can travel while the object stays behind;
// StandUp brings the object to them and attaches them again.
void CatController::GoLimp() {
  if (puppet) puppet->transform().SetParent(nullptr, true);
  if (mesh) mesh->transform().SetParent(nullptr, true);
  if (puppet) puppet->SetState(sky::PuppetState::Dead);
}

void CatController::ReleaseAndRevive() {
  if (ragdollState == RagdollState::Dead) return;
  if (player) player->PullRope();
  // The body must be free of the joint before the puppet wakes, or it would still hang from the
  // drag point.
  if (joint) joint->SetConnectedBody(nullptr);
  if (DragController* drag = dragController.get()) {
    drag->controllable = false;
    drag->SetEnabled(false);
  }
  // Dropping the pending wait means a second release within 0.1 s starts the count again instead
  // of leaving two wake-ups running.
  StopSequence(makeAliveCoroutine);
  makeAliveCoroutine = StartSequence(MakeAliveSequence());
}

sky::Sequence CatController::MakeAliveSequence() {
  co_await sky::Wait(kReviveWait);
  // The state is tested again because it may have changed during the wait.
  if (ragdollState == RagdollState::Alive && puppet) puppet->SetState(sky::PuppetState::Alive);
}

void CatController::StandUp() {
  if (ragdollState == RagdollState::Dead || !mesh) return;
  Controllable = false;
  if (puppet) puppet->SetCarried(false);
  if (HintBoard* hints = HintBoard::Of()) hints->Done(Hint::RopeCat);  // it walks home by itself
  const glm::vec3 at = mesh->transform().position();
  // This object moves while the mesh is still detached; attached first, the mesh would be carried
  // along by the move. With the mesh at (3, 1.4, 2) and ground 0, the object goes to (3, 0, 2),
  // and zeroing the mesh's local height below sets its feet on the ground.
  transform().SetPositionAndRotation({at.x, groundY_, at.z}, kNoRotation);
  mesh->transform().SetParent(&transform(), true);
  if (puppet) puppet->transform().SetParent(&transform(), true);
  glm::vec3 local = mesh->transform().localPosition();
  local.y = 0.0f;
  mesh->transform().SetLocalPosition(local);
  mesh->transform().SetLocalRotation(kNoRotation);
}

void CatController::Move() {
  // The idle clip raises this moment over and over: only the first after getting up counts.
  if (ragdollState == RagdollState::Dead || Controllable || stopMovement) return;
  // Set before the wait, so repeats of the clip's moment during those 1.5 s start no second walk.
  stopMovement = true;
  StartSequence(MoveSequence());
}

sky::Sequence CatController::MoveSequence() {
  co_await sky::Wait(kWalkWait);
  if (animator) animator->SetInteger("state", 1);
  moveToTarget = true;
}

sky::Sequence CatController::MoveToNextPlatformSequence() {
  co_await sky::Wait(kClearWait);
  if (Platform* p = platform.get()) p->CheckPersonLeft();
}

void CatController::Update() {
  // Walking comes before the fall test, so an arrival in this frame sets done_ and the test is
  // skipped.
  if (moveToTarget) Walk();
  if (done_ || held_ || !muscle) return;
  // With the island top at 0, the cat is lost once the muscle drops below -6. The muscle is
  // measured because this object stays behind while the body is limp.
  if (muscle->position().y < groundY_ - kFallenDepth) GiveUpFallen();
}

void CatController::Walk() {
  GirlController* girl = girlController.get();
  if (!girl || !mesh) {
    moveToTarget = false;
    return;
  }
  const float dt = sky::Time::deltaTime();
  const glm::vec3 goal = girl->transform().position();
  glm::vec3 toGirl = goal - mesh->transform().position();
  toGirl.y = 0.0f;
  // Almost above or below the girl there is no flat direction, and normalizing a zero vector would
  // give NaN, so the cat keeps its heading.
  if (glm::length(toGirl) > 1e-4f) {
    glm::vec3 forward = mesh->transform().forward();
    forward.y = 0.0f;
    // A mesh pointing straight up or down has no flat forward either; the direction to the girl
    // stands in for it.
    forward = glm::length(forward) > 1e-4f ? glm::normalize(forward) : glm::normalize(toGirl);
    transform().SetRotation(Facing(TurnTowards(forward, glm::normalize(toGirl), kTurnSpeed * dt)));
  }
  // The step depends on frame time: 0.02 s moves the cat 0.04 units and lets it turn 0.1 radians.
  // It heads for the girl's full position, height included, while the turn above stays flat.
  transform().SetPosition(motion::MoveTowards(transform().position(), goal, kWalkSpeed * dt));
  // From 5 units away the cat covers 4 and stops after about 2 s, rather than walking into her.
  if (glm::distance(transform().position(), goal) >= kArrival) return;
  if (animator) animator->SetInteger("state", 0);
  moveToTarget = false;
  done_ = true;
  girl->Happy();
  StartSequence(MoveToNextPlatformSequence());
}

void CatController::GiveUpFallen() {
  // Set first and never cleared here, so the next Update does not report the same fall again.
  done_ = true;
  Controllable = false;
  moveToTarget = false;
  sky::Log::Warning(fallenWarning_);
  if (HintBoard* hints = HintBoard::Of()) {
    hints->Done(Hint::RopeCat);
    hints->RescueFailed(Hint::CatFell);
  }
  // Unlike an arrival, a fall asks for the clear test at once, without the one-second wait.
  if (Platform* p = platform.get()) p->CheckPersonLeft();
}

}  // namespace game
