#pragma once
// One chest of the chest room: its prize made (hidden) when the room starts, its idle and open
// animations, and the reveal: the prize is credited as the chest opens, shows 1 s later, and the
// room's counter catches up 1.9 s after that.

#include <vector>

#include "engine/animation/Animator.h"
#include "engine/assets/Fields.h"
#include "engine/assets/Prefab.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/sequences/Sequence.h"
#include "game/chestroom/PrizeType.h"

namespace game {

class ChestRoomPanel;

class ChestRoomChest : public sky::Component {
 public:
  using PrizeType = game::PrizeType;
  using AnimationState = ChestAnimationState;

  // The prize template for one kind of prize.
  struct PrizePiece {
    PrizeType type = PrizeType::Normal;
    sky::AssetRef<sky::Prefab> prize;
    static void Describe(sky::FieldSet<PrizePiece>& f);
  };

  std::vector<PrizePiece> prizes;
  sky::Ref<sky::Animator> animator;    // "state": ChestAnimationState
  sky::Ref<sky::Transform> container;  // parent of the prize object
  sky::Ref<sky::GameObject> chest;     // the closed-chest picture
  sky::Ref<sky::GameObject> prize;     // made by SetPrize
  sky::Ref<ChestRoomPanel> parent;
  bool isOpened = false;

  static void Describe(sky::FieldSet<ChestRoomChest>& f);

  bool IsOpened() const { return isOpened; }
  // Makes the prize of `kind` (1 best, else normal) under the container, hidden.
  void SetPrize(int kind, ChestRoomPanel* room);
  // Drives the chest animator; Idle falls back to Stop 1 s later and never moves an open chest.
  void RunAnimation(AnimationState state);
  // Credits the prize and starts its reveal, without spending a key.
  void Chose();
  // Credits the prize of an opened chest to the saved total, once.
  void Credit();
  // The chest's button: asks the room to open this chest (spends a key).
  void Select();

 private:
  sky::Sequence RevealSequence();
  sky::Sequence StopLaterSequence();
  sky::SequenceHandle idle_;
  bool revealing_ = false;  // opened, its prize not yet credited (Chose credits at once)
};

}  // namespace game
