#pragma once
// A locked double door on a door platform: spawns a shuffled row of keys in front of itself,
// flies a released key into its lock, rejects every shape but the square one at the lock's mouth,
// and on the square key swells it, splits it onto the wings and slides them apart, after which the
// platform runs its clear test. The door is not a person of the platform; it only holds the
// player there while nothing else is left.

#include <vector>

#include <glm/vec3.hpp>

#include "engine/assets/Fields.h"
#include "engine/assets/Prefab.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/core/IControlAble.h"

namespace game {

class DoorKey;
class Platform;

class Door : public sky::Component, public IControlAble {
 public:
  std::vector<sky::Ref<sky::Transform>> positions;   // key path: mouth of the lock first
  std::vector<sky::AssetRef<sky::Prefab>> doorKeys;  // one key spawned per entry
  sky::Ref<sky::Transform> leftDoor;
  sky::Ref<sky::Transform> rightDoor;
  sky::Ref<sky::Transform> leftKey;  // key halves on the wings, hidden until unlocked
  sky::Ref<sky::Transform> rightKey;
  glm::vec3 leftDoorTarget{0.0f};  // where the wings slide to (set before the first frame)
  glm::vec3 rightDoorTarget{0.0f};
  bool unlockingDoor = false;        // a released key flies into the lock
  bool openDoor = false;             // the wings slide open
  bool controllable = true;          // keys may be grabbed
  sky::Ref<sky::Transform> doorKey;  // the key last grabbed: the one that flies on release
  int positionIndex = 0;
  sky::Ref<Platform> platform;

  static void Describe(sky::FieldSet<Door>& f);

  bool Controllable() const { return controllable; }
  // Instantiates one key per template, shuffled, 2 apart in a row below and in front of the door.
  void SpawnDoorKey();
  // The key the finger holds now; it is the one that flies when let go.
  void SelectKey(DoorKey* key);
  // Starts the held key's flight to the mouth of the lock; keys cannot be grabbed meanwhile.
  void UnlockDoor();
  // The square key swells in the lock one physics step at a time, then splits onto the wings.
  void ScaleUp();
  sky::Sequence _ScaleUp();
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

  bool inReach_ = false;
  bool hasSquareKey_ = false;
  bool opened_ = false;  // the wings began to slide once (by the key or by themselves)
};

}  // namespace game
