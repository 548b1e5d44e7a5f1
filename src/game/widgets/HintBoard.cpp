/*
 * Chooses and displays the HUD's advice line from two layers: a standing hint and a timed message
 * that covers it. Arrive reads the platform into an ArrivalSituation, ArrivalHint picks the hint,
 * and HintKey gives the key of its text. Changes to either layer end in Refresh, which alone
 * writes and toggles the label. A failed rescue is also remembered apart from both layers, and
 * RescueNote reads it through HintBoard::Of when it is enabled.
 */
#include "game/widgets/HintBoard.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UIText.h"
#include "game/core/GameContext.h"
#include "game/core/GameManager.h"
#include "game/core/PanelManager.h"
#include "game/platforms/LevelEndChest.h"
#include "game/platforms/Platform.h"
#include "game/publisher/Localization.h"
#include "game/screens/HUDPanel.h"

namespace game {

// Platforms with a task of their own return from the switch, whatever enemies or chest they hold;
// only Normal and Finish go on to the checks below.
Hint ArrivalHint(const ArrivalSituation& s) {
  switch (s.type) {
    case PlatformType::Cat:
      return Hint::RopeCat;
    case PlatformType::Door:
      return Hint::RopeKey;
    case PlatformType::Pisa:
      return Hint::RopeTower;
    case PlatformType::Bonus:
      return Hint::RopeGifts;
    case PlatformType::Boss:
      return Hint::BossHurt;
    case PlatformType::Hostage:
      return Hint::HoldPole;
    case PlatformType::HostageHanging:
      return Hint::SlideHostage;
    case PlatformType::Hook:
      return Hint::None;  // each hook says so when it becomes touchable
    case PlatformType::Normal:
    case PlatformType::Finish:
      break;
  }
  // Enemies come before the chest: with enemies left and their hint spent the answer is None, even
  // if a chest stands there.
  if (s.enemiesLeft) return s.enemyHintSpent ? Hint::None : Hint::TouchEnemy;
  return s.levelEndChest ? Hint::RopeChest : Hint::None;
}

std::string_view HintKey(Hint hint) {
  switch (hint) {
    case Hint::None:
      return "";
    case Hint::TouchEnemy:
      return "hint.enemy";
    case Hint::RopeCat:
      return "hint.cat";
    case Hint::SwingHook:
      return "hint.hook";
    case Hint::SlideHostage:
      return "hint.hanging";
    case Hint::HoldPole:
      return "hint.pole";
    case Hint::RopeTower:
      return "hint.tower";
    case Hint::RopeGifts:
      return "hint.gifts";
    case Hint::RopeKey:
      return "hint.key";
    case Hint::BossHurt:
      return "hint.boss";
    case Hint::RopeChest:
      return "hint.chest";
    case Hint::WrongKey:
      return "hint.wrongKey";
    case Hint::CatFell:
      return "hint.catFell";
    case Hint::HostageFell:
      return "hint.hostageFell";
  }
  return "";
}

void HintBoard::Describe(sky::FieldSet<HintBoard>& f) {
  f.Field("label", &HintBoard::label);
}

// Needs a current scene, as the pointer is dereferenced unchecked; a missing panel manager, HUD
// panel or board gives null.
HintBoard* HintBoard::Of() {
  GameManager& gm = GameContext::Of(*sky::Scene::Current()).game();
  sky::GameObject* hud = gm.panelManager ? gm.panelManager->hudPanel.get() : nullptr;
  return hud ? hud->GetComponent<HintBoard>() : nullptr;
}

ArrivalSituation HintBoard::SituationOf(const Platform& platform) const {
  const HUDPanel* hud = GetComponent<HUDPanel>();
  ArrivalSituation s;
  s.type = platform.platformType;
  // Empty references in the list do not count as enemies left.
  s.enemiesLeft = std::any_of(platform.enemies.begin(), platform.enemies.end(),
                              [](const sky::Ref<sky::GameObject>& e) { return bool(e); });
  s.levelEndChest = std::any_of(platform.controllables.begin(), platform.controllables.end(),
                                [](const sky::Ref<IControllable>& c) {
                                  return dynamic_cast<LevelEndChest*>(c.get()) != nullptr;
                                });
  s.enemyHintSpent = hud && hud->hideTip;
  return s;
}

void HintBoard::Arrive(Platform& platform) {
  // A hook route hands its controls out again on every landing: the arrival counts once.
  if (arrivedAt_.get() == &platform) return;
  // Leave and Clear keep this reference, so landing again on the same platform stays silent even
  // after its hint was dropped.
  arrivedAt_ = &platform;
  Show(ArrivalHint(SituationOf(platform)));
}

void HintBoard::Leave(Platform& platform) {
  // A late call for an earlier platform must not wipe the hint of the one reached since.
  if (arrivedAt_.get() == &platform) Show(Hint::None);
}

void HintBoard::Show(Hint hint) {
  standing_ = hint;
  Refresh();
}

void HintBoard::Done(Hint hint) {
  if (standing_ != hint) return;
  const Platform* platform = arrivedAt_.get();
  // Working out the situation again after TouchEnemy could bring the same hint straight back while
  // enemies remain.
  if (hint == Hint::TouchEnemy || !platform) {
    Show(Hint::None);
    return;
  }
  // The island's own thing is done; what is left on it (the enemies round a fallen tower, a
  // level-end chest) gets its plain hint.
  ArrivalSituation rest = SituationOf(*platform);
  // Normal skips the platform's own hint in ArrivalHint. A Pisa platform with no enemies but a
  // level-end chest thus goes from RopeTower to RopeChest.
  rest.type = PlatformType::Normal;
  Show(ArrivalHint(rest));
}

void HintBoard::Flash(Hint message, float seconds) {
  // The old timer goes first, or it could end a repeat of the same message too early.
  StopSequence(flash_);
  if (!gameObject().activeInHierarchy()) return;  // said to nobody: the HUD is not up
  message_ = message;
  Refresh();
  flash_ = StartSequence(FlashSequence(message, seconds));
}

sky::Sequence HintBoard::FlashSequence(Hint message, float seconds) {
  co_await sky::Wait(seconds);
  if (message_ == message) message_ = Hint::None;
  // The sequence is about to finish, so its handle is dropped.
  flash_ = {};
  Refresh();
}

// Leaves failedRescue_ alone, since RescueNote may still have to show it.
void HintBoard::Clear() {
  StopSequence(flash_);
  standing_ = Hint::None;
  message_ = Hint::None;
  Refresh();
}

void HintBoard::RescueFailed(Hint message) {
  constexpr float kFailedRescueSeconds = 3.0f;
  // Stored before Flash, which returns early while the HUD is hidden, so the failure is kept
  // either way. A later failure replaces an earlier one.
  failedRescue_ = message;
  Flash(message, kFailedRescueSeconds);
}

bool HintBoard::ReserveText() {
  sky::UIText* text = label ? label->GetComponent<sky::UIText>() : nullptr;
  if (!text) return false;
  text->text.reserve(kLongestText);
  return true;
}

void HintBoard::OnEnable() {
  message_ = Hint::None;  // a message cut short by hiding the HUD is over
  if (!ReserveText()) {
    sky::Log::Error(sky::Str("HintBoard on '", gameObject().name,
                             "': no label with a UIText; the player is told nothing about what to "
                             "do"));
  }
  Refresh();
}

void HintBoard::Refresh() {
  sky::GameObject* shownOn = label.get();
  if (!shownOn) return;
  const Hint hint = Shown();
  // The label's object is switched off rather than its text emptied.
  if (hint == Hint::None) {
    shownOn->SetActive(false);
    return;
  }
  if (sky::UIText* text = shownOn->GetComponent<sky::UIText>()) {
    text->text.assign(Localization::TextView(HintKey(hint)));  // within the room kept in OnEnable
  }
  shownOn->SetActive(true);
}

void RescueNote::Describe(sky::FieldSet<RescueNote>& f) {
  f.Field("label", &RescueNote::label);
}

// The note is worked out once per enabling; without a board, or with no failed rescue, the label
// is hidden and its text left as it was.
void RescueNote::OnEnable() {
  sky::GameObject* shownOn = label.get();
  if (!shownOn) return;
  const HintBoard* hints = HintBoard::Of();
  const Hint failed = hints ? hints->FailedRescue() : Hint::None;
  if (sky::UIText* text = shownOn->GetComponent<sky::UIText>(); text && failed != Hint::None) {
    text->text = Localization::Text(HintKey(failed));
  }
  shownOn->SetActive(failed != Hint::None);
}

}  // namespace game
