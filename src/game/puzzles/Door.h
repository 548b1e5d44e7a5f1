#pragma once
// A locked double door on a door platform: spawns a shuffled row of keys in front of itself,
// flies a released key into its lock, rejects every shape its lock does not take at the mouth,
// and on the square key swells it, splits it onto the wings and slides them apart, after which the
// platform runs its clear test. The door is not a person of the platform; it only holds the
// player there while nothing else is left.

#include <vector>

#include <glm/vec3.hpp>

#include "engine/assets/Fields.h"
#include "engine/assets/Prefab.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/core/IControllable.h"
#include "game/puzzles/DoorKeyShape.h"

namespace game {

class DoorKey;
class Platform;

// A door's life, in order; a rejected key returns the door to the rest it flew from.
enum class DoorPhase {
  Locked,        // the row waits for a key
  KeyFlying,     // a released key flies along the lock path
  KeySwelling,   // the fitting key swells in the lock, then splits onto the wings
  WingsSliding,  // the wings slide apart
  Open,          // the wings stand apart; keys may still be played with
};

// Whether `key` opens a lock of shape `lock` (kLockFits); a missing key opens nothing.
bool KeyFits(DoorKeyShape lock, const DoorKey* key);

class Door : public sky::Component, public IControllable {
 public:
  std::vector<sky::Ref<sky::Transform>> positions;   // key path: mouth of the lock first
  std::vector<sky::AssetRef<sky::Prefab>> doorKeys;  // one key spawned per entry
  sky::Ref<sky::Transform> leftDoor;
  sky::Ref<sky::Transform> rightDoor;
  sky::Ref<sky::Transform> leftKey;  // key halves on the wings, hidden until unlocked
  sky::Ref<sky::Transform> rightKey;
  bool controllable = true;  // keys may be grabbed while the door is still locked
  sky::Ref<Platform> platform;

  static void Describe(sky::FieldSet<Door>& f);

  // Keys may be grabbed: the door rests (locked, or open) and no key is on its way.
  bool Controllable() const;
  DoorPhase Phase() const { return phase_; }
  // The lock path point the flying key heads for.
  int PositionIndex() const { return positionIndex_; }
  // Where the wings slide to (set before the first frame).
  glm::vec3 LeftDoorTarget() const { return leftDoorTarget_; }
  glm::vec3 RightDoorTarget() const { return rightDoorTarget_; }
  // Instantiates one key per template, shuffled, 2 apart in a row below and in front of the door.
  void SpawnDoorKey();
  // The key the finger holds now; it is the one that flies when let go.
  void SelectKey(DoorKey* key);
  // Starts the held key's flight to the mouth of the lock; keys cannot be grabbed meanwhile.
  void UnlockDoor();
  // The square key swells in the lock one physics step at a time, then splits onto the wings.
  void ScaleUp();
  sky::Sequence ScaleUpSequence();
  // The player stands here: keys answer touches. A door that cannot be opened opens itself.
  void EnableControl() override;
  // The platform is left: keys are ignored.
  void DisableControl() override;
  // Whether the player is on this door's platform (keys answer only then).
  bool InReach() const { return inReach_; }
  // Whether a key template of square shape is listed (checked before the first frame).
  bool HasSquareKey() const { return hasSquareKey_; }

  // Platform, wing targets, the key row, and the check for an opening key.
  void Start() override;
  // Key flight and wing slide.
  void Update() override;

 private:
  // One frame of the held key's flight along the lock path.
  void FlyKey();
  // One frame of the wings sliding towards their targets; the clear test on arrival.
  void SlideWings();
  // The door's fault is named once; it opens without a key so the platform can still be cleared.
  void OpenWithoutKey();
  // Tells the player the key did not fit: sound, a haptic failure, a shake and the HUD's word.
  void RejectKey();
  // The one place the phase changes.
  void EnterPhase(DoorPhase next);

  DoorPhase phase_ = DoorPhase::Locked;
  DoorPhase flightFrom_ = DoorPhase::Locked;  // the rest a flying key returns the door to
  sky::Ref<sky::Transform> doorKey_;          // the key last grabbed: the one that flies on release
  int positionIndex_ = 0;
  glm::vec3 leftDoorTarget_{0.0f};
  glm::vec3 rightDoorTarget_{0.0f};
  bool inReach_ = false;
  bool hasSquareKey_ = false;
};

}  // namespace game
