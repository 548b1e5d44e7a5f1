#include "game/enemies/RagdollController.h"

#include <algorithm>

#include "engine/assets/AssetDatabase.h"  // the prefab lookup behind AssetRef<Prefab>
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"  // completes the agent header's surface Ref
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/puppet/Puppet.h"
#include "engine/scene/Scene.h"
#include "engine/time/Random.h"
#include "game/core/GameContext.h"
#include "game/core/GameManager.h"
#include "game/core/Level.h"
#include "game/core/LevelManager.h"
#include "game/duel/WeaponController.h"
#include "game/enemies/Armors.h"
#include "game/enemies/DeathManager.h"
#include "game/enemies/EnemySkin.h"
#include "game/enemies/FaceManager.h"
#include "game/enemies/Muscle.h"
#include "game/enemies/PropManager.h"
#include "game/enemies/RagdollMovement.h"
#include "game/feedback/SoundManager.h"
#include "game/feedback/ThrowTrails.h"
#include "game/platforms/IslandBounds.h"
#include "game/platforms/Platform.h"
#include "game/platforms/ThreatTiming.h"
#include "game/player/Player.h"
#include "game/rope/DragController.h"
#include "game/widgets/TipManager.h"

namespace game {

namespace {

constexpr float kReviveDelay = 0.1f;      // limp this long after a throw or a hit
constexpr float kLookBackDelay = 0.3f;    // camera stays on a thrown enemy this long
constexpr float kRemovalDelay = 2.0f;     // a dead body lies this long before it goes
constexpr float kArmoredPoseLift = 0.3f;  // armour pieces make the body stand taller
// A body this far below where the enemy stood has left the world: flung past the rim's death
// volume it would fall for ever, and its platform could never be cleared.
constexpr float kFallOutDepth = 40.0f;
// A body past its island's rim and this far below where it stood can never come back: it is lost
// there, not only when it reaches the death volume far below, so that the clear (and the walk on
// or the level's end) follows the throw within a moment.
constexpr float kLostBelowRim = 1.5f;
const glm::vec3 kSmokeOffset{0.0f, -1.0f, 0.0f};
// The hard landing's jolt: small next to the view of the island, over within a quarter second.
constexpr float kLandingShake = 0.12f;
constexpr float kLandingShakeSeconds = 0.25f;
const glm::vec3 kItemHitTextOffset{0.5f, 2.0f, 0.0f};
constexpr float kPuffSeconds = 1.5f;  // the death puff's object outlives its particles
// The smoke and hit text objects go after their particles (which outlive them in the particle
// system anyway), back to their pools.
constexpr float kBurstSeconds = 1.5f;
// Bursts of one kind a crowd thrown down together starts within their life; more are cloned.
constexpr int kBurstsWaiting = 6;

bool IsHead(const sky::Ref<sky::Transform>& part) {
  if (!part) return false;
  const Muscle* m = part->gameObject().GetComponent<Muscle>();
  return m && m->muscleType == MuscleType::Head;
}

void SetActive(const sky::Ref<sky::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

void SetFace(const sky::Ref<FaceManager>& faces, FaceType face) {
  if (faces) faces->ChangeFace(face);
}

// Clips are named by the shared sound manager; without one the game is silent.
void PlayVoice(const sky::Component& speaker, const std::string SoundManager::*clip) {
  SoundManager& sound = GameContext::Of(speaker).sound();
  sound.PlaySingle(sound.*clip, 1, 1);
}

}  // namespace

void RagdollController::Describe(sky::FieldSet<RagdollController>& f) {
  f.Field("enemyType", &RagdollController::enemyType)
      .Field("gender", &RagdollController::gender)
      .Field("health", &RagdollController::health)
      .Field("hasWeapon", &RagdollController::hasWeapon)
      .Field("puppet", &RagdollController::puppet)
      .Field("pose", &RagdollController::pose)
      .Field("spine", &RagdollController::spine)
      .Field("spinParticle", &RagdollController::spinParticle)
      .Field("smokeParticle", &RagdollController::smokeParticle)
      .Field("headshotTextParticle", &RagdollController::headshotTextParticle)
      .Field("hitTextParticle", &RagdollController::hitTextParticle)
      .Field("vomitParticle", &RagdollController::vomitParticle)
      .Field("deathPuff", &RagdollController::deathPuff)
      .Field("joint", &RagdollController::joint);
}

void RagdollController::EnableControl() {
  controlEnabled_ = true;
  if (enemyType == EnemyType::Tip) {
    if (TipManager* tips = GetComponent<TipManager>()) tips->EnableTip(Tip::Drag);
    return;
  }
  // The player has just arrived: the run starts once it has had time to see the island.
  if (ragdollMovement)
    ragdollMovement->Attack(kThreatStartSeconds + sky::Random::Range(0.1f, 0.5f));
}

void RagdollController::DisableControl() {
  controlEnabled_ = false;
  if (ragdollMovement) ragdollMovement->Stop();
}

void RagdollController::TouchedMuscle() {
  if (hasWeapon) {
    if (PropManager* props = GetComponent<PropManager>()) props->DropProp();
  }
  if (faceManager) faceManager->ChangeActiveOfEyes(true);
  SetActive(vomitParticle, true);
  if (ragdollState == RagdollState::Dead) return;

  StopSequence(makeAliveCoroutine);
  ++reviveEpoch_;
  if (platform) platform->LookChosenEnemy(&transform());
  if (phase_ == RagdollPhase::Standing) EnterPhase(RagdollPhase::Grabbed);
  held_ = true;
  GoLimp();
  if (puppet) puppet->SetCarried(true);  // until it stands again
  if (joint && puppet) joint->SetSolverIterations(puppet->carriedSolverIterations);

  sky::Transform* part = muscle.get();
  // The drag moves the root and the handle hangs the body from it, so the drag starts from the
  // body: a root left behind (at a drag limit, by a body grabbed again before it stood up) would
  // otherwise hold the body where it lies while the finger pulls towards that limit.
  if (part) transform().SetPosition(part->position());
  if (joint && part) {
    joint->transform().SetPosition(part->position());
    joint->SetConnectedBody(part->gameObject().GetComponent<sky::RigidBody>());
  }
  if (player) {
    player->SetTargets(part, joint ? &joint->transform() : nullptr);
    player->ThrowRope();
    player->SetRopeTargetHost(&transform());
  }
  if (!dragController && platform) dragController = platform->dragController;
  if (DragController* drag = dragController.get()) {
    drag->indicatorChild = &gameObject();
    drag->SetStartZ();
    drag->SetEnabled(true);
  }
}

void RagdollController::SetMuscle(sky::Transform* part) {
  muscle = part;
}

void RagdollController::FullyWrapped() {
  if (dragController) dragController->controllable = true;
  if (IsHead(muscle)) SetActive(headshotTextParticle, true);
}

void RagdollController::ShowReleaseTip() {
  if (TipManager* tips = GetComponent<TipManager>()) tips->EnableTip(Tip::Release);
}

void RagdollController::ReleaseAndThrow() {
  if (faceManager) faceManager->ChangeActiveOfEyes(false);
  SetActive(vomitParticle, false);
  // A release whose press never grabbed (it went down outside play) has nothing to throw.
  if (!held_ || !dragController) return;
  held_ = false;
  dragController->controllable = false;
  LookClosestEnemy();
  if (enemyType == EnemyType::Tip) {
    if (TipManager* tips = GetComponent<TipManager>()) tips->DisableTip();
  }
  if (ragdollState == RagdollState::Dead) return;

  EnterPhase(RagdollPhase::Thrown);
  StopControllable();
  PlayVoice(*this, &SoundManager::whoosh);
  if (ThrowTrails* trails = ThrowTrails::Of()) trails->Follow(TrailBody());
  if (spine) {
    if (Muscle* spineMuscle = spine->GetComponent<Muscle>()) spineMuscle->SetSpin(true);
  }
  MakeAlive();
}

void RagdollController::StopControllable() {
  held_ = false;
  if (player) player->PullRope();
  if (joint) joint->SetConnectedBody(nullptr);
  if (dragController) dragController->SetEnabled(false);
}

void RagdollController::GoLimp() {
  if (enemyType == EnemyType::Gun) {
    if (WeaponController* gun = GetComponent<WeaponController>()) gun->PullRope();
  }
  if (ragdollMovement) ragdollMovement->Stop();
  if (puppet) puppet->transform().SetParent(nullptr, true);
  if (pose) pose->transform().SetParent(nullptr, true);
  if (puppet) puppet->SetState(sky::PuppetState::Dead);
  // A body struck after death keeps its dead face.
  if (ragdollState != RagdollState::Dead) SetFace(faceManager, FaceType::Scared);
}

void RagdollController::TakeHitByCollider(bool damageable) {
  gettingDamage_ = true;
  MakeAlive();
  if (hasWeapon) {
    if (PropManager* props = GetComponent<PropManager>()) props->DropProp();
  }
  if (damageable) Damage();
}

void RagdollController::Damage() {
  const int damage = IsHead(muscle) ? 2 : 1;
  PlayVoice(*this, gender == Gender::Female ? &SoundManager::womanDeath : &SoundManager::manDeath);
  const Armors* armors = enemyType == EnemyType::Armored ? GetComponent<Armors>() : nullptr;
  const bool shielded = armors && armors->Armored();
  if (!shielded) health -= damage;
  if (health <= 0) Dead();
}

void RagdollController::TakeOffArmors() {
  if (Armors* armors = GetComponent<Armors>()) armors->TakeOffArmors(IsHead(muscle));
}

void RagdollController::ChangeActiveOfParticle(bool spin, bool damageable) {
  if (!spin) {
    playScreamSFX_ = false;
  } else if (!playScreamSFX_) {
    playScreamSFX_ = true;
    PlayVoice(*this,
              gender == Gender::Female ? &SoundManager::womanScream : &SoundManager::manScream);
  }
  SetActive(spinParticle, spin);
  if (!damageable || spin) return;
  if (spine && smokeParticle) {
    sky::Destroy(sky::Instantiate(*smokeParticle, spine->transform().position() + kSmokeOffset,
                                  glm::quat(1, 0, 0, 0)),
                 kBurstSeconds);
  }
  SpawnHitParticle(false);
  // A damaging landing jolts the view a little.
  Player* p = GameContext::Of(*this).player();
  if (sky::VirtualCamera* camera = p ? p->virtualCamera.get() : nullptr) {
    camera->Shake(kLandingShake, kLandingShakeSeconds);
  }
}

void RagdollController::SpawnHitParticle(bool fromItem) {
  if (!spine || !hitTextParticle) return;
  const glm::vec3 at =
      spine->transform().position() + (fromItem ? kItemHitTextOffset : glm::vec3(0));
  sky::Destroy(sky::Instantiate(*hitTextParticle, at, glm::quat(1, 0, 0, 0)), kBurstSeconds);
}

void RagdollController::StandUp() {
  if (ragdollState == RagdollState::Dead) return;
  if (enemyType == EnemyType::Tip) {
    if (TipManager* tips = GetComponent<TipManager>()) tips->EnableTip(Tip::Drag);
  }
  gettingDamage_ = false;
  EnterPhase(RagdollPhase::Standing);
  SetFace(faceManager, FaceType::Angry);
  if (puppet) puppet->SetCarried(false);

  if (pose) {
    const glm::vec3 posePosition = pose->transform().position();
    transform().SetPosition({posePosition.x, defaultYPosition_, posePosition.z});
    pose->transform().SetParent(&transform(), true);
  }
  if (puppet) puppet->transform().SetParent(&transform(), true);
  if (pose) {
    glm::vec3 local = pose->transform().localPosition();
    local.y = enemyType == EnemyType::Armored ? kArmoredPoseLift : 0.0f;
    pose->transform().SetLocalPosition(local);
  }
  if (platform) platform->AddMemberToGroup(&transform(), 0);
}

void RagdollController::Dead() {
  // A second death (a landing or a strike reaching a body already dead) would empty the
  // platform twice and could send the player on twice.
  if (ragdollState == RagdollState::Dead) return;
  // Held again while still down from a throw (Thrown is only left on standing up), it is held
  // all the same: the rope and the drag must come back.
  if (player && player->CheckPullRope(&transform()) && (phase_ != RagdollPhase::Thrown || held_)) {
    LookClosestEnemy();
    StopControllable();
  }
  ragdollState = RagdollState::Dead;
  StopSequence(makeAliveCoroutine);
  if (puppet) puppet->SetState(sky::PuppetState::Dead);
  if (EnemySkin* skin = GetComponent<EnemySkin>()) skin->HideSkin();
  if (deathManager) deathManager->ChangeMaterials();
  SetFace(faceManager, FaceType::Dead);
  DestroyMesh();
  LeavePlatform();
  if (platform) platform->CheckPersonLeft();
}

void RagdollController::FellOff() {
  if (ragdollState == RagdollState::Dead) return;
  if (spine && deathPuff) {
    sky::GameObject* puff =
        sky::Instantiate(*deathPuff, spine->transform().position(), glm::quat(1, 0, 0, 0));
    sky::Destroy(puff, kPuffSeconds);
  }
  PlayVoice(*this, &SoundManager::puff);
  Dead();
}

sky::Transform* RagdollController::TrailBody() const {
  if (puppet) {
    if (sky::GameObject* hips = puppet->hips()) return &hips->transform();
  }
  return spine ? &spine->transform() : nullptr;
}

void RagdollController::LeavePlatform() {
  Platform* plat = platform.get();
  if (!plat) return;
  std::erase(plat->enemies, sky::Ref<sky::GameObject>(&gameObject()));
  std::erase(plat->controllables, sky::Ref<IControllable>(this));
}

void RagdollController::LookClosestEnemy() {
  StartSequence(LookClosestEnemySequence());
}

sky::Sequence RagdollController::LookClosestEnemySequence() {
  const bool boss = platform && platform->platformType == PlatformType::Boss;
  co_await sky::Wait(boss ? 0.0f : kLookBackDelay);
  Platform* plat = platform.get();
  if (!plat) co_return;
  plat->RemoveMemberFromGroup(&transform());
  plat->cameraCoroutine = plat->StartSequence(plat->CheckClosestEnemySequence());
}

void RagdollController::MakeAlive() {
  makeAliveCoroutine = StartSequence(MakeAliveSequence());
}

sky::Sequence RagdollController::MakeAliveSequence() {
  const uint32_t epoch = reviveEpoch_;
  co_await sky::Wait(kReviveDelay);
  if (epoch != reviveEpoch_) co_return;
  if (ragdollState == RagdollState::Alive && puppet) puppet->SetState(sky::PuppetState::Alive);
}

void RagdollController::DestroyMesh() {
  StartSequence(DestroyMeshSequence());
}

sky::Sequence RagdollController::DestroyMeshSequence() {
  co_await sky::Wait(kRemovalDelay);
  if (pose) pose->transform().SetParent(&transform(), true);
  if (puppet) puppet->transform().SetParent(&transform(), true);
  sky::Destroy(&gameObject());
}

void RagdollController::Awake() {
  // Still under its template's name here: the spawner renames what it placed afterwards.
  WeaponController::ArmGunEnemy(*this);
}

void RagdollController::Start() {
  player = GameContext::Of(*this).player();
  sky::Transform* parent = transform().parent();
  platform = parent ? parent->gameObject().GetComponent<Platform>() : nullptr;
  faceManager = GetComponent<FaceManager>();
  deathManager = GetComponent<DeathManager>();
  ragdollMovement = GetComponent<RagdollMovement>();
  // Until the agent first stands on the mesh, standing up returns to the spawn height.
  if (!setDefaultPosition_) defaultYPosition_ = transform().position().y;

  if (Platform* plat = platform.get()) {
    plat->enemies.emplace_back(&gameObject());
    plat->controllables.emplace_back(this);
    plat->AddMemberToGroup(&transform(), 1);
    if (plat->platformType == PlatformType::Boss) health = 1;
  } else {
    sky::Log::Error(sky::Str("RagdolController '", gameObject().name,
                             "': its parent has no Platform; the enemy belongs to no encounter"));
  }
  SetFace(faceManager, FaceType::Angry);
  // Copied with the level, so that the hits and falls of play re-arm them.
  sky::WarmPool(smokeParticle.get(), kBurstsWaiting);
  sky::WarmPool(hitTextParticle.get(), kBurstsWaiting);
  sky::WarmPool(deathPuff.get(), kBurstsWaiting);
}

bool RagdollController::LostOverTheRim() const {
  const glm::vec3 body = spine->transform().position();
  if (body.y < defaultYPosition_ - kFallOutDepth) return true;
  const bool below = body.y < defaultYPosition_ - kLostBelowRim;
  // Only a body below the top or one in the flight of a throw can be past the rim.
  if (!setDefaultPosition_ || !platform || held_ || (!below && !HasThrown())) return false;
  bool found = false;
  const sky::Bounds island = IslandBounds(platform->gameObject(), &found);
  if (!found) return false;
  const bool outside = body.x < island.min.x || body.x > island.max.x || body.z < island.min.z ||
                       body.z > island.max.z;
  if (!outside) return false;
  if (below) return true;
  // Past the rim, over its apex and flying away from the island: nothing brings it back.
  const sky::RigidBody* part = spine->GetComponent<sky::RigidBody>();
  if (!part) return false;
  const glm::vec3 v = part->velocity();
  const glm::vec3 away = body - island.Center();
  return v.y < 0.0f && v.x * away.x + v.z * away.z > 0.0f;
}

void RagdollController::Update() {
  if (ragdollState == RagdollState::Alive && spine && LostOverTheRim()) {
    FellOff();
    return;
  }
  if (setDefaultPosition_ || !ragdollMovement) return;
  const sky::NavMeshAgent* agent = ragdollMovement->agent.get();
  if (!agent || !agent->isOnNavMesh()) return;
  defaultYPosition_ = transform().position().y;
  setDefaultPosition_ = true;
}

void RagdollController::EnterPhase(RagdollPhase next) {
  phase_ = next;
}

void RagdollController::OnDestroy() {
  // Destroyed without dying (the level goes away): the platform must not keep a stale entry.
  if (ragdollState != RagdollState::Dead) LeavePlatform();
}

}  // namespace game
