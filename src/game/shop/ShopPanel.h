#pragma once
// The gun shop: a tile per gun skin of the collection and a turning 3D preview of the selected
// gun. Any owned skin can be selected; a random locked skin is bought for 350 coins, after a
// few candidate tiles flash in turn, and the won tile is revealed. Below the price the buy
// button is greyed and its caption says how many coins are missing. Closing returns to the
// home screen after an interstitial while the network is reachable.
//
// Tiles, previews, the collection and the player's gun models share one order: position i is
// skin i everywhere. Lists of other lengths are reported once and only their common part is used.

#include <functional>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/assets/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/sequences/Sequence.h"

namespace sky {
class Transform;
class UIText;
}  // namespace sky

namespace game {

class UIShopItem;

class ShopPanel : public sky::Component {
 public:
  static constexpr int kPrice = 350;
  static constexpr float kFlashSeconds = 0.25f;  // one candidate tile lit in the random pick
  static constexpr int kFlashes = 3;             // candidates lit before the winner
  static constexpr float kRevealSeconds = 1.2f;  // the won tile pops and the caption says so

  std::vector<sky::Ref<sky::GameObject>> skins;   // the tiles, each with a UIShopItem
  std::vector<sky::Ref<sky::GameObject>> meshes;  // the preview models; one shown at a time
  int currentSkinIndex = 0;
  std::vector<sky::Ref<sky::GameObject>> selectedSkins;  // the last selected tiles
  bool clickable = true;                                 // false while a random pick runs
  sky::Ref<sky::GameObject> buyButton;
  sky::Ref<sky::UIText> buyCaption;  // under the buy button: what it buys, or what is missing
  // The 3D stage the previews stand on (in front of the main camera), shown with the screen.
  sky::Ref<sky::GameObject> preview;
  // Holds ContinueAfterAd while shown; handed to the ads manager.
  std::function<void()> CallbackHandler;

  static void Describe(sky::FieldSet<ShopPanel>& f);

  int GetPrice() const { return kPrice; }
  // Shows skin `index` as the selected one (preview, skin channel); a locked skin is ignored.
  void Select(int index);
  // Buy button: takes 350 coins and starts the random pick; nothing while a pick runs, and with
  // fewer coins only the caption saying what is missing pops.
  void BuySkin();
  // Close button: an interstitial first while the network is reachable; not during a pick.
  void ClosePanel();
  // After the interstitial: shop hidden, home shown.
  void ContinueAfterAd();
  // Theme button: the next interface theme.
  void NextTheme();
  // The buy button is up while a skin is left to buy, greyed below the price with the missing
  // coins in its caption.
  void RefreshBuyButton();

  // Fills the tiles and selects the stored "GunIndex" (once per scene).
  void Start() override;
  // Callback and the preview stage.
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Flashes tiles of `flashed` one after another, then shows the chosen skin (Award).
  sky::Sequence RandomPickSequence(std::vector<sky::Ref<UIShopItem>> flashed);
  // The pick's end: the chosen skin's tile shows as owned and is selected.
  void Award();
  // After Award on screen: the won tile pops and the caption names it as new, then the caption
  // returns to the price. The shop takes touches meanwhile.
  sky::Sequence RevealSequence(sky::Ref<UIShopItem> won);
  // Grows `element` a fifth and back over 0.35 s.
  sky::Sequence PopSequence(sky::Ref<sky::Transform> element);
  void SetCaption(const std::string& text, const glm::vec4& color);
  UIShopItem* Tile(int index) const;
  int Count() const;  // skins both the collection and the tiles have

  std::vector<sky::Ref<UIShopItem>> pickPool_;  // the tiles the running pick may still flash
  sky::Ref<UIShopItem> chosen_;    // the skin paid for, already in the skin file; shown at the end
  glm::vec4 buyColor_{0.0f};       // the buy button's colour in the scene, taken on first refresh
  sky::Ref<UIShopItem> revealed_;  // the tile popping in the reveal, set back if it is cut off
};

}  // namespace game
