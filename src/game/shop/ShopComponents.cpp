#include "engine/assets/ComponentRegistry.h"
#include "game/shop/ShopPanel.h"
#include "game/shop/Skin.h"
#include "game/shop/SkinManager.h"
#include "game/shop/UIShopItem.h"

namespace game {

// The component types whose headers live in shop/, under their stored names (the strings assets and
// saves use).
void RegisterShopComponents() {
  sky::ComponentRegistry::Register<ShopPanel>("ShopPanel");
  sky::ComponentRegistry::Register<UIShopItem>("UIShopItem");
  sky::ComponentRegistry::Register<SkinManager>("SkinManager");
  sky::ComponentRegistry::Register<Skin>("Skin");
}

}  // namespace game
