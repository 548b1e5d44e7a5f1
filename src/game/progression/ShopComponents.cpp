#include "engine/assets/ComponentRegistry.h"
#include "game/player/Skins.h"
#include "game/progression/ShopPanel.h"
#include "game/progression/Skin.h"
#include "game/progression/SkinManager.h"
#include "game/progression/UIShopItem.h"

namespace game {

// Component types of the shop, the player's gun models and the interface themes, by class name.
void RegisterShopComponents() {
  sky::ComponentRegistry::Register<ShopPanel>("ShopPanel");
  sky::ComponentRegistry::Register<UIShopItem>("UIShopItem");
  sky::ComponentRegistry::Register<Skins>("Skins");
  sky::ComponentRegistry::Register<SkinManager>("SkinManager");
  sky::ComponentRegistry::Register<Skin>("Skin");
}

}  // namespace game
