#include "game/shop/ShopPanel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/storage/Preferences.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/core/CoinManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameContext.h"
#include "game/core/GameManager.h"
#include "game/core/NetworkManager.h"
#include "game/core/PanelManager.h"
#include "game/core/SaveKeys.h"
#include "game/feedback/TapticManager.h"
#include "game/progression/FileManager.h"
#include "game/publisher/AdsManager.h"
#include "game/publisher/BVManager.h"
#include "game/shop/SkinManager.h"
#include "game/shop/UIShopItem.h"

namespace game {
namespace {

FileManager* Collection(const sky::Component& shop) {
  return GameContext::Of(shop).game().fileManager.get();
}

constexpr const char* kBuyCaption = "A RANDOM NEW GUN";
constexpr const char* kRevealCaption = "NEW GUN!";
constexpr glm::vec4 kCaptionColor{1.0f, 0.91f, 0.54f, 1.0f};       // the interface's warm yellow
constexpr glm::vec4 kMissingColor{1.0f, 0.55f, 0.50f, 1.0f};       // coins missing: a soft red
constexpr glm::vec4 kUnavailableColor{0.42f, 0.44f, 0.52f, 1.0f};  // a greyed buy button
constexpr float kPopSeconds = 0.35f;
constexpr float kPopScale = 0.2f;  // a popping element grows by this share at the top

std::string MissingCoinsCaption(int missing) {
  return sky::Str("NEED ", missing, missing == 1 ? " MORE COIN" : " MORE COINS");
}

void LightPulse(const sky::Component& shop) {
  GameContext::Of(shop).haptics().Impact(HapticTypes::LightImpact, 0.0f, 1);
}

}  // namespace

void ShopPanel::Describe(sky::FieldSet<ShopPanel>& f) {
  f.Field("skins", &ShopPanel::skins)
      .Field("meshes", &ShopPanel::meshes)
      .Field("buyButton", &ShopPanel::buyButton)
      .Field("buyCaption", &ShopPanel::buyCaption)
      .Field("preview", &ShopPanel::preview)
      .Message("BuySkin", &ShopPanel::BuySkin)
      .Message("ClosePanel", &ShopPanel::ClosePanel)
      .Message("NextTheme", &ShopPanel::NextTheme);
}

int ShopPanel::Count() const {
  const FileManager* files = Collection(*this);
  return files ? static_cast<int>(std::min(files->gunSkins.size(), skins.size())) : 0;
}

UIShopItem* ShopPanel::Tile(int index) const {
  if (index < 0 || index >= static_cast<int>(skins.size()) || !skins[index]) return nullptr;
  return skins[index]->GetComponent<UIShopItem>();
}

void ShopPanel::Start() {
  const FileManager* files = Collection(*this);
  if (!files) {
    sky::Log::Error("ShopPanel: no skin collection in the scene; the shop stays empty");
    return;
  }
  if (files->gunSkins.size() != skins.size() || meshes.size() != skins.size()) {
    sky::Log::Error(sky::Str("ShopPanel on '", gameObject().name, "': ", files->gunSkins.size(),
                             " skins, ", skins.size(), " tiles and ", meshes.size(),
                             " previews; only the first ", Count(), " are offered"));
  }
  for (int i = 0; i < Count(); ++i) {
    if (UIShopItem* tile = Tile(i)) tile->SetData(files->gunSkins[i]);
  }
  // Tiles past the collection show nothing to buy or select.
  for (int i = Count(); i < static_cast<int>(skins.size()); ++i) {
    if (skins[i]) skins[i]->SetActive(false);
  }
  RefreshBuyButton();
  currentSkinIndex = save::Get(save::kGunIndex, 0);
  if (UIShopItem* tile = currentSkinIndex < Count() ? Tile(currentSkinIndex) : nullptr) {
    tile->Select(false);
  }
}

void ShopPanel::OnEnable() {
  CallbackHandler = [self = sky::Ref<ShopPanel>(this)] {
    if (ShopPanel* shop = self.get()) shop->ContinueAfterAd();
  };
  if (preview) preview->SetActive(true);
  RefreshBuyButton();  // the coins may have changed since the shop was last open
}

void ShopPanel::OnDisable() {
  sky::Log::Debug("Remove Event");
  CallbackHandler = nullptr;
  // Hiding stops the pick's flashes; the coins are paid, so the skin is handed out now.
  if (!clickable) Award();
  // A pop cut off by hiding would leave its element grown.
  if (UIShopItem* tile = revealed_.get()) tile->transform().SetLocalScale(glm::vec3(1.0f));
  if (sky::UIText* caption = buyCaption.get()) caption->transform().SetLocalScale(glm::vec3(1.0f));
  revealed_ = {};
  if (preview) preview->SetActive(false);
}

void ShopPanel::Select(int index) {
  const FileManager* files = Collection(*this);
  if (!files || index < 0 || index >= static_cast<int>(files->gunSkins.size())) return;
  if (!files->gunSkins[index]->unlocked) return;
  const int previews = static_cast<int>(meshes.size());
  if (currentSkinIndex >= 0 && currentSkinIndex < previews && meshes[currentSkinIndex]) {
    meshes[currentSkinIndex]->SetActive(false);
  }
  currentSkinIndex = index;
  if (index < previews && meshes[index]) meshes[index]->SetActive(true);
  if (index < static_cast<int>(skins.size())) selectedSkins.push_back(skins[index]);
  GameManager& game = GameContext::Of(*this).game();
  if (EventManager* events = game.eventManager.get()) events->skin.Raise(index);
  if (selectedSkins.size() <= 1) return;
  // Only the newest tile keeps a frame: the calling tile shows its own again right after.
  for (const sky::Ref<sky::GameObject>& selected : selectedSkins) {
    if (UIShopItem* tile = selected ? selected->GetComponent<UIShopItem>() : nullptr) {
      tile->ChangeFrameState(false);
    }
  }
  selectedSkins.erase(selectedSkins.begin());
}

void ShopPanel::RefreshBuyButton() {
  const FileManager* files = Collection(*this);
  if (!buyButton) return;
  buyButton->SetActive(files && !files->CheckSkinsUnlocked());
  GameManager& game = GameContext::Of(*this).game();
  const CoinManager* coins = game.coinManager.get();
  const int missing = coins ? std::max(0, kPrice - coins->GetTotalCoin()) : 0;
  // The button still takes the touch (and does nothing); its look and caption say why.
  if (sky::UIImage* face = buyButton->GetComponent<sky::UIImage>()) {
    if (buyColor_.a == 0.0f) buyColor_ = face->color;
    face->color = missing > 0 ? kUnavailableColor : buyColor_;
  }
  if (missing > 0) {
    SetCaption(MissingCoinsCaption(missing), kMissingColor);
  } else {
    SetCaption(kBuyCaption, kCaptionColor);
  }
}

void ShopPanel::SetCaption(const std::string& text, const glm::vec4& color) {
  sky::UIText* caption = buyCaption.get();
  if (!caption) return;
  caption->text = text;
  caption->color = color;
}

void ShopPanel::BuySkin() {
  GameManager& game = GameContext::Of(*this).game();
  CoinManager* coins = game.coinManager.get();
  if (!clickable || !coins) return;
  if (coins->GetTotalCoin() < kPrice) {
    // Nothing is bought; the caption that says what is missing pops, so the touch is answered.
    StartSequence(PopSequence(buyCaption.get() ? &buyCaption->transform() : nullptr));
    return;
  }
  std::vector<sky::Ref<UIShopItem>> locked;
  for (int i = 0; i < Count(); ++i) {
    UIShopItem* tile = Tile(i);
    if (tile && tile->skinData && !tile->skinData->unlocked) locked.emplace_back(tile);
  }
  // A hidden buy button keeps this from happening; a stale one must not take coins for nothing.
  if (locked.empty()) return;
  // The skin is drawn and written to the skin file before the coins are taken: a game killed
  // during the flashing pick has paid for a skin it owns (or, killed before the coins were saved,
  // keeps both), never coins for nothing. The pick then only shows the way to it.
  chosen_ = locked[sky::Random::Range(0, static_cast<int>(locked.size()))];
  if (FileManager* files = game.fileManager.get(); files && chosen_->skinData) {
    files->UnlockSkin(chosen_->skinData->index);
  }
  coins->UpdateCoin(-kPrice, false, true);
  LightPulse(*this);
  clickable = false;
  std::vector<sky::Ref<UIShopItem>> others;
  for (const sky::Ref<UIShopItem>& tile : locked) {
    if (tile != chosen_) others.push_back(tile);
  }
  StartSequence(RandomPickSequence(others.empty() ? std::move(locked) : std::move(others)));
}

sky::Sequence ShopPanel::RandomPickSequence(std::vector<sky::Ref<UIShopItem>> flashed) {
  const std::vector<sky::Ref<UIShopItem>> locked = flashed;
  pickPool_ = locked;
  const int steps = std::min(kFlashes, static_cast<int>(locked.size()));
  for (int step = 0; step < steps; ++step) {
    const int drawn = sky::Random::Range(0, static_cast<int>(pickPool_.size()));
    sky::Ref<UIShopItem> flashing = pickPool_[drawn];
    if (UIShopItem* tile = flashing.get()) tile->ChangeFrameState(true);
    LightPulse(*this);
    co_await sky::Wait(kFlashSeconds);
    if (UIShopItem* tile = flashing.get()) tile->ChangeFrameState(false);
    pickPool_.erase(pickPool_.begin() + drawn);
    if (pickPool_.empty()) pickPool_ = locked;
  }
  Award();
}

void ShopPanel::Award() {
  LightPulse(*this);
  pickPool_.clear();
  sky::Ref<UIShopItem> won = chosen_;
  if (won) won->UnlockSkin(true);
  chosen_ = {};
  RefreshBuyButton();
  clickable = true;
  if (won && gameObject().activeInHierarchy()) StartSequence(RevealSequence(won));
}

sky::Sequence ShopPanel::PopSequence(sky::Ref<sky::Transform> element) {
  for (float t = 0.0f; t < kPopSeconds; t += sky::Time::deltaTime()) {
    const float grow = 1.0f + kPopScale * std::sin(3.14159265f * t / kPopSeconds);
    if (sky::Transform* e = element.get()) e->SetLocalScale(glm::vec3(grow, grow, 1.0f));
    co_await sky::NextFrame();
  }
  if (sky::Transform* e = element.get()) e->SetLocalScale(glm::vec3(1.0f));
}

sky::Sequence ShopPanel::RevealSequence(sky::Ref<UIShopItem> won) {
  if (UIShopItem* earlier = revealed_.get()) earlier->transform().SetLocalScale(glm::vec3(1.0f));
  revealed_ = won;
  SetCaption(kRevealCaption, kCaptionColor);
  co_await sky::WaitFor(StartSequence(PopSequence(won ? &won->transform() : nullptr)));
  co_await sky::Wait(kRevealSeconds - kPopSeconds);
  if (revealed_ != won) co_return;  // a newer pick's reveal has the caption now
  revealed_ = {};
  if (clickable) RefreshBuyButton();
}

void ShopPanel::ClosePanel() {
  if (!clickable) return;  // the pick ends in a moment; leaving now would cut it off
  AdsManager* ads = GameContext::Of(*this).ads();
  if (ads && NetworkManager::Reachable()) {
    ads->ShowInterstitial(CallbackHandler, -1.0f, false);
    return;
  }
  ContinueAfterAd();
}

void ShopPanel::ContinueAfterAd() {
  GameManager& game = GameContext::Of(*this).game();
  PanelManager* panels = game.panelManager.get();
  if (!panels) return;
  panels->ChangeState(Panels::ShopPanel, false, 0.0f);
  panels->ChangeState(Panels::HomePanel, true, 0.0f);
}

void ShopPanel::NextTheme() {
  SkinManager& themes = GameContext::Of(*this).skins();
  if (themes.skins.empty()) return;
  const int count = static_cast<int>(themes.skins.size());
  themes.ChangeSkin((themes.SelectedIndex() + 1) % count);
}

}  // namespace game
