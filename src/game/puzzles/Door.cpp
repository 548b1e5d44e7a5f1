#include "game/puzzles/Door.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"
#include "game/core/GameContext.h"
#include "game/core/GameManager.h"
#include "game/core/Motion.h"
#include "game/feedback/SoundManager.h"
#include "game/feedback/TapticManager.h"
#include "game/platforms/Platform.h"
#include "game/player/Player.h"
#include "game/puzzles/DoorKey.h"
#include "game/widgets/HintBoard.h"

namespace game {
namespace {

constexpr float kWingTravel = 2.0f;       // each wing slides this far along world x
constexpr float kKeyFlightSpeed = 10.0f;  // units per second along the lock path
constexpr float kKeyTurnFactor = 10.0f;   // slerp factor per second towards no rotation
constexpr float kKeyArrival = 0.01f;      // a path point is reached closer than this
constexpr float kKeyFullScale = 1.49f;    // the square key swells until its x scale reaches this
constexpr float kKeyScaleStep = 0.01f;    // per physics step
constexpr float kSplitWait = 0.5f;        // from the key halves showing to the wings moving
constexpr float kWingSpeed = 5.0f;        // units per second
constexpr float kWingArrival = 0.1f;
// A key that does not fit: a low clack, a jolt of the view and a word on the HUD.
constexpr float kRejectVolume = 1.0f;
constexpr float kRejectPitch = 0.55f;
constexpr float kRejectShake = 0.1f;
constexpr float kRejectShakeSeconds = 0.3f;
constexpr float kRejectTextSeconds = 1.5f;
const glm::vec3 kKeyRowOffset(-2.0f, -1.5f, -3.0f);  // first key, from the door; 2 apart in x
const glm::quat kNoRotation(1.0f, 0.0f, 0.0f, 0.0f);

const DoorKey* KeyOf(const sky::AssetRef<sky::Prefab>& keyTemplate) {
  const sky::Prefab* prefab = keyTemplate.name.empty() ? nullptr : keyTemplate.get();
  const sky::GameObject* root = prefab ? prefab->root() : nullptr;
  return root ? root->GetComponent<DoorKey>() : nullptr;
}

}  // namespace

bool KeyFits(DoorKeyShape lock, const DoorKey* key) {
  return key && KeyFits(lock, key->shape);
}

void Door::Describe(sky::FieldSet<Door>& f) {
  f.Field("positions", &Door::positions)
      .Field("doorKeys", &Door::doorKeys)
      .Field("leftDoor", &Door::leftDoor)
      .Field("rightDoor", &Door::rightDoor)
      .Field("leftKey", &Door::leftKey)
      .Field("rightKey", &Door::rightKey)
      .Field("controllable", &Door::controllable);
}

void Door::Start() {
  platform = gameObject().GetComponentInParent<Platform>();
  if (Platform* p = platform.get()) p->controllables.push_back(this);
  if (leftDoor) leftDoorTarget_ = leftDoor->position() + glm::vec3(kWingTravel, 0.0f, 0.0f);
  if (rightDoor) rightDoorTarget_ = rightDoor->position() - glm::vec3(kWingTravel, 0.0f, 0.0f);
  hasSquareKey_ = std::any_of(doorKeys.begin(), doorKeys.end(),
                              [](const auto& t) { return KeyFits(kDoorLock, KeyOf(t)); });
  const bool pathOk =
      !positions.empty() && std::all_of(positions.begin(), positions.end(),
                                        [](const auto& p) { return static_cast<bool>(p); });
  const std::string where =
      sky::Str("Door '", gameObject().name, "' on platform '",
               platform ? platform->gameObject().name : std::string("(none)"), "'");
  if (!hasSquareKey_) {
    sky::Log::Error(sky::Str(where, ": none of its ", doorKeys.size(),
                             " key templates is a square key; no key can open it, so it opens by "
                             "itself when the player arrives"));
  } else if (!pathOk) {
    sky::Log::Error(sky::Str(where,
                             ": its lock path 'positions' is empty or names a missing "
                             "point; no key can reach the lock, so it opens by itself when the "
                             "player arrives"));
    hasSquareKey_ = false;
  }
  SpawnDoorKey();
}

void Door::SpawnDoorKey() {
  sky::Scene* scene = gameObject().scene();
  if (!scene) return;
  std::vector<sky::AssetRef<sky::Prefab>> left = doorKeys;
  const int count = static_cast<int>(doorKeys.size());
  for (int i = 0; i < count; ++i) {
    const int drawn = sky::Random::Range(0, static_cast<int>(left.size()));
    const sky::AssetRef<sky::Prefab> keyTemplate = left[drawn];
    left.erase(left.begin() + drawn);
    const sky::Prefab* prefab = keyTemplate.name.empty() ? nullptr : keyTemplate.get();
    if (!prefab || !prefab->root()) {
      sky::Log::Error(sky::Str("Door '", gameObject().name, "': key template '", keyTemplate.name,
                               "' not found; its place in the row stays empty"));
      continue;
    }
    const glm::vec3 at = transform().position() + kKeyRowOffset + glm::vec3(2.0f * i, 0, 0);
    sky::GameObject* made = scene->Instantiate(*prefab, at, kNoRotation, transform().parent());
    if (DoorKey* key = made ? made->GetComponent<DoorKey>() : nullptr) key->door = this;
  }
}

bool Door::Controllable() const {
  if (phase_ == DoorPhase::Locked) return controllable;
  return phase_ == DoorPhase::Open;
}

void Door::EnterPhase(DoorPhase next) {
  if (next == DoorPhase::KeyFlying) {
    flightFrom_ = phase_;
    positionIndex_ = 0;
  }
  phase_ = next;
}

void Door::SelectKey(DoorKey* key) {
  doorKey_ = key ? &key->transform() : nullptr;
}

void Door::UnlockDoor() {
  if (!Controllable()) return;  // a key is on its way, or the door is busy opening
  EnterPhase(DoorPhase::KeyFlying);
}

void Door::EnableControl() {
  inReach_ = true;
  if (!hasSquareKey_) OpenWithoutKey();
}

void Door::DisableControl() {
  inReach_ = false;
}

void Door::OpenWithoutKey() {
  if (HintBoard* hints = HintBoard::Of()) hints->Done(Hint::RopeKey);  // no key is asked for
  // Only a door that cannot be opened gets here, and its keys wait for the player: the door
  // is still locked the first time and has begun to open ever after.
  if (phase_ != DoorPhase::Locked) return;
  EnterPhase(DoorPhase::WingsSliding);
}

void Door::Update() {
  if (phase_ == DoorPhase::KeyFlying) FlyKey();
  if (phase_ == DoorPhase::WingsSliding) SlideWings();
}

void Door::FlyKey() {
  sky::Transform* key = doorKey_.get();
  if (!key || positionIndex_ >= static_cast<int>(positions.size()) || !positions[positionIndex_]) {
    // The key vanished mid-flight (or the path is broken): the row is grabbable again.
    EnterPhase(flightFrom_);
    return;
  }
  const float dt = sky::Time::deltaTime();
  const glm::vec3 goal = positions[positionIndex_]->position();
  key->SetPosition(motion::MoveTowards(key->position(), goal, kKeyFlightSpeed * dt));
  key->SetRotation(glm::slerp(key->rotation(), kNoRotation, std::min(1.0f, kKeyTurnFactor * dt)));
  if (glm::distance(key->position(), goal) >= kKeyArrival) return;
  DoorKey* doorKeyComponent = key->gameObject().GetComponent<DoorKey>();
  if (!KeyFits(kDoorLock, doorKeyComponent)) {
    // A wrong key never passes the mouth of the lock: it drops and the row is open again.
    EnterPhase(flightFrom_);
    if (doorKeyComponent) doorKeyComponent->UnFreeze();
    RejectKey();
    return;
  }
  if (positionIndex_ + 1 < static_cast<int>(positions.size())) {
    ++positionIndex_;
    return;
  }
  key->SetPosition(goal);
  EnterPhase(DoorPhase::KeySwelling);
  ScaleUp();
}

void Door::RejectKey() {
  GameContext& context = GameContext::Of(*this);
  SoundManager& sound = context.sound();
  sound.PlaySingle(sound.hit, kRejectVolume, kRejectPitch);
  context.haptics().ImpactPattern(HapticTypes::Failure);
  Player* player = context.player();
  if (sky::VirtualCamera* camera = player ? player->virtualCamera.get() : nullptr) {
    camera->Shake(kRejectShake, kRejectShakeSeconds);
  }
  if (HintBoard* hints = HintBoard::Of()) hints->Flash(Hint::WrongKey, kRejectTextSeconds);
}

void Door::ScaleUp() {
  if (HintBoard* hints = HintBoard::Of()) hints->Done(Hint::RopeKey);  // it fits: nothing to ask
  StartSequence(ScaleUpSequence());
}

sky::Sequence Door::ScaleUpSequence() {
  sky::Ref<sky::Transform> key = doorKey_;
  while (key && key->localScale().x < kKeyFullScale) {
    key->SetLocalScale(key->localScale() + glm::vec3(kKeyScaleStep));
    co_await sky::NextFixedStep();
  }
  if (key) key->gameObject().SetActive(false);
  if (leftKey) leftKey->gameObject().SetActive(true);
  if (rightKey) rightKey->gameObject().SetActive(true);
  co_await sky::Wait(kSplitWait);
  EnterPhase(DoorPhase::WingsSliding);
}

void Door::SlideWings() {
  const float step = kWingSpeed * sky::Time::deltaTime();
  if (rightDoor)
    rightDoor->SetPosition(motion::MoveTowards(rightDoor->position(), rightDoorTarget_, step));
  if (leftDoor)
    leftDoor->SetPosition(motion::MoveTowards(leftDoor->position(), leftDoorTarget_, step));
  // Both wings travel the same way at the same speed: the left one's arrival is the door's.
  if (leftDoor && glm::distance(leftDoor->position(), leftDoorTarget_) >= kWingArrival) return;
  EnterPhase(DoorPhase::Open);
  if (Platform* p = platform.get()) p->CheckPersonLeft();
}

}  // namespace game
