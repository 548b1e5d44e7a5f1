/*
 * Plays one step of the skin progress as an animated fill. Enabling picks the picture and the
 * step's two ends, Update moves currentPercent from one to the other, and reaching the end starts
 * the fade and the coin reward. When that end is 100, the stored index returns to 0 and the
 * skin-unlocked screen follows. Apart from that reset, the index is written here only to bring it
 * into range.
 */
#include "game/progression/UISkin.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/Preferences.h"
#include "engine/time/Time.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/core/GameContext.h"
#include "game/core/GameManager.h"
#include "game/core/PanelManager.h"
#include "game/core/SaveKeys.h"
#include "game/progression/FileManager.h"
#include "game/rewards/Rounding.h"
#include "game/screens/LevelCompletePanel.h"

namespace game {
namespace {

constexpr float kFillRate = 30.0f;     // percentage points per second
constexpr float kFadeDelay = 0.25f;    // the full step stays readable a moment
constexpr float kRewardDelay = 1.0f;   // then the coin reward takes the screen
constexpr float kHandOutDelay = 0.5f;  // the skin-unlocked screen comes on top
const std::vector<float> kDefaultPercent{0.0f, 25.0f, 50.0f, 75.0f, 100.0f};

}  // namespace

void UISkin::Describe(sky::FieldSet<UISkin>& f) {
  f.Field("percent", &UISkin::percent)
      .Field("percentText", &UISkin::percentText)
      .Field("bgImage", &UISkin::bgImage)
      .Field("maskImage", &UISkin::maskImage);
}

// With every skin owned, or no file manager, the pictures keep their sprites and the step still
// plays.
void UISkin::OnEnable() {
  GameManager& game = GameContext::Of(*this).game();
  const FileManager* skins = game.fileManager.get();
  if (FileManager::GunDataPtr next = skins ? skins->FindNextSkin() : nullptr) {
    if (!sky::Assets<sky::UISprite>::Has(next->imagePath)) {
      sky::Log::Error(
          sky::Str("UISkin: no picture '", next->imagePath, "' for gun skin ", next->index));
    }
    for (const sky::Ref<sky::UIImage>& picture : {bgImage, maskImage}) {
      if (sky::UIImage* img = picture.get())
        img->sprite = sky::AssetRef<sky::UISprite>(next->imagePath);
    }
  }
  ChangePercent();
}

// Requiring two entries also means ChangePercent never takes a remainder by zero and has a
// boundary at each end of its step.
void UISkin::CheckPercentList() {
  bool rising = percent.size() >= 2 && percent.back() == 100.0f;
  for (size_t i = 1; rising && i < percent.size(); ++i) rising = percent[i] > percent[i - 1];
  if (rising) return;
  // A list that does not rise to exactly 100 would never finish a step or never hand out a skin.
  sky::Log::Error(sky::Str("UISkin on '", gameObject().name,
                           "': 'percent' must rise strictly and end at 100; using 0,25,50,75,100"));
  percent = kDefaultPercent;
}

void UISkin::ChangePercent() {
  CheckPercentList();
  const int count = static_cast<int>(percent.size());
  const int last = count - 1;
  int stored = save::Get(save::kPercentIndex, 1);
  if (stored < 0) {
    // Only a damaged store holds this; counting up from it would hand out a skin every level.
    sky::Log::Warning(sky::Str("UISkin: stored \"PercentIndex\" ", stored,
                               " is negative; starting the skin over"));
    stored = 1;
    save::Set(save::kPercentIndex, stored);
  }
  if (stored >= count) {
    stored = last;
    save::Set(save::kPercentIndex, last);
  }
  // With the default five entries last is 4: index 1 plays 0 to 25, index 3 plays 50 to 75, and
  // index 4 leaves remainder 0, so i becomes 4 and plays 75 to 100. A stored 9 was lowered to 4
  // above and plays that same step.
  int i = stored % last;
  if (i == 0) i = last;  // 0 replays the step to 100 (closed before the level ended)
  currentPercent = percent[i - 1];
  targetPercent = percent[i];
  SetPercent();
}

void UISkin::Update() {
  // Once Finished has made both values equal, this return keeps it from running again on later
  // frames.
  if (currentPercent >= targetPercent) return;
  currentPercent += sky::Time::deltaTime() * kFillRate;
  // Finished comes before SetPercent so that an overshoot, say 25.3 on a step to 25, is drawn as
  // 25.
  if (currentPercent >= targetPercent) Finished();
  SetPercent();
}

void UISkin::Finished() {
  currentPercent = targetPercent;
  StartSequence(FadeSequence());
  if (LevelCompletePanel* complete = gameObject().GetComponentInParent<LevelCompletePanel>()) {
    complete->ShowLevelCollectable(kRewardDelay);
  } else {
    sky::Log::Error(sky::Str("UISkin on '", gameObject().name,
                             "': not inside a level-complete screen; no coin reward follows"));
  }
  // The exact comparison holds because the value is copied from the list, whose last entry is
  // checked to equal 100; the strict rise means no earlier step ends there.
  if (currentPercent != 100.0f) return;
  save::Set(save::kPercentIndex, 0);
  StartSequence(HandOutSequence());
}

sky::Sequence UISkin::FadeSequence() {
  co_await sky::Wait(kFadeDelay);
  if (sky::Animator* fade = GetComponent<sky::Animator>()) fade->SetEnabled(true);
}

sky::Sequence UISkin::HandOutSequence() {
  co_await sky::Wait(kHandOutDelay);
  GameManager& game = GameContext::Of(*this).game();
  if (PanelManager* panels = game.panelManager.get()) {
    panels->ChangeState(Panels::SkinUnlockedPanel, true, 0.0f);
  }
}

void UISkin::SetPercent() {
  if (sky::UIImage* mask = maskImage.get()) mask->fillAmount = currentPercent / 100.0f;
  if (sky::UIText* label = percentText.get()) {
    label->text = sky::Str(RoundHalfToEven(currentPercent), "%");
  }
}

}  // namespace game
