#include "game/GameComponents.h"

namespace game {

// Each folder registers the component types whose headers live in it (its <Name>Components.cpp).
// Registering is by stored name and idempotent, so the order below is only the folder order.
void RegisterCoreComponents();
void RegisterPlatformComponents();
void RegisterPlayerComponents();
void RegisterRopeComponents();
void RegisterEnemyComponents();
void RegisterBossComponents();
void RegisterDuelComponents();
void RegisterRescueComponents();
void RegisterPuzzleComponents();
void RegisterBonusComponents();
void RegisterFeedbackComponents();
void RegisterScreenComponents();
void RegisterWidgetComponents();
void RegisterRewardComponents();
void RegisterShopComponents();
void RegisterChestRoomComponents();
void RegisterProgressionComponents();
void RegisterPublisherComponents();
void RegisterTouchComponents();

void RegisterGameComponents() {
  RegisterCoreComponents();
  RegisterPlatformComponents();
  RegisterPlayerComponents();
  RegisterRopeComponents();
  RegisterEnemyComponents();
  RegisterBossComponents();
  RegisterDuelComponents();
  RegisterRescueComponents();
  RegisterPuzzleComponents();
  RegisterBonusComponents();
  RegisterFeedbackComponents();
  RegisterScreenComponents();
  RegisterWidgetComponents();
  RegisterRewardComponents();
  RegisterShopComponents();
  RegisterChestRoomComponents();
  RegisterProgressionComponents();
  RegisterPublisherComponents();
  RegisterTouchComponents();
}

}  // namespace game
