/*
 * Carries a single chest from its hidden prize to the player's coin total. The room hands out a
 * prize kind through SetPrize, which has to come first because it also stores the link back to the
 * room. A tap then goes through Select to the room, which answers with RunAnimation and Chose.
 * Chose settles the coins at once and leaves RevealSequence to play out the picture over the next
 * 2.9 s.
 */
#include "game/chestroom/ChestRoomChest.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "game/chestroom/ChestRoomPanel.h"
#include "game/chestroom/Prize.h"
#include "game/core/CoinManager.h"
#include "game/core/GameContext.h"
#include "game/core/GameManager.h"
#include "game/widgets/SpreadCollectable.h"

namespace game {
namespace {

constexpr float kShowPrizeAfter = 1.0f;
// Counted from the moment the prize appears, so the room's counter refreshes 1.0 + 1.9 = 2.9 s
// after the chest opens.
constexpr float kCreditAfterShown = 1.9f;
constexpr float kIdleLength = 1.0f;

}  // namespace

void ChestRoomChest::PrizePiece::Describe(sky::FieldSet<PrizePiece>& f) {
  f.Field("type", &PrizePiece::type).Field("prize", &PrizePiece::prize);
}

void ChestRoomChest::Describe(sky::FieldSet<ChestRoomChest>& f) {
  f.Field("prizes", &ChestRoomChest::prizes)
      .Field("animator", &ChestRoomChest::animator)
      .Field("container", &ChestRoomChest::container)
      .Field("chest", &ChestRoomChest::chest)
      .Message("Select", &ChestRoomChest::Select);
}

void ChestRoomChest::SetPrize(int kind, ChestRoomPanel* room) {
  parent = room;
  const PrizeType wanted = kind == 1 ? PrizeType::Best : PrizeType::Normal;
  // The first entry of the right type that has a prefab wins; entries with an empty reference are
  // passed over.
  const auto piece = std::find_if(prizes.begin(), prizes.end(), [&](const PrizePiece& p) {
    return p.type == wanted && p.prize.get();
  });
  sky::Scene* scene = gameObject().scene();
  if (piece == prizes.end() || !scene) {
    sky::Log::Error(sky::Str("ChestUI '", gameObject().name, "': no ",
                             sky::EnumNames<PrizeType>::names[static_cast<int>(wanted)],
                             " prize template in prizes; the chest opens empty"));
    return;
  }
  sky::Transform* holder = container ? container.get() : &transform();
  sky::GameObject* made = scene->Instantiate(*piece->prize.get(), holder);
  made->SetActive(false);
  prize = made;
  // Only a normal prize is given the room's spreadTarget, the place its coins fly to.
  if (wanted != PrizeType::Normal || !room) return;
  Prize* coins = made->GetComponent<Prize>();
  SpreadCollectable* spread = coins ? coins->spreadCollectable.get() : nullptr;
  if (spread) spread->targetObject = room->spreadTarget;
}

void ChestRoomChest::RunAnimation(AnimationState state) {
  sky::Animator* chestAnimator = animator.get();
  switch (state) {
    case AnimationState::Open:
      // Set before the room counts its closed chests, and it makes later Idle calls return early.
      // The pending Stop is cancelled, or it would overwrite the open state up to 1 s later.
      isOpened = true;
      StopSequence(idle_);
      break;
    case AnimationState::Idle:
      if (isOpened) return;
      idle_ = StartSequence(StopLaterSequence());
      break;
    case AnimationState::Stop:
      break;
  }
  if (chestAnimator) chestAnimator->SetInteger("state", static_cast<int>(state));
}

sky::Sequence ChestRoomChest::StopLaterSequence() {
  co_await sky::Wait(kIdleLength);
  RunAnimation(AnimationState::Stop);
}

void ChestRoomChest::Chose() {
  revealing_ = true;
  // Credited (and saved) as the chest opens: the reveal below is only the show, and a game
  // killed during it keeps the prize.
  Credit();
  StartSequence(RevealSequence());
}

void ChestRoomChest::Select() {
  ChestRoomPanel* room = parent.get();
  if (!room) return;
  const auto& chests = room->chests;
  for (size_t i = 0; i < chests.size(); ++i) {
    if (chests[i].get() == this) room->ChooseChest(static_cast<int>(i));
  }
}

// revealing_ lets one Credit through per Chose; a call before the chest is chosen, or a second
// one, changes nothing.
void ChestRoomChest::Credit() {
  if (!revealing_) return;
  revealing_ = false;
  sky::GameObject* shown = prize.get();
  Prize* won = shown ? shown->GetComponent<Prize>() : nullptr;
  GameManager& game = GameContext::Of(*this).game();
  // The room ends with a scene reload, which drops the level's coins: the prize goes straight
  // into the saved total so the player keeps what the chest showed.
  if (won && game.coinManager) {
    game.coinManager->UpdateCoin(won->DrawCoin(), false, true);
  }
}

sky::Sequence ChestRoomChest::RevealSequence() {
  co_await sky::Wait(kShowPrizeAfter);
  if (chest) chest->SetActive(false);
  sky::GameObject* shown = prize.get();
  // Showing the prize starts it: a normal prize's coins (drawn as the chest opened) fly off.
  if (shown) shown->SetActive(true);
  co_await sky::Wait(kCreditAfterShown);
  // The room is looked up only after the wait, so one that is gone by then is skipped.
  if (ChestRoomPanel* room = parent.get()) room->Refresh();
}

}  // namespace game
