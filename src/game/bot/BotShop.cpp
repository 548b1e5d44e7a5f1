#include "game/bot/BotShop.h"

#include <charconv>
#include <string>
#include <string_view>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UIText.h"
#include "game/shop/ShopPanel.h"

namespace game {
namespace {

// Frames the bot watches the random pick before it looks at the shop again (it lasts 0.75 s).
constexpr int kPickFrames = 70;
// Frames the bot waits for the shop to come up after pressing its button.
constexpr int kOpenFrames = 240;

bool Visible(const sky::GameObject* object) {
  if (!object || !object->activeInHierarchy()) return false;
  const sky::RectTransform* rect = object->GetComponent<sky::RectTransform>();
  return rect && rect->laidOut() && rect->alpha() >= 0.5f;
}

// The centre of the pressable button that sends `message`, when it is on top of the screen.
bool ButtonAt(sky::Scene& scene, std::vector<sky::UIButton*>& buttons, std::string_view message,
              glm::vec2* centre) {
  sky::UISystem* ui = scene.GetSystem<sky::UISystem>();
  scene.FindObjectsOfType(buttons);
  for (sky::UIButton* button : buttons) {
    if (!Visible(&button->gameObject()) || !button->IsInteractable()) continue;
    bool sends = false;
    for (const sky::UiClickBinding& b : button->onClickMessages) sends |= b.message == message;
    if (!sends) continue;
    const sky::RectTransform* rect = button->gameObject().GetComponent<sky::RectTransform>();
    const glm::vec2 p = rect->screenRect().center();
    const sky::RectTransform* top = ui ? ui->ElementAt(p) : rect;
    if (!top || !top->transform().IsChildOf(button->transform())) continue;
    *centre = p;
    return true;
  }
  return false;
}

// The badge on the home screen's shop button: a skin is affordable.
bool BadgeShown(sky::Scene& scene, std::vector<sky::UIButton*>& buttons) {
  scene.FindObjectsOfType(buttons);
  for (sky::UIButton* button : buttons) {
    bool opens = false;
    for (const sky::UiClickBinding& b : button->onClickMessages) opens |= b.message == "OpenShop";
    if (!opens || !Visible(&button->gameObject())) continue;
    sky::Transform* badge = button->transform().Find("Badge");
    if (badge && Visible(&badge->gameObject())) return true;
  }
  return false;
}

// The coins the shop's counter shows; -1 when it shows none.
int ShownCoins(sky::Scene& scene, std::vector<ShopPanel*>& shops) {
  scene.FindObjectsOfType(shops);
  for (ShopPanel* shop : shops) {
    sky::Transform* total = shop->transform().Find("Coins/Total");
    const sky::UIText* label = total ? total->gameObject().GetComponent<sky::UIText>() : nullptr;
    if (!label || !Visible(&total->gameObject())) continue;
    int coins = -1;
    const std::string& t = label->text;
    std::from_chars(t.data(), t.data() + t.size(), coins);
    return coins;
  }
  return -1;
}

}  // namespace

BotShop::BotShop() {
  // Room for the home and shop screens' buttons, so that the first look fits.
  constexpr size_t kScan = 64;
  buttons_.reserve(kScan);
  shops_.reserve(4);
}

bool BotShop::Ready(int readFrames) {
  if (++frames_ < readFrames) return false;
  frames_ = 0;
  return true;
}

BotShop::Act BotShop::Step(sky::Scene& scene, int readFrames, glm::vec2* tap) {
  // A panel the bot did not open (a stray tap opened the shop or the settings) hides the home
  // screen's buttons: close it like a visit that is over.
  if ((phase_ == Phase::Home || phase_ == Phase::Done) &&
      ButtonAt(scene, buttons_, "ClosePanel", tap)) {
    phase_ = Phase::Leaving;
    frames_ = 0;
    return Act::Wait;
  }
  switch (phase_) {
    case Phase::Home:
      if (soldOut_ || !BadgeShown(scene, buttons_) || !ButtonAt(scene, buttons_, "OpenShop", tap))
        return Act::None;
      if (!Ready(readFrames)) return Act::Wait;
      phase_ = Phase::Opening;
      return Act::Tap;
    case Phase::Opening:
      // The shop comes up after an interstitial, or at once; a shop that never comes is let be.
      if (!ButtonAt(scene, buttons_, "ClosePanel", tap)) {
        if (++frames_ < kOpenFrames) return Act::Wait;
        phase_ = Phase::Done;
        return Act::None;
      }
      frames_ = 0;
      soldOut_ = !ButtonAt(scene, buttons_, "BuySkin", tap);
      phase_ = !soldOut_ && ShownCoins(scene, shops_) >= ShopPanel::kPrice ? Phase::Buying
                                                                           : Phase::Leaving;
      return Act::Wait;
    case Phase::Buying:
      if (!Ready(readFrames)) return Act::Wait;
      if (!ButtonAt(scene, buttons_, "BuySkin", tap)) {
        phase_ = Phase::Leaving;
        return Act::Wait;
      }
      phase_ = Phase::Theme;
      frames_ = readFrames - kPickFrames;  // watch the pick before the next tap
      return Act::Tap;
    case Phase::Theme:
      if (!Ready(readFrames)) return Act::Wait;
      phase_ = Phase::Leaving;
      return ButtonAt(scene, buttons_, "NextTheme", tap) ? Act::Tap : Act::Wait;
    case Phase::Leaving:
      if (!ButtonAt(scene, buttons_, "ClosePanel", tap)) {
        phase_ = Phase::Done;  // the shop has gone (an ad is up, or home is back)
        return Act::None;
      }
      if (!Ready(readFrames)) return Act::Wait;
      phase_ = Phase::Done;
      return Act::Tap;
    case Phase::Done:
      return Act::None;
  }
  return Act::None;
}

}  // namespace game
