// The duel's power bar and tap hints on the shipped HUD, and the no-connection strip.

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ShippedGame.h"
#include "engine/ui/UIGraphic.h"
#include "engine/ui/UISlider.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UIText.h"
#include "game/screens/HUDPanel.h"
#include "game/widgets/UIPowerSlider.h"
#include "game/widgets/UITaps.h"

namespace game::testing {
namespace {

// Notes each time its object is shown.
class ShowingLog : public sky::Component {
 public:
  std::vector<std::string>* log = nullptr;
  void OnEnable() override {
    if (log) log->push_back(gameObject().name);
  }
};

class WidgetsTest : public ShippedGame {
 protected:
  HUDPanel& Hud() { return *Screen(Panels::HUDPanel)->GetComponent<HUDPanel>(); }
  // The HUD up with the duel's widgets shown, before play (no touch reaches the level).
  void ShowDuelWidgets() {
    Start({{"Level", 2}});
    Frames(2);
    Screen(Panels::HUDPanel)->SetActive(true);
    Hud().ChangeTipState(true);
    Frames();
  }
  // Names of the tap hints shown now.
  std::vector<std::string> HintsShown() {
    std::vector<std::string> names;
    for (const sky::Ref<sky::GameObject>& tip : Hud().tapTip->GetComponent<UITaps>()->tips) {
      if (tip && tip->activeSelf()) names.push_back(tip->name);
    }
    return names;
  }
  // A touch down and up in the bottom-left corner, clear of every button.
  void TapAside() {
    sky::Input::InjectTouch(sky::TouchPhase::Down, {10, 950});
    Frames();
    sky::Input::InjectTouch(sky::TouchPhase::Up, {10, 950});
  }
};

TEST_F(WidgetsTest, PowerBarStartsHalfFullDrainsByItselfAndRisesWithTaps) {
  ShowDuelWidgets();
  auto* power = Hud().powerSlider->GetComponent<UIPowerSlider>();
  ASSERT_TRUE(power && power->slider);
  EXPECT_EQ(power->slider.get(), Hud().powerSlider->GetComponent<sky::UISlider>());
  EXPECT_NEAR(power->GetSliderValue(), 0.5f, 0.01f);

  float before = power->GetSliderValue();
  Seconds(1.0);
  EXPECT_NEAR(before - power->GetSliderValue(), 0.18f, 0.01f);
  Seconds(2.0);
  EXPECT_FLOAT_EQ(power->GetSliderValue(), 0.0f);  // held at the slider's minimum

  // One tap every 0.1 s: 0.05 in against 0.018 drained.
  for (int i = 0; i < 10; ++i) {
    TapAside();
    Frames(5);
  }
  EXPECT_NEAR(power->GetSliderValue(), 10 * (0.05f - 0.018f), 0.02f);
  power->ChangeValue(5.0f);
  EXPECT_FLOAT_EQ(power->GetSliderValue(), 1.0f);

  // Shown again it starts over from half.
  Hud().ChangeTipState(false);
  Frames();
  Hud().ChangeTipState(true);
  EXPECT_NEAR(power->GetSliderValue(), 0.5f, 0.01f);
}

TEST_F(WidgetsTest, TapHintsShowEachHintOncePerPassAndStopForGoodWhenHidden) {
  Start({{"Level", 2}});
  Frames(2);
  Screen(Panels::HUDPanel)->SetActive(true);
  std::vector<std::string> order;  // every showing of a hint, in order
  ASSERT_EQ(Hud().tapTip->GetComponent<UITaps>()->tips.size(), 3u);
  for (const sky::Ref<sky::GameObject>& tip : Hud().tapTip->GetComponent<UITaps>()->tips) {
    tip->AddComponent<ShowingLog>()->log = &order;
  }
  Hud().ChangeTipState(true);
  for (int frame = 0; frame < 60 * 6; ++frame) {
    Frames();
    ASSERT_LE(HintsShown().size(), 1u) << "frame " << frame;
  }
  // Six seconds at half a second each: four passes of three.
  ASSERT_GE(order.size(), 12u);
  for (size_t pass = 0; pass + 3 <= order.size(); pass += 3) {
    const std::set<std::string> distinct(order.begin() + pass, order.begin() + pass + 3);
    EXPECT_EQ(distinct.size(), 3u) << "pass " << pass / 3;
  }

  const std::vector<std::string> atHiding = HintsShown();
  Hud().ChangeTipState(false);
  Frames();
  Hud().ChangeTipState(true);
  const size_t showings = order.size();
  Seconds(2.0);
  EXPECT_EQ(HintsShown(), atHiding);
  EXPECT_EQ(order.size(), showings);  // nothing shown since
}

TEST_F(WidgetsTest, NoConnectionStripFollowsTheNetworkAndLetsTouchesThrough) {
  Start({{"Level", 2}, kNoOfflineNotice});
  Seconds(1.5);
  EXPECT_FALSE(Shown(Panels::NetworkPanel));
  network->reachable = false;
  Seconds(1.0);
  ASSERT_TRUE(Shown(Panels::NetworkPanel));
  sky::GameObject* strip = Screen(Panels::NetworkPanel);
  auto* label = strip->transform().Find("Label")->gameObject().GetComponent<sky::UIText>();
  EXPECT_EQ(label->text, "NO INTERNET\nCONNECTION");
  for (sky::UIGraphic* graphic : strip->GetComponentsInChildren<sky::UIGraphic>()) {
    EXPECT_FALSE(graphic->raycastTarget) << graphic->gameObject().name;
  }
  sky::RectTransform* hit = scene_->GetSystem<sky::UISystem>()->ElementAt(CentreOf(*strip));
  EXPECT_TRUE(!hit || !hit->transform().IsChildOf(strip->transform()));

  // Offline the game plays on: the play button takes its tap beneath the strip's canvas.
  Tap(Part(Panels::HomePanel, "PlayButton"));
  EXPECT_EQ(Game().gameState, GameState::Play);
  Seconds(1.1);
  EXPECT_TRUE(Shown(Panels::HUDPanel));

  network->reachable = true;
  Seconds(1.0);
  EXPECT_FALSE(Shown(Panels::NetworkPanel));
}

}  // namespace
}  // namespace game::testing
