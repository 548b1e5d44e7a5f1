/*
 * Draws one gun skin's tile and turns a tap into a selection. SetData binds the shared record, and
 * ChangeColor derives the whole locked or owned look from its `unlocked` flag. UnlockSkin sets
 * that flag first, because both the recolouring and Select read it.
 */
#include "game/shop/UIShopItem.h"

#include "engine/core/Log.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/UIImage.h"
#include "game/core/GameContext.h"
#include "game/core/GameManager.h"
#include "game/core/SaveKeys.h"
#include "game/shop/ShopPanel.h"

namespace game {
namespace {

sky::UIImage* ImageOf(const sky::Ref<sky::GameObject>& object) {
  return object ? object->GetComponent<sky::UIImage>() : nullptr;
}

}  // namespace

void UIShopItem::Describe(sky::FieldSet<UIShopItem>& f) {
  f.Field("skinImage", &UIShopItem::skinImage)
      .Field("frame", &UIShopItem::frame)
      .Field("particle", &UIShopItem::particle)
      .Field("bgImage", &UIShopItem::bgImage)
      .Field("lockIcon", &UIShopItem::lockIcon)
      .Field("lockedSkinColor", &UIShopItem::lockedSkinColor)
      .Field("unlockedSkinColor", &UIShopItem::unlockedSkinColor)
      .Field("lockedBGColor", &UIShopItem::lockedBGColor)
      .Field("unlockedBGColor", &UIShopItem::unlockedBGColor)
      .Message("Select", &UIShopItem::SelectTile);
}

void UIShopItem::SetData(FileManager::GunDataPtr data) {
  skinData = std::move(data);
  // Null data unbinds the tile but leaves its last picture and colours; UnlockSkin and Select then
  // return at once.
  if (!skinData) return;
  if (sky::UIImage* picture = ImageOf(skinImage)) {
    // A missing picture is only reported: the path is still assigned and the colours are still
    // applied.
    if (!sky::Assets<sky::UISprite>::Has(skinData->imagePath)) {
      sky::Log::Error(sky::Str("UIShopItem on '", gameObject().name, "': no picture '",
                               skinData->imagePath, "' for gun skin ", skinData->index));
    }
    picture->sprite = sky::AssetRef<sky::UISprite>(skinData->imagePath);
  }
  ChangeColor();
}

void UIShopItem::ChangeColor() {
  // A tile with no record counts as locked.
  const bool owned = skinData && skinData->unlocked;
  if (sky::UIImage* background = ImageOf(bgImage))
    background->color = owned ? unlockedBGColor : lockedBGColor;
  if (sky::UIImage* picture = ImageOf(skinImage))
    picture->color = owned ? unlockedSkinColor : lockedSkinColor;
  if (lockIcon) lockIcon->SetActive(!owned);
}

void UIShopItem::ChangeFrameState(bool on) {
  if (frame) frame->SetActive(on);
}

void UIShopItem::UnlockSkin(bool select) {
  if (!skinData) return;
  skinData->unlocked = true;
  GameManager& game = GameContext::Of(*this).game();
  // The record is already changed by now; the file manager is needed only to save the unlock, so
  // without one the tile still shows as owned.
  if (FileManager* files = game.fileManager.get()) {
    files->UnlockSkin(skinData->index);
  }
  ChangeColor();
  if (select) Select(true);
}

void UIShopItem::Select(bool) {
  if (!skinData || !skinData->unlocked) return;
  if (ShopPanel* shop = gameObject().GetComponentInParent<ShopPanel>()) {
    shop->Select(skinData->index);
  }
  // Lit after the panel's call, so the frame ends up on whatever the panel did to it. A tile
  // outside a ShopPanel still gets its frame and stores its index.
  ChangeFrameState(true);
  save::Set(save::kGunIndex, skinData->index);
}

}  // namespace game
