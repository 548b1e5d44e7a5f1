#pragma once
// The chest room: a row of closed chests and three keys. Each key opens a chest of the player's
// choice; the prizes are dealt at random when the room starts, with `bestPrizeCount` best
// prizes. Out of keys, the room offers more keys (after a rewarded video) or to leave; it ends
// by reloading the game scene once every chest is open or the player leaves. It runs whenever
// its screen object is active: the game shows it through ChestRoomGate.

#include <vector>

#include "engine/assets/Fields.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/sequences/Sequence.h"
#include "engine/ui/UIText.h"

namespace game {

class ChestRoomChest;

class ChestRoomPanel : public sky::Component {
 public:
  std::vector<sky::Ref<ChestRoomChest>> chests;  // in screen order; at least one
  std::vector<sky::Ref<sky::GameObject>> keys;   // key icons: animator "state" 0 idle, 1 used
  sky::Ref<sky::GameObject> keysContainer;       // holds the key icons; has a CanvasGroup
  sky::Ref<sky::GameObject> noThanksButton;
  sky::Ref<sky::GameObject> additionalKeyButton;
  sky::Ref<sky::GameObject> spreadTarget;  // the room's coin counter icon
  sky::Ref<sky::UIText> coinText;          // the room's coin counter
  int bestPrizeCount = 1;
  std::vector<int> positions;  // per chest after shuffling: 1 best prize, 0 normal
  bool runIdle = true;
  int keyCount = 3;

  static void Describe(sky::FieldSet<ChestRoomPanel>& f);

  // Deals the prizes and starts the idle wave.
  void Start() override;

  // Chest button `index`: opens it with a key (nothing for an open chest).
  void ChooseChest(int index);
  // Refreshes the counter from the saved total and restarts the idle wave while keys are left.
  void Refresh();
  // The no-thanks button: the room ends on the next frame.
  void NoThanks();
  // The additional-key button: a rewarded video, whose reward is a new set of keys.
  void AdditionalKeys();
  // Grants a new set of three keys.
  void CallbackHandler();

  // Fills `positions` with bestPrizeCount ones and zeros for the rest, in a random order.
  void PreparePosition();
  // Gives each chest the prize of its position.
  void SetPrize();
  // Chests closed and still to open.
  int ClosedChests() const;
  // A room left pending by a game that stopped while it was up comes back with the keys it
  // had left (none left: straight to the more-keys choice).
  void ResumePending();
  // Out of keys with chests still closed: the key row fades and the two choices come up.
  void OfferMoreKeys();

  // Timed helpers.
  void ChangeActive(float time, sky::GameObject* object, bool value);
  void ChangeInteractable(bool value, float time);
  void KeysFade(float target, float duration);
  void SetKeysScaleDefault(float time);
  void Replay(float time);
  void RunAnimation();

 private:
  sky::Sequence ChangeActiveSequence(float time, sky::Ref<sky::GameObject> object, bool value);
  sky::Sequence ChangeInteractableSequence(bool value, float time);
  sky::Sequence KeysFadeSequence(float target, float duration);
  sky::Sequence SetKeysScaleDefaultSequence(float time);
  sky::Sequence ReplaySequence(float time);
  sky::Sequence RunAnimationSequence();
  void SetKeyState(size_t key, int state);

  bool ended_ = false;  // Replay was asked for: the scene reload is on its way
};

}  // namespace game
