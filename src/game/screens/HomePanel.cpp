#include "game/screens/HomePanel.h"

namespace game {

void HomePanel::Describe(sky::FieldSet<HomePanel>& f) {
  f.Field("button", &HomePanel::button)
      .Field("levelBar", &HomePanel::levelBar)
      .Field("notification", &HomePanel::notification)
      .Field("shopButton", &HomePanel::shopButton)
      .Message("Play", &HomePanel::Play)
      .Message("OpenShop", &HomePanel::OpenShop)
      .Message("OpenSettings", &HomePanel::OpenSettings);
}

void HomePanel::Play() {}

void HomePanel::OpenShop() {}

void HomePanel::_CallbackHandler() {}

void HomePanel::OpenSettings() {}

void HomePanel::WaitAndEnable(float time, sky::GameObject* object) {}

sky::Sequence HomePanel::_WaitAndEnable(float time, sky::Ref<sky::GameObject> object) {
  co_return;
}

void HomePanel::OnEnable() {}

void HomePanel::OnDisable() {}

}  // namespace game
