/*
 * Sends touches through the input system and checks which element reacts: a button that clicks, a
 * slider that follows the finger, or the world behind the interface. Each touch call is followed
 * by a step, because that is when the scene handles it. Touch points are in screen pixels, like
 * the rectangles passed to Element.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UISlider.h"

namespace sky::test {
namespace {

// Gives each test a button over pixels 100 to 300 across and 700 to 800 down, with its clicks
// counted.
class UiTouch : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    button = Element("Play", {100, 700, 200, 100})->gameObject().AddComponent<UIButton>();
    button->gameObject().AddComponent<UIImage>();
    button->onClick().Connect([this] { ++clicks; });
  }
  // Press, move and release each get a step of their own, so the button sees three separate
  // phases.
  void Tap(glm::vec2 down, glm::vec2 up) {
    h.TouchDown(down);
    h.Step();
    h.TouchMove(up);
    h.Step();
    h.TouchUp(up);
    h.Step();
  }

  UIButton* button = nullptr;
  int clicks = 0;
};

TEST_F(UiTouch, ClickNeedsDownAndUpOnTheSameButton) {
  Tap({150, 750}, {160, 760});
  EXPECT_EQ(clicks, 1);
  Tap({150, 750}, {450, 300});  // dragged off before release
  EXPECT_EQ(clicks, 1);
  Tap({450, 300}, {150, 750});  // went down elsewhere, released over it
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiTouch, PressedLookWhileHeldOver) {
  h.TouchDown({150, 750});
  h.Step();
  EXPECT_TRUE(button->pressed());
  h.TouchMove({450, 300});
  h.Step();
  // Sliding off drops the pressed look even though the finger is still down.
  EXPECT_FALSE(button->pressed());
  h.TouchUp({450, 300});
  h.Step();
}

TEST_F(UiTouch, NotInteractableButtonOrGroupGivesNoClick) {
  button->interactable = false;
  Tap({150, 750}, {150, 750});
  EXPECT_EQ(clicks, 0);
  button->interactable = true;
  // The button itself is interactable again, so here the group alone blocks the click; both flags
  // must allow it.
  button->gameObject().AddComponent<CanvasGroup>()->interactable = false;
  Tap({150, 750}, {150, 750});
  EXPECT_EQ(clicks, 0);
  ui().BuildMesh({540, 960});
  EXPECT_EQ(button->GetComponent<UIImage>()->tint, button->disabledColor);
}

TEST_F(UiTouch, TouchOnInterfaceNeverReachesTheWorld) {
  GameObject* world = h.Create("Enemy");
  int worldTests = 0;
  // This tester claims any point it is asked about, so a count of zero shows that the interface
  // took the touch before the world was tested.
  h.scene().input().AddHitTester(100, [&](glm::vec2) {
    ++worldTests;
    return TouchHit{false, world};
  });
  h.TouchDown({150, 750});
  h.Step();
  EXPECT_EQ(h.scene().input().touchedObject(), nullptr);
  EXPECT_TRUE(ui().touchOnInterface());
  EXPECT_EQ(worldTests, 0);
  h.TouchUp({150, 750});
  h.Step();

  // This point lies outside the button, so the touch falls through to the tester.
  h.TouchDown({400, 200});
  h.Step();
  EXPECT_EQ(h.scene().input().touchedObject(), world);
  EXPECT_FALSE(ui().touchOnInterface());
  h.TouchUp({400, 200});
  h.Step();

  // A group that lets touches by makes its buttons transparent to them.
  button->gameObject().AddComponent<CanvasGroup>()->blocksRaycasts = false;
  h.TouchDown({150, 750});
  h.Step();
  EXPECT_EQ(h.scene().input().touchedObject(), world);
  h.TouchUp({150, 750});
  h.Step();
}

TEST_F(UiTouch, SliderFollowsTheDragAndReportsChanges) {
  auto* slider = Element("Power", {100, 100, 300, 40})->gameObject().AddComponent<UISlider>();
  slider->minValue = 0;
  slider->maxValue = 10;
  auto* fill =
      Element("Fill", {0, 0, 300, 40}, &slider->gameObject())->gameObject().AddComponent<UIImage>();
  fill->fillMethod = FillMethod::Horizontal;
  slider->fill = fill;
  std::vector<float> reported;
  slider->onValueChanged().Connect([&](float v) { reported.push_back(v); });

  // The slider spans pixels 100 to 400, so (175 - 100) / 300 = 0.25, which is 2.5 on a range of 0
  // to 10.
  h.TouchDown({175, 120});  // a quarter across
  h.Step();
  EXPECT_FLOAT_EQ(slider->value(), 2.5f);
  EXPECT_FLOAT_EQ(fill->fillAmount, 0.25f);
  h.TouchMove({900, 120});  // beyond the end clamps
  h.Step();
  EXPECT_FLOAT_EQ(slider->value(), 10.0f);
  h.TouchUp({900, 120});
  h.Step();
  // Releasing leaves the value as it was and adds no report.
  EXPECT_EQ(reported, (std::vector<float>{2.5f, 10.0f}));

  slider->wholeNumbers = true;
  // Rounds to 3, a change from 10, which makes the third report.
  slider->SetValue(3.4f);
  EXPECT_FLOAT_EQ(slider->value(), 3.0f);
  slider->SetValue(3.2f);  // same whole number: no report
  EXPECT_EQ(reported.size(), 3u);
  // Clamped to minValue like any other value, but the count of reports stays at 3.
  slider->SetValueWithoutNotify(-5);
  EXPECT_FLOAT_EQ(slider->value(), 0.0f);
  EXPECT_EQ(reported.size(), 3u);
}

}  // namespace
}  // namespace sky::test
