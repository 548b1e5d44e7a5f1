#pragma once
// The skin-unlocked screen, on top of the level-complete screen when the skin progress reaches
// 100 %: shows the next locked skin (already the selected gun from the next level on) and hands
// it out when the player claims it, after an interstitial while the network is up.

#include <functional>

#include "engine/assets/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/sequences/Sequence.h"
#include "game/progression/FileManager.h"

namespace sky {
class UIImage;
}

namespace game {

class SkinUnlockedPanel : public sky::Component {
 public:
  sky::Ref<sky::GameObject> nextButton;  // the claim button (with an animator)
  sky::Ref<sky::GameObject> skin;
  sky::Ref<sky::GameObject> header;
  sky::Ref<sky::UIImage> image;
  FileManager::GunDataPtr skinData;  // the skin being handed out
  // Holds ContinueAfterAd while shown; handed to the ads manager.
  std::function<void()> CallbackHandler;

  static void Describe(sky::FieldSet<SkinUnlockedPanel>& f);

  // Claim button.
  void Close();
  // After the interstitial: the skin is unlocked and saved, the screen goes.
  void ContinueAfterAd();
  // Shows `object` after `time` seconds.
  void WaitAndEnable(float time, sky::GameObject* object);

  void OnEnable() override;
  void OnDisable() override;

 private:
  sky::Sequence WaitAndEnableSequence(float time, sky::Ref<sky::GameObject> object);
  sky::Sequence ClaimedSequence();
  bool claimed_ = false;
};

}  // namespace game
